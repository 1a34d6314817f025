/*
 * Registers the GDT ads extension for the desktop runtime. Most of its functions are the shared
 * adnet handlers, working on the AdNetworkStandIn named "gdt" that contextInit attaches to each
 * context as native data. The screen size and the more-apps request are answered here, and
 * adnet::finalizeStandIn receives each context when it ends.
 */
#include "native/gdt/GdtStandIn.h"

#include "native/common/FreValues.h"
#include "framework/utils/SecretText.h"
#include "native/adnet/AdNetworkFunctions.h"
#include "native/adnet/AdNetworkStandIn.h"
#include "rt/extension/NativeExtension.h"

namespace marbek::native {

namespace {

using adnet::AdNetworkStandIn;
using adnet::SimulatedAdNetwork;

// Answers width and height joined by an underscore as one text, e.g. 1080_1920 for a 1080 by 1920
// screen.
FREObject getScreenSize(FREContext, void*, uint32_t, FREObject[]) {
    return newText(std::to_string(SimulatedAdNetwork::screenWidth()) + "_" +
                        std::to_string(SimulatedAdNetwork::screenHeight()));
}
FREObject showMoreApp(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    // Does nothing when the context has no ad network object attached; the call always answers no
    // value.
    if (auto* s = AdNetworkStandIn::of(ctx)) {
        const auto appID = argText(argc, argv, 0);
        // The app id goes through maskSecret before it reaches the trace; a missing or non-text
        // argument is shown as null.
        s->trace("more-apps page asked for (app id " + (appID ? maskSecret(*appID) : std::string("null")) +
                 ", place " + argText(argc, argv, 1).value_or("null") + "; none on this device)");
    }
    return nullptr;
}

// These names are the ones the script side calls; the gdt* entries are served by the shared adnet
// handlers.
const FRENamedFunction kFunctions[] = {
    {u8("gdtInitBanner"), nullptr, adnet::initBannerFunction},
    {u8("gdtShowBanner"), nullptr, adnet::showBannerFunction},
    {u8("gdtShowBannerAbsolute"), nullptr, adnet::showBannerAbsoluteFunction},
    {u8("gdtHideBanner"), nullptr, adnet::hideBannerFunction},
    {u8("gdtInitInterstitial"), nullptr, adnet::initInterstitialFunction},
    {u8("gdtCacheInterstitial"), nullptr, adnet::cacheInterstitialFunction},
    {u8("gdtIsInterstitialReady"), nullptr, adnet::isInterstitialReadyFunction},
    {u8("gdtShowInterstitial"), nullptr, adnet::showInterstitialFunction},
    {u8("getScreenSize"), nullptr, getScreenSize},
    {u8("showMoreApp"), nullptr, showMoreApp},
};

void contextInit(void*, const uint8_t*, FREContext ctx, uint32_t* n, const FRENamedFunction** functions) {
    // Each context gets its own object as native data; the count is derived from the table, so
    // adding an entry needs no other change.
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

// Binds the extension id to the init and final hooks above.
void registerGdtNative() { rt::registerNativeExtension("so.vemb.platform.gdt", extensionInit, extensionFinal); }

}  // namespace marbek::native
