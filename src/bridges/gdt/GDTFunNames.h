/*
 * Maps each GDT bridge operation to the function name sent to the native extension. getScreenSize
 * and showMoreApp are sent without the gdt prefix that the other eight carry.
 */
#pragma once
// The native functions of the GDT ads extension, by name.
namespace marbek {

struct GDTFunNames {
    static constexpr const char* hideBanner = "gdtHideBanner";
    static constexpr const char* showBannerAbsolute = "gdtShowBannerAbsolute";
    static constexpr const char* showBanner = "gdtShowBanner";
    static constexpr const char* initBanner = "gdtInitBanner";
    static constexpr const char* initInterstitial = "gdtInitInterstitial";
    static constexpr const char* isInterstitialReady = "gdtIsInterstitialReady";
    static constexpr const char* showInterstitial = "gdtShowInterstitial";
    static constexpr const char* cacheInterstitial = "gdtCacheInterstitial";
    static constexpr const char* getScreenSize = "getScreenSize";
    static constexpr const char* showMoreApp = "showMoreApp";
};

}  // namespace marbek
