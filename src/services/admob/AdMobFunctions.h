/*
 * Each constant is passed as the name argument of AdMobManager::call, together with that
 * function's arguments.
 */
#pragma once
// Names of the own ad extension's native functions (the protocol both sides share).
namespace marbek {

struct AdMobFunctions {
    // createBanner is sent the id, ad unit id, size, position type and anchor; the absolute
    // variant sends x and y in place of the anchor.
    static constexpr const char* BANNER_CREATE = "createBanner";
    static constexpr const char* BANNER_CREATE_ABSOLUTE = "createBannerAbsolute";
    static constexpr const char* BANNER_SHOW = "showBanner";
    static constexpr const char* BANNER_HIDE = "hideBanner";
    static constexpr const char* BANNER_REMOVE = "removeBanner";
    static constexpr const char* INTERSTITIAL_CREATE = "createInterstitial";
    static constexpr const char* INTERSTITIAL_REMOVE = "removeInterstitial";
    static constexpr const char* INTERSTITIAL_SHOW = "showInterstitial";
    static constexpr const char* INTERSTITIAL_CACHE = "cacheInterstitial";
    static constexpr const char* INTERSTITIAL_IS_LOADED = "isInterstitialLoaded";
    // applySetting sends each setting name with one value, and only after that value has passed
    // its check.
    static constexpr const char* SET_MODE = "setMode";
    static constexpr const char* SET_TEST_DEVICE_ID = "setTestDeviceID";
    static constexpr const char* SET_VERBOSE = "setVerbose";
    static constexpr const char* SET_GENDER = "setGender";
    static constexpr const char* SET_BIRTHYEAR = "setBirthYear";
    static constexpr const char* SET_BIRTHMONTH = "setBirthMonth";
    static constexpr const char* SET_BIRTHDAY = "setBirthDay";
    static constexpr const char* SET_CDT = "setCDT";
};

}  // namespace marbek
