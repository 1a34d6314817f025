/*
 * Exports the ad network extension's functions. The interstitial and banner functions are shared
 * adnet ones, working on an AdNetworkStandIn named "baidu" that each new context receives as
 * native data. The offer-wall and points functions are local. The points balance is a single
 * process-wide value, reset only when the extension is initialised, not when a context is made.
 */
#include "native/baidu/BaiduStandIn.h"

#include <cmath>

#include "native/common/FreValues.h"
#include "native/adnet/AdNetworkFunctions.h"
#include "native/adnet/AdNetworkStandIn.h"
#include "rt/extension/NativeExtension.h"

namespace marbek::native {

namespace {

using adnet::AdNetworkStandIn;

// The balance lives with the extension, so it survives a new context.
int32_t& points() {
    static int32_t balance = 0;
    return balance;
}

FREObject showOffers(FREContext ctx, void*, uint32_t, FREObject[]) {
    // No offer wall on a desktop: say so, and leave the balance alone.
    if (auto* s = AdNetworkStandIn::of(ctx)) s->trace("offer wall asked for (none on this device)");
    return nullptr;
}
FREObject getPoints(FREContext, void*, uint32_t, FREObject[]) { return newInt(points()); }
FREObject addPoints(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    const auto change = argNumber(argc, argv, 0);
    if (!change) return newBool(false);
    // Fractions are dropped toward zero before adding. A balance of 10 with a change of -3.7
    // becomes 7, while a change of -20 would give -10 and is refused, leaving the balance as it
    // was and sending no status.
    const double next = static_cast<double>(points()) + std::trunc(*change);
    if (next < 0 || next > 2147483647.0) return newBool(false);  // never below zero, never wrapped
    points() = static_cast<int32_t>(next);
    // Listeners hear the new balance, as decimal text, only after a change succeeds.
    native::sendStatus(ctx, "onPointsChanged", std::to_string(points()));
    return newBool(true);
}

const FRENamedFunction kFunctions[] = {
    {u8("baiduInitInterstitial"), nullptr, adnet::initInterstitialFunction},
    {u8("baiduCacheInterstitial"), nullptr, adnet::cacheInterstitialFunction},
    {u8("baiduShowInterstitial"), nullptr, adnet::showInterstitialFunction},
    {u8("baiduIsInterstitialReady"), nullptr, adnet::isInterstitialReadyFunction},
    {u8("baiduInitBanner"), nullptr, adnet::initBannerFunction},
    {u8("baiduShowBanner"), nullptr, adnet::showBannerFunction},
    {u8("baiduShowBannerAbsolute"), nullptr, adnet::showBannerAbsoluteFunction},
    {u8("baiduHideBanner"), nullptr, adnet::hideBannerFunction},
    {u8("baiduShowOffers"), nullptr, showOffers},
    {u8("baiduGetPoints"), nullptr, getPoints},
    {u8("baiduAddPoints"), nullptr, addPoints},
};

void contextInit(void*, const uint8_t*, FREContext ctx, uint32_t* n, const FRENamedFunction** functions) {
    // Each context gets an AdNetworkStandIn of its own, which is handed to adnet::finalizeStandIn
    // when the context is finalised.
    FRESetContextNativeData(ctx, new AdNetworkStandIn("baidu", ctx));
    *n = sizeof kFunctions / sizeof kFunctions[0];
    *functions = kFunctions;
}
void extensionInit(void** data, FREContextInitializer* ci, FREContextFinalizer* cf) {
    *data = nullptr;
    *ci = contextInit;
    *cf = adnet::finalizeStandIn;
    points() = 0;
}
void extensionFinal(void*) {}

}  // namespace

void registerBaiduNative() { rt::registerNativeExtension("so.vemb.platform.baidu", extensionInit, extensionFinal); }

}  // namespace marbek::native
