/*
 * Turns each track operation into one hit and sends it through the GAnalytics bridge that made
 * this tracker. The helpers text, whole, decimal and flag put each argument into its sent form.
 * makeHit lays those fields over a copy of the extra parameters, and sendHit adds the hit type,
 * turns the object into JSON and hands it to the bridge with this tracker's id. The tracker holds
 * the bridge only weakly, so once the bridge is gone every operation gives a trace line instead of
 * a native call.
 */
#include "bridges/analytics/GATracker.h"

#include <initializer_list>

#include "bridges/analytics/GAFields.h"
#include "bridges/analytics/GAHitType.h"
#include "bridges/analytics/GAnalytics.h"
#include "rt/core/Trace.h"
#include "rt/files/Json.h"

namespace marbek {

namespace {

using Hit = std::shared_ptr<rt::Object>;

// Only a double can be NaN here; an int, string or null value never counts as NaN.
bool isNaNValue(const rt::Value& v) { return v.isDouble() && std::isnan(v.doubleValue()); }

// One named field of a hit, already in its sent form.
struct HitField {
    const char* key;
    rt::Value value;
};

// Undefined and NaN both become null, so the field is still written, as null; any other value, a
// number included, is kept as it is.
HitField text(const char* key, const rt::Value& value) {
    return {key, value.isUndefined() || isNaNValue(value) ? rt::Value(nullptr) : value};
}

// Floors before formatting, so 7.99 goes as "7" and -1.2 as "-2"; NaN, the default of optional
// numbers such as the event value, goes as null.
HitField whole(const char* key, double value) {
    return {key, std::isnan(value) ? rt::Value(nullptr) : rt::Value(rt::numberToString(std::floor(value)))};
}

// Unlike whole(), nothing is rounded or floored here; NaN goes as null.
HitField decimal(const char* key, double value) {
    return {key, std::isnan(value) ? rt::Value(nullptr) : rt::Value(rt::numberToString(value))};
}

// Always a text, never a JSON Boolean.
HitField flag(const char* key, bool value) { return {key, rt::Value(value ? "1" : "0")}; }

// A shallow copy of the caller's extra parameters, which are never changed,
// with the operation's own fields written over it in their order.
Hit makeHit(const rt::Value& extraParams, std::initializer_list<HitField> fields) {
    Hit hit = rt::Object::make();
    // Extra parameters that are not an object, such as the null default, add nothing.
    if (auto source = extraParams.object()) {
        for (const std::string& key : source->keys()) hit->set(key, source->get(key));
    }
    // Written after the copied keys, so a field of the operation replaces an extra parameter of
    // the same key, even when the field's value is null.
    for (const HitField& field : fields) hit->set(field.key, field.value);
    return hit;
}

}  // namespace

// The check sits in a lambda inside the member initialiser, so it runs before trackingID is set;
// it passes only while GAnalytics::makeTracker holds its flag up.
GATracker::GATracker(std::string trackerID, const std::shared_ptr<GAnalytics>& ganalytics)
    : trackingID([&]() -> std::string {
          if (!GAnalytics::isTrackerCreating())
              throw rt::Error("Use GAnalytrics.getTracker() instead of 'new GATracker()'.");
          return std::move(trackerID);
      }()),
      ganalytics(ganalytics) {}

void GATracker::setTrackerField(const rt::Value& fieldName, const rt::Value& fieldValue) {
    // The field name goes to the bridge unchanged; the bridge turns an undefined value into null.
    if (auto bridge = bridgeFor("setTrackerField")) bridge->setTrackerField(fieldName, fieldValue, trackingID);
}

void GATracker::setAdvertisingIdCollectionEnabled(bool enabled) {
    if (auto bridge = bridgeFor("setAdvertisingIdCollection")) bridge->setAdvertisingIdCollection(trackingID, enabled);
}

void GATracker::trackScreenView(const rt::Value& screenName, const rt::Value& extraParams) {
    sendHit(GAHitType::APP_VIEW, makeHit(extraParams, {text(GAFields::SCREEN_NAME, screenName)}));
}

void GATracker::trackEvent(const rt::Value& category, const rt::Value& action, const rt::Value& label, double value,
                           const rt::Value& extraParams) {
    // With no value given, EVENT_VALUE is NaN and so goes as null; a value of 4.6 goes as "4".
    sendHit(GAHitType::EVENT, makeHit(extraParams, {text(GAFields::EVENT_CATEGORY, category),
                                                    text(GAFields::EVENT_ACTION, action),
                                                    text(GAFields::EVENT_LABEL, label),
                                                    whole(GAFields::EVENT_VALUE, value)}));
}

void GATracker::trackTransaction(const rt::Value& transactionId, const rt::Value& affiliation, double revenue,
                                 double tax, double shipping, const rt::Value& currencyCode,
                                 const rt::Value& extraParams) {
    sendHit(GAHitType::TRANSACTION, makeHit(extraParams, {text(GAFields::TRANSACTION_ID, transactionId),
                                                          text(GAFields::TRANSACTION_AFFILIATION, affiliation),
                                                          decimal(GAFields::TRANSACTION_REVENUE, revenue),
                                                          decimal(GAFields::TRANSACTION_TAX, tax),
                                                          decimal(GAFields::TRANSACTION_SHIPPING, shipping),
                                                          text(GAFields::CURRENCY_CODE, currencyCode)}));
}

void GATracker::trackItem(const rt::Value& transactionId, const rt::Value& name, const rt::Value& sku, double price,
                          const rt::Value& category, double quantity, const rt::Value& currencyCode,
                          const rt::Value& extraParams) {
    // Quantity defaults to 1 and is floored, so 2.5 goes as "2"; price is a decimal and keeps its
    // fraction.
    sendHit(GAHitType::ITEM, makeHit(extraParams, {text(GAFields::TRANSACTION_ID, transactionId),
                                                   text(GAFields::ITEM_NAME, name),
                                                   text(GAFields::ITEM_CATEGORY, category),
                                                   decimal(GAFields::ITEM_PRICE, price),
                                                   whole(GAFields::ITEM_QUANTITY, quantity),
                                                   text(GAFields::CURRENCY_CODE, currencyCode),
                                                   text(GAFields::ITEM_SKU, sku)}));
}

void GATracker::trackException(const rt::Value& exceptionDescription, bool isFatal, const rt::Value& extraParams) {
    sendHit(GAHitType::EXCEPTION, makeHit(extraParams, {text(GAFields::EX_DESCRIPTION, exceptionDescription),
                                                        flag(GAFields::EX_FATAL, isFatal)}));
}

void GATracker::trackTiming(const rt::Value& category, double intervalMilliseconds, const rt::Value& name,
                            const rt::Value& label, const rt::Value& extraParams) {
    // The interval is floored to whole milliseconds: 1500.7 goes as "1500".
    sendHit(GAHitType::TIMING, makeHit(extraParams, {text(GAFields::TIMING_CATEGORY, category),
                                                     whole(GAFields::TIMING_VALUE, intervalMilliseconds),
                                                     text(GAFields::TIMING_VAR, name),
                                                     text(GAFields::TIMING_LABEL, label)}));
}

void GATracker::trackSocial(const rt::Value& network, const rt::Value& action, const rt::Value& target,
                            const rt::Value& extraParams) {
    sendHit(GAHitType::SOCIAL, makeHit(extraParams, {text(GAFields::SOCIAL_NETWORK, network),
                                                     text(GAFields::SOCIAL_ACTION, action),
                                                     text(GAFields::SOCIAL_TARGET, target)}));
}

std::string GATracker::createHitParamsJson(const std::string& hitType, const rt::Value& params) {
    // Set after makeHit has laid down every other field, so it overrides any "&t" the extra
    // parameters carried.
    params.set(GAFields::HIT_TYPE, rt::Value(hitType));
    return rt::json::stringify(params);
}

void GATracker::sendHit(const std::string& hitType, const rt::Value& params) {
    // The JSON text is made first; the bridge check only decides whether it is sent.
    const std::string json = createHitParamsJson(hitType, params);
    if (auto bridge = bridgeFor("hit")) bridge->trackHit(trackingID, json);
}

std::shared_ptr<GAnalytics> GATracker::bridgeFor(const char* what) const {
    // A weak reference: the bridge's tracker map holds this tracker strongly, so a strong pointer
    // back would keep both alive in a cycle.
    auto bridge = ganalytics.lock();
    if (!bridge) rt::trace(std::string("GATracker: ") + what + " not sent: the analytics bridge is gone");
    return bridge;
}

}  // namespace marbek
