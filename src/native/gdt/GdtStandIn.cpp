#include "native/gdt/GdtStandIn.h"

#include "native/FreValues.h"
#include "framework/utils/SecretText.h"
#include "native/adnet/AdNetworkFunctions.h"
#include "native/adnet/AdNetworkStandIn.h"
#include "rt/io/NativeExtension.h"

namespace marbek {

namespace {

using adnet::AdNetworkStandIn;
using adnet::SimulatedAdNetwork;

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
    {fre::u8("gdtInitBanner"), nullptr, adnet::initBannerFunction},
    {fre::u8("gdtShowBanner"), nullptr, adnet::showBannerFunction},
    {fre::u8("gdtShowBannerAbsolute"), nullptr, adnet::showBannerAbsoluteFunction},
    {fre::u8("gdtHideBanner"), nullptr, adnet::hideBannerFunction},
    {fre::u8("gdtInitInterstitial"), nullptr, adnet::initInterstitialFunction},
    {fre::u8("gdtCacheInterstitial"), nullptr, adnet::cacheInterstitialFunction},
    {fre::u8("gdtIsInterstitialReady"), nullptr, adnet::isInterstitialReadyFunction},
    {fre::u8("gdtShowInterstitial"), nullptr, adnet::showInterstitialFunction},
    {fre::u8("getScreenSize"), nullptr, getScreenSize},
    {fre::u8("showMoreApp"), nullptr, showMoreApp},
};

void contextInit(void*, const uint8_t*, FREContext ctx, uint32_t* n, const FRENamedFunction** functions) {
    FRESetContextNativeData(ctx, new AdNetworkStandIn("gdt", ctx));
    *n = sizeof kFunctions / sizeof kFunctions[0];
    *functions = kFunctions;
}
void extensionInit(void** data, FREContextInitializer* ci, FREContextFinalizer* cf) {
    *data = nullptr;
    *ci = contextInit;
    *cf = adnet::finalizeStandIn;
}
void extensionFinal(void*) {}

}  // namespace

void registerGdtStandIn() { rt::registerNativeExtension("so.vemb.platform.gdt", extensionInit, extensionFinal); }

}  // namespace marbek
