#include "native/gdt/GdtStandIn.h"

#include <cmath>

#include "native/FreValues.h"
#include "native/SecretText.h"
#include "native/adnet/AdNetworkStandIn.h"
#include "rt/io/NativeExtension.h"

namespace marbek {

namespace {

using adnet::AdNetworkStandIn;
using adnet::SimulatedAdNetwork;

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
FREObject getScreenSize(FREContext, void*, uint32_t, FREObject[]) {
    return fre::newText(std::to_string(SimulatedAdNetwork::screenWidth()) + "_" +
                        std::to_string(SimulatedAdNetwork::screenHeight()));
}
FREObject showMoreApp(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    if (auto* s = AdNetworkStandIn::of(ctx)) {
        const auto appID = fre::text(argc, argv, 0);
        s->trace("more-apps page asked for (app id " + (appID ? maskSecret(*appID) : std::string("null")) +
                 ", place " + fre::text(argc, argv, 1).value_or("null") + "; none on this device)");
    }
    return nullptr;
}

const FRENamedFunction kFunctions[] = {
    {fre::u8("gdtInitBanner"), nullptr, initBanner},
    {fre::u8("gdtShowBanner"), nullptr, showBanner},
    {fre::u8("gdtShowBannerAbsolute"), nullptr, showBannerAbsolute},
    {fre::u8("gdtHideBanner"), nullptr, hideBanner},
    {fre::u8("gdtInitInterstitial"), nullptr, initInterstitial},
    {fre::u8("gdtCacheInterstitial"), nullptr, cacheInterstitial},
    {fre::u8("gdtIsInterstitialReady"), nullptr, isInterstitialReady},
    {fre::u8("gdtShowInterstitial"), nullptr, showInterstitial},
    {fre::u8("getScreenSize"), nullptr, getScreenSize},
    {fre::u8("showMoreApp"), nullptr, showMoreApp},
};

void contextInit(void*, const uint8_t*, FREContext ctx, uint32_t* n, const FRENamedFunction** functions) {
    FRESetContextNativeData(ctx, new AdNetworkStandIn("gdt", ctx));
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
}
void extensionFinal(void*) {}

}  // namespace

void registerGdtStandIn() { rt::registerNativeExtension("so.vemb.platform.gdt", extensionInit, extensionFinal); }

}  // namespace marbek
