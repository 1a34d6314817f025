/*
 * Wraps one recognized native status for script-side listeners. AdMobManager::onStatus builds an
 * AdMobEvent from the status code and level and dispatches it, and the adapters subscribe to it by
 * these constants.
 */
#pragma once
// An event of the own ad extension: its type is the native status code, its
// data the status level (a banner id, or "InterstitialAd").
#include <memory>
#include <string>

#include "rt/core/Event.h"

namespace marbek {

class AdMobEvent : public rt::Event {
public:
    // Each value is the exact code string that onStatus matches; changing one stops that event
    // from being dispatched.
    static constexpr const char* BANNER_LOADED = "onBannerLoaded";
    static constexpr const char* BANNER_FAILED_TO_LOAD = "onBannerFailedToLoad";
    static constexpr const char* BANNER_AD_OPENED = "onBannerAdOpened";
    static constexpr const char* BANNER_AD_CLOSED = "onBannerAdClosed";
    static constexpr const char* BANNER_LEFT_APPLICATION = "onBannerLeftApplication";
    static constexpr const char* INTERSTITIAL_LOADED = "onInterstitialLoaded";
    static constexpr const char* INTERSTITIAL_FAILED_TO_LOAD = "onInterstitialFailedToLoad";
    static constexpr const char* INTERSTITIAL_AD_OPENED = "onInterstitialAdOpened";
    static constexpr const char* INTERSTITIAL_AD_CLOSED = "onInterstitialAdClosed";
    static constexpr const char* INTERSTITIAL_LEFT_APPLICATION = "onInterstitialLeftApplication";

    explicit AdMobEvent(std::string type, std::string data = "", bool bubbles = false, bool cancelable = false)
        : rt::Event(std::move(type), bubbles, cancelable), data(std::move(data)) {}

    std::string className() const override { return "AdMobEvent"; }
    // A clone keeps the type, the data and both flags.
    std::shared_ptr<rt::Event> clone() const override {
        return std::make_shared<AdMobEvent>(type(), data, bubbles(), cancelable());
    }

    std::string data;

protected:
    // Makes data readable by name through Value lookups; any other name goes to the base Event.
    bool getBuiltin(std::string_view name, rt::Value& out) const override {
        if (name != "data") return rt::Event::getBuiltin(name, out);
        out = data;
        return true;
    }
};

}  // namespace marbek
