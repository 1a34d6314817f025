#include "bridges/analytics/GATracker.h"

#include "bridges/analytics/GAFields.h"
#include "bridges/analytics/GAHitType.h"
#include "bridges/analytics/GAnalytics.h"
#include "rt/core/Trace.h"
#include "rt/io/Json.h"

namespace marbek {

namespace {

using Hit = std::shared_ptr<rt::Object>;

bool isNaNValue(const rt::Value& v) { return v.isDouble() && std::isnan(v.doubleValue()); }

void setHitParamOnObject(const Hit& hit, const rt::Value& key, const rt::Value& value) {
    if (key.isNullish()) return;
    rt::Value stored = value;
    if (stored.isUndefined() || isNaNValue(stored)) stored = nullptr;
    hit->set(key.toString(), stored);
}

void setLongParamOnObject(const Hit& hit, const char* key, double value) {
    setHitParamOnObject(hit, key, std::isnan(value) ? rt::Value(nullptr) : rt::Value(rt::numberToString(std::floor(value))));
}

void setDoubleParamOnObject(const Hit& hit, const char* key, double value) {
    setHitParamOnObject(hit, key, std::isnan(value) ? rt::Value(nullptr) : rt::Value(rt::numberToString(value)));
}

void setBooleanParamOnObject(const Hit& hit, const char* key, bool value) {
    setHitParamOnObject(hit, key, value ? "1" : "0");
}

// A shallow copy of the caller's extra parameters, which are never changed.
Hit copyObject(const rt::Value& extraParams) {
    Hit copy = rt::Object::make();
    if (auto source = extraParams.object()) {
        for (const std::string& key : source->keys()) copy->set(key, source->get(key));
    }
    return copy;
}

}  // namespace

GATracker::GATracker(std::string trackerID, const std::shared_ptr<GAnalytics>& ganalytics)
    : trackingID([&]() -> std::string {
          if (!GAnalytics::isTrackerCreating())
              throw rt::Error("Use GAnalytrics.getTracker() instead of 'new GATracker()'.");
          return std::move(trackerID);
      }()),
      ganalytics(ganalytics) {}

void GATracker::setTrackerField(const rt::Value& fieldName, const rt::Value& fieldValue) {
    if (auto bridge = ganalytics.lock()) bridge->setTrackerField(fieldName, fieldValue, trackingID);
    else rt::trace("GATracker: setTrackerField not sent: the analytics bridge is gone");
}

void GATracker::setAdvertisingIdCollectionEnabled(bool enabled) {
    if (auto bridge = ganalytics.lock()) bridge->setAdvertisingIdCollection(trackingID, enabled);
    else rt::trace("GATracker: setAdvertisingIdCollection not sent: the analytics bridge is gone");
}

void GATracker::trackScreenView(const rt::Value& screenName, const rt::Value& extraParams) {
    Hit hit = copyObject(extraParams);
    setHitParamOnObject(hit, GAFields::SCREEN_NAME, screenName);
    sendHit(GAHitType::APP_VIEW, hit);
}

void GATracker::trackEvent(const rt::Value& category, const rt::Value& action, const rt::Value& label, double value,
                           const rt::Value& extraParams) {
    Hit hit = copyObject(extraParams);
    setHitParamOnObject(hit, GAFields::EVENT_CATEGORY, category);
    setHitParamOnObject(hit, GAFields::EVENT_ACTION, action);
    setHitParamOnObject(hit, GAFields::EVENT_LABEL, label);
    setLongParamOnObject(hit, GAFields::EVENT_VALUE, value);
    sendHit(GAHitType::EVENT, hit);
}

void GATracker::trackTransaction(const rt::Value& transactionId, const rt::Value& affiliation, double revenue,
                                 double tax, double shipping, const rt::Value& currencyCode,
                                 const rt::Value& extraParams) {
    Hit hit = copyObject(extraParams);
    setHitParamOnObject(hit, GAFields::TRANSACTION_ID, transactionId);
    setHitParamOnObject(hit, GAFields::TRANSACTION_AFFILIATION, affiliation);
    setDoubleParamOnObject(hit, GAFields::TRANSACTION_REVENUE, revenue);
    setDoubleParamOnObject(hit, GAFields::TRANSACTION_TAX, tax);
    setDoubleParamOnObject(hit, GAFields::TRANSACTION_SHIPPING, shipping);
    setHitParamOnObject(hit, GAFields::CURRENCY_CODE, currencyCode);
    sendHit(GAHitType::TRANSACTION, hit);
}

void GATracker::trackItem(const rt::Value& transactionId, const rt::Value& name, const rt::Value& sku, double price,
                          const rt::Value& category, double quantity, const rt::Value& currencyCode,
                          const rt::Value& extraParams) {
    Hit hit = copyObject(extraParams);
    setHitParamOnObject(hit, GAFields::TRANSACTION_ID, transactionId);
    setHitParamOnObject(hit, GAFields::ITEM_NAME, name);
    setHitParamOnObject(hit, GAFields::ITEM_CATEGORY, category);
    setDoubleParamOnObject(hit, GAFields::ITEM_PRICE, price);
    setLongParamOnObject(hit, GAFields::ITEM_QUANTITY, quantity);
    setHitParamOnObject(hit, GAFields::CURRENCY_CODE, currencyCode);
    setHitParamOnObject(hit, GAFields::ITEM_SKU, sku);
    sendHit(GAHitType::ITEM, hit);
}

void GATracker::trackException(const rt::Value& exceptionDescription, bool isFatal, const rt::Value& extraParams) {
    Hit hit = copyObject(extraParams);
    setHitParamOnObject(hit, GAFields::EX_DESCRIPTION, exceptionDescription);
    setBooleanParamOnObject(hit, GAFields::EX_FATAL, isFatal);
    sendHit(GAHitType::EXCEPTION, hit);
}

void GATracker::trackTiming(const rt::Value& category, double intervalMilliseconds, const rt::Value& name,
                            const rt::Value& label, const rt::Value& extraParams) {
    Hit hit = copyObject(extraParams);
    setHitParamOnObject(hit, GAFields::TIMING_CATEGORY, category);
    setLongParamOnObject(hit, GAFields::TIMING_VALUE, intervalMilliseconds);
    setHitParamOnObject(hit, GAFields::TIMING_VAR, name);
    setHitParamOnObject(hit, GAFields::TIMING_LABEL, label);
    sendHit(GAHitType::TIMING, hit);
}

void GATracker::trackSocial(const rt::Value& network, const rt::Value& action, const rt::Value& target,
                            const rt::Value& extraParams) {
    Hit hit = copyObject(extraParams);
    setHitParamOnObject(hit, GAFields::SOCIAL_NETWORK, network);
    setHitParamOnObject(hit, GAFields::SOCIAL_ACTION, action);
    setHitParamOnObject(hit, GAFields::SOCIAL_TARGET, target);
    sendHit(GAHitType::SOCIAL, hit);
}

std::string GATracker::createHitParamsJson(const std::string& hitType, const rt::Value& params) {
    params.set(GAFields::HIT_TYPE, rt::Value(hitType));
    return rt::json::stringify(params);
}

void GATracker::sendHit(const std::string& hitType, const rt::Value& params) {
    const std::string json = createHitParamsJson(hitType, params);
    if (auto bridge = ganalytics.lock()) bridge->trackHit(trackingID, json);
    else rt::trace("GATracker: hit not sent: the analytics bridge is gone");
}

}  // namespace marbek
