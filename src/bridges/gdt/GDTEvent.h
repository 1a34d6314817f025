/*
 * Wraps a status from the GDT ads extension as an event. The type is the status code, and the ten
 * constants below are the codes it can carry. `data` holds the status level, or a GDTSize for
 * onBannerReceive.
 */
#pragma once
// The GDT bridge's event: the native status code as its type, and the status
// level as its data (a GDTSize for a received banner).
#include "rt/core/Event.h"

namespace marbek {

class GDTEvent : public rt::Event {
public:
    static constexpr const char* onBannerDismiss = "onBannerDismiss";
    static constexpr const char* onBannerFailedReceive = "onBannerFailedReceive";
    static constexpr const char* onBannerLeaveApplication = "onBannerLeaveApplication";
    static constexpr const char* onBannerPresent = "onBannerPresent";
    static constexpr const char* onBannerReceive = "onBannerReceive";
    static constexpr const char* onInterstitialDismiss = "onInterstitialDismiss";
    static constexpr const char* onInterstitialFailedReceive = "onInterstitialFailedReceive";
    static constexpr const char* onInterstitialLeaveApplication = "onInterstitialLeaveApplication";
    static constexpr const char* onInterstitialPresent = "onInterstitialPresent";
    static constexpr const char* onInterstitialReceive = "onInterstitialReceive";

    explicit GDTEvent(std::string type, rt::Value data = nullptr, bool bubbles = false, bool cancelable = false)
        : rt::Event(std::move(type), bubbles, cancelable), data(std::move(data)) {}

    std::string className() const override { return "GDTEvent"; }
    // Copies type, data, bubbles and cancelable, so a redispatched copy still carries its data.
    std::shared_ptr<rt::Event> clone() const override {
        return std::make_shared<GDTEvent>(type(), data, bubbles(), cancelable());
    }

    rt::Value data;

protected:
    // Exposes `data` to scripts under that exact name and defers every other name to rt::Event.
    bool getBuiltin(std::string_view name, rt::Value& out) const override {
        if (name == "data") {
            out = data;
            return true;
        }
        return rt::Event::getBuiltin(name, out);
    }
};

}  // namespace marbek
