#include "native/baidu/BaiduStandIn.h"

#include <cmath>

#include "native/FreValues.h"
#include "native/adnet/AdNetworkStandIn.h"
#include "rt/io/NativeExtension.h"

namespace marbek {

namespace {

using adnet::AdNetworkStandIn;

// The balance lives with the extension, so it survives a new context.
int32_t& points() {
    static int32_t balance = 0;
    return balance;
}

int toInt(const std::optional<double>& d) {
    return d && std::isfinite(*d) ? static_cast<int>(std::trunc(*d)) : 0;
}

FREObject initInterstitial(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    if (auto* s = AdNetworkStandIn::of(ctx)) s->initInterstitial(fre::text(argc, argv, 0), fre::text(argc, argv, 1));
    return nullptr;
}
FREObject cacheInterstitial(FREContext ctx, void*, uint32_t, FREObject[]) {
    if (auto* s = AdNetworkStandIn::of(ctx)) s->cacheInterstitial();
    return nullptr;
}
FREObject showInterstitial(FREContext ctx, void*, uint32_t, FREObject[]) {
    if (auto* s = AdNetworkStandIn::of(ctx)) s->showInterstitial();
    return nullptr;
}
FREObject isInterstitialReady(FREContext ctx, void*, uint32_t, FREObject[]) {
    auto* s = AdNetworkStandIn::of(ctx);
    return fre::newBool(s && s->isInterstitialReady());
}
FREObject initBanner(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    if (auto* s = AdNetworkStandIn::of(ctx))
        s->initBanner(toInt(fre::number(argc, argv, 0)), toInt(fre::number(argc, argv, 1)), fre::text(argc, argv, 2),
                      fre::text(argc, argv, 3));
    return nullptr;
}
FREObject showBanner(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    if (auto* s = AdNetworkStandIn::of(ctx)) s->showBanner(toInt(fre::number(argc, argv, 0)));
    return nullptr;
}
FREObject showBannerAbsolute(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    if (auto* s = AdNetworkStandIn::of(ctx))
        s->showBannerAbsolute(fre::number(argc, argv, 0).value_or(0), fre::number(argc, argv, 1).value_or(0));
    return nullptr;
}
FREObject hideBanner(FREContext ctx, void*, uint32_t, FREObject[]) {
    if (auto* s = AdNetworkStandIn::of(ctx)) s->hideBanner();
    return nullptr;
}
FREObject showOffers(FREContext ctx, void*, uint32_t, FREObject[]) {
    // No offer wall on a desktop: say so, and leave the balance alone.
    if (auto* s = AdNetworkStandIn::of(ctx)) s->trace("offer wall asked for (none on this device)");
    return nullptr;
}
FREObject getPoints(FREContext, void*, uint32_t, FREObject[]) { return fre::newInt(points()); }
FREObject addPoints(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    const auto change = fre::number(argc, argv, 0);
    if (!change) return fre::newBool(false);
    const double next = static_cast<double>(points()) + std::trunc(*change);
    if (next < 0 || next > 2147483647.0) return fre::newBool(false);  // never below zero, never wrapped
    points() = static_cast<int32_t>(next);
    fre::dispatchStatus(ctx, "onPointsChanged", std::to_string(points()));
    return fre::newBool(true);
}

const FRENamedFunction kFunctions[] = {
    {fre::u8("baiduInitInterstitial"), nullptr, initInterstitial},
    {fre::u8("baiduCacheInterstitial"), nullptr, cacheInterstitial},
    {fre::u8("baiduShowInterstitial"), nullptr, showInterstitial},
    {fre::u8("baiduIsInterstitialReady"), nullptr, isInterstitialReady},
    {fre::u8("baiduInitBanner"), nullptr, initBanner},
    {fre::u8("baiduShowBanner"), nullptr, showBanner},
    {fre::u8("baiduShowBannerAbsolute"), nullptr, showBannerAbsolute},
    {fre::u8("baiduHideBanner"), nullptr, hideBanner},
    {fre::u8("baiduShowOffers"), nullptr, showOffers},
    {fre::u8("baiduGetPoints"), nullptr, getPoints},
    {fre::u8("baiduAddPoints"), nullptr, addPoints},
};

void contextInit(void*, const uint8_t*, FREContext ctx, uint32_t* n, const FRENamedFunction** functions) {
    FRESetContextNativeData(ctx, new AdNetworkStandIn("baidu", ctx));
    *n = sizeof kFunctions / sizeof kFunctions[0];
    *functions = kFunctions;
}
void contextFinal(FREContext ctx) {
    delete AdNetworkStandIn::of(ctx);
    FRESetContextNativeData(ctx, nullptr);
}
void extensionInit(void** data, FREContextInitializer* ci, FREContextFinalizer* cf) {
    *data = nullptr;
    *ci = contextInit;
    *cf = contextFinal;
    points() = 0;
}
void extensionFinal(void*) {}

}  // namespace

void registerBaiduStandIn() { rt::registerNativeExtension("so.vemb.platform.baidu", extensionInit, extensionFinal); }

}  // namespace marbek
