/*
 * Holds the single analytics bridge and the trackers it hands out, and forwards each library-wide
 * switch and each hit to the native extension as a named call. create() builds the instance under
 * a raised creating flag, opens the extension context and initialises the native library with the
 * default tracking id. Only after all of that does it store the instance in the shared slot.
 * Trackers are made only by makeTracker, which raises a second flag that the GATracker constructor
 * checks, and they are cached per tracking id.
 */
#include "bridges/analytics/GAnalytics.h"

#include "bridges/analytics/GATracker.h"
#include "bridges/common/BridgeSlot.h"
#include "rt/core/Trace.h"
#include "rt/system/Capabilities.h"
#include "rt/system/ClassRegistry.h"
#include "rt/system/Loop.h"

namespace marbek {

namespace {

// Raises a flag for the length of a scope and lowers it on every way out,
// the way out by an exception included.
class FlagUp {
public:
    explicit FlagUp(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagUp() { flag_ = false; }
    FlagUp(const FlagUp&) = delete;
    FlagUp& operator=(const FlagUp&) = delete;

private:
    bool& flag_;
};

// Only a Boolean true reads as true; a number 1, a text or null reads as false.
bool readBoolean(const rt::Value& v) { return v.isBool() && v.boolValue(); }

}  // namespace

std::shared_ptr<GAnalytics> GAnalytics::create(const std::string& defaultTrackerID) {
    auto& slot = bridgeSlot<GAnalytics>();
    // Checked before any work, so a second create() leaves the first instance untouched.
    if (slot) throw rt::Error("GAnalytrics already initiated; use GAnalytrics.analytics to get instance.");
    std::shared_ptr<GAnalytics> made;
    {
        FlagUp creating(_isCreating);
        made = std::make_shared<GAnalytics>();
        // initContext and initialize run after make_shared because makeTracker needs
        // shared_from_this, which works only once a shared_ptr owns the object.
        made->initContext();
        made->initialize(defaultTrackerID);
    }
    // The slot is filled only here, after every step above has returned.
    slot = made;
    return slot;
}

std::shared_ptr<GAnalytics> GAnalytics::analytics() {
    auto& slot = bridgeSlot<GAnalytics>();
    if (!slot) throw rt::Error("GAnalytrics not initialized; call GAnalytrics.create() first.");
    return slot;
}

GAnalytics::GAnalytics() {
    // _isCreating is up only inside create(), so a direct construction throws before any member is
    // used.
    if (!_isCreating) throw rt::Error("Use GAnalytrics.create() instead of 'new GAnalytrics()'.");
}

void GAnalytics::initContext() {
    if (extContext) return;
    // Any failure of the context creation becomes the one error below, and a null context returned
    // without a throw is caught by the check that follows.
    try {
        extContext = rt::ExtensionContext::createExtensionContext(EXTENSION_ID, rt::Value(""));
    } catch (...) {
        throw rt::Error("Could not create ExtensionContext");
    }
    if (!extContext) throw rt::Error("Failed creating GAnalytics Extension Context.");
    rt::trace("GA Context start");
}

void GAnalytics::initialize(const std::string& defaultID) {
    try {
        extContext->call("ffiInitGA", {rt::Value(defaultID)});
        // The default id is stored only after the native library has accepted it.
        defaultTrackerID_ = defaultID;
        _defaultTracker = makeTracker(defaultID);
        // The map is rebuilt with the default tracker under its own id, so getTracker of the
        // default id returns that same tracker.
        _customTrackers.clear();
        _customTrackers[defaultTrackerID_] = _defaultTracker;
    } catch (...) {
        // Every failure above, native or not, is reported as this single error, which create()
        // lets pass.
        throw rt::Error("Error initializing GAnalytrics protocol.");
    }
}

std::shared_ptr<GATracker> GAnalytics::getTracker(const std::string& trackerId) {
    // A stored but null entry counts as absent and is replaced below.
    if (auto it = _customTrackers.find(trackerId); it != _customTrackers.end() && it->second) return it->second;
    return _customTrackers[trackerId] = makeTracker(trackerId);
}

std::shared_ptr<GATracker> GAnalytics::makeTracker(const std::string& trackerID) {
    // Held for the whole construction; the guard lowers it even when the GATracker constructor
    // throws.
    FlagUp making(_isTrackerCreating);
    return std::make_shared<GATracker>(trackerID, std::static_pointer_cast<GAnalytics>(shared_from_this()));
}

void GAnalytics::forceDispatchHits() { extContext->call("ffiForceDispatch"); }

void GAnalytics::setOptOut(bool isOptedOut) { extContext->call("ffiSetOptOut", {rt::Value(isOptedOut)}); }

bool GAnalytics::getOptOut() { return readBoolean(extContext->call("ffiGetOptOut")); }

void GAnalytics::setDryRun(bool isDryRun) { extContext->call("ffiSetDryRun", {rt::Value(isDryRun)}); }

bool GAnalytics::getDryRun() { return readBoolean(extContext->call("ffiGetDryRun")); }

rt::Value GAnalytics::getInstallReferrer() {
    rt::Value referrer = nullptr;
    try {
        rt::Value answer = extContext->call("ffiGetReferrer");
        // Only a text answer is kept; a number or Boolean answer leaves the referrer null.
        if (answer.isString()) referrer = answer;
    } catch (...) {
        // The native side need not know the function: no referrer then.
        referrer = nullptr;
    }
    // An empty text is treated like no answer.
    if (referrer.isString() && referrer.stringValue().empty()) referrer = nullptr;
    return referrer;
}

void GAnalytics::trackHit(const std::string& trackerID, const std::string& hitParamsJson) {
    extContext->call("ffiTrackHit", {rt::Value(trackerID), rt::Value(hitParamsJson)});
}

void GAnalytics::setTrackerField(const rt::Value& fieldName, const rt::Value& fieldValue,
                                 const std::string& trackerId) {
    // An undefined value is sent as null; the name and tracker id go unchanged.
    extContext->call("ffiSetTrackerField", {fieldName, fieldValue.isUndefined() ? rt::Value(nullptr) : fieldValue,
                                             rt::Value(trackerId)});
}

void GAnalytics::setAdvertisingIdCollection(const std::string& trackerID, bool isEnabled) {
    const std::string os = rt::Capabilities::os();
    // iOS is recognised by "iPhone" or "iPad" in the system name; any other system skips the class
    // check.
    const bool onIOS = os.find("iPhone") != std::string::npos || os.find("iPad") != std::string::npos;
    if (onIOS) {
        // iOS wants a separate access class for the advertising identifier;
        // without it the switch is refused whichever way it is turned.
        rt::ClassPtr access;
        try {
            access = rt::getDefinitionByName("com.orielgames.nativeextensions.GAIDFAAccess");
        } catch (...) {
            access = nullptr;
        }
        if (!access) throw rt::Error("You must add GAIDFAAccess.ane to project to use idfa collection on iOS.");
    }
    try {
        extContext->call("ffiSetAdvertisingIdCollection", {rt::Value(trackerID), rt::Value(isEnabled)});
    } catch (...) {
        // Collection is a nicety: a native side without it changes nothing.
    }
}

}  // namespace marbek
