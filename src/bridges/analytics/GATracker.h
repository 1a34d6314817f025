#pragma once
// The tracker of one tracking id: each track operation builds one hit, a flat
// object of field keys (GAFields) with the hit type under "&t", and sends it
// as JSON text through the bridge. Extra parameters are copied in first; the
// operation's own fields replace any of the same key, and "&t" is set last.
//
// Field forms: texts as given (null stays null); integers as the text of the
// floor ("2.9" -> "2", "-0.5" -> "-1"); decimals as their text ("12.5");
// Booleans as "1" / "0"; NaN in a number field gives null.
#include <cmath>
#include <memory>
#include <string>

#include "rt/core/Value.h"

namespace marbek {

class GAnalytics;

class GATracker {
public:
    // Only the bridge makes trackers (GAnalytics::getTracker); elsewhere this throws.
    GATracker(std::string trackerID, const std::shared_ptr<GAnalytics>& ganalytics);

    const std::string trackingID;

    void setTrackerField(const rt::Value& fieldName, const rt::Value& fieldValue);
    void setAdvertisingIdCollectionEnabled(bool enabled);

    void trackScreenView(const rt::Value& screenName = nullptr, const rt::Value& extraParams = nullptr);
    void trackEvent(const rt::Value& category, const rt::Value& action, const rt::Value& label = nullptr,
                    double value = NAN, const rt::Value& extraParams = nullptr);
    void trackTransaction(const rt::Value& transactionId, const rt::Value& affiliation, double revenue,
                          double tax = NAN, double shipping = NAN, const rt::Value& currencyCode = nullptr,
                          const rt::Value& extraParams = nullptr);
    void trackItem(const rt::Value& transactionId, const rt::Value& name, const rt::Value& sku, double price,
                   const rt::Value& category = nullptr, double quantity = 1,
                   const rt::Value& currencyCode = nullptr, const rt::Value& extraParams = nullptr);
    void trackException(const rt::Value& exceptionDescription, bool isFatal, const rt::Value& extraParams = nullptr);
    void trackTiming(const rt::Value& category, double intervalMilliseconds, const rt::Value& name = nullptr,
                     const rt::Value& label = nullptr, const rt::Value& extraParams = nullptr);
    void trackSocial(const rt::Value& network, const rt::Value& action, const rt::Value& target = nullptr,
                     const rt::Value& extraParams = nullptr);

    // The JSON text a hit of that type and those fields is sent as.
    static std::string createHitParamsJson(const std::string& hitType, const rt::Value& params);

private:
    void sendHit(const std::string& hitType, const rt::Value& params);
    // The bridge, or null (with a trace line naming what was not sent) once it is gone.
    std::shared_ptr<GAnalytics> bridgeFor(const char* what) const;

    std::weak_ptr<GAnalytics> ganalytics;
};

}  // namespace marbek
