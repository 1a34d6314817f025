#pragma once
// The script side of the web-style analytics extension: one instance, made by
// create() with the default tracking id, one tracker per tracking id, and the
// library-wide switches (opt-out, dry run, immediate dispatch), each a named
// native call.
//
// Errors of its own are rt::Error with the texts below; errors of the native
// calls pass through, except for the install referrer and the
// advertising-identifier switch, which swallow them. create() can be tried
// again after it failed (say the extension was missing): the creating guard is
// lowered on every way out, so one failure does not lock the bridge for the run.
#include <map>
#include <memory>
#include <string>

#include "rt/core/EventDispatcher.h"
#include "rt/extension/ExtensionContext.h"

namespace marbek {

class GATracker;

class GAnalytics : public rt::EventDispatcher {
public:
    static constexpr const char* VERSION = "2.1.0";
    static constexpr const char* EXTENSION_ID = "com.orielgames.extensions.GAnalytics";

    static bool isSupported() { return true; }
    // Throws when an instance exists, the extension is missing or the native
    // library cannot be set up; the instance then stays unset.
    static std::shared_ptr<GAnalytics> create(const std::string& defaultTrackerID);
    // Throws before a successful create().
    static std::shared_ptr<GAnalytics> analytics();

    std::string className() const override { return "GAnalytics"; }

    std::shared_ptr<GATracker> getTracker(const std::string& trackerId);
    std::shared_ptr<GATracker> defaultTracker() const { return _defaultTracker; }
    const std::string& defaultTrackerID() const { return defaultTrackerID_; }

    void forceDispatchHits();
    void setOptOut(bool isOptedOut);
    bool getOptOut();
    void setDryRun(bool isDryRun);
    bool getDryRun();
    // The install referrer text, or null (no answer, an empty one, a failed call).
    rt::Value getInstallReferrer();

    // For the trackers.
    void trackHit(const std::string& trackerID, const std::string& hitParamsJson);
    void setTrackerField(const rt::Value& fieldName, const rt::Value& fieldValue, const std::string& trackerId);
    void setAdvertisingIdCollection(const std::string& trackerID, bool isEnabled);
    void log(const std::string&) {}
    // True only while the bridge is making a tracker.
    static bool isTrackerCreating() { return _isTrackerCreating; }

    // Throws unless called from create().
    GAnalytics();

private:
    void initContext();
    void initialize(const std::string& defaultID);
    // A tracker of this bridge; trackers cannot be made any other way.
    std::shared_ptr<GATracker> makeTracker(const std::string& trackerID);

    static inline bool _isCreating = false;
    static inline bool _isTrackerCreating = false;

    rt::ExtensionContextPtr extContext;
    std::string defaultTrackerID_;
    std::shared_ptr<GATracker> _defaultTracker;
    std::map<std::string, std::shared_ptr<GATracker>> _customTrackers;
};

}  // namespace marbek
