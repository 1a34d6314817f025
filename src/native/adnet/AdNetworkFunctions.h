#pragma once
// The native functions the Baidu and GDT stand-ins both offer, each under its
// own extension's name: they read their arguments as the script side sends
// them and call the context's AdNetworkStandIn; a context without one does
// nothing (and is never ready).
#include "rt/extension/NativeExtension.h"

namespace marbek::adnet {

FREObject initInterstitialFunction(FREContext ctx, void*, uint32_t argc, FREObject argv[]);
FREObject cacheInterstitialFunction(FREContext ctx, void*, uint32_t argc, FREObject argv[]);
FREObject showInterstitialFunction(FREContext ctx, void*, uint32_t argc, FREObject argv[]);
FREObject isInterstitialReadyFunction(FREContext ctx, void*, uint32_t argc, FREObject argv[]);
// width, height (whole points; 0 or not a number: the default), app id, key.
FREObject initBannerFunction(FREContext ctx, void*, uint32_t argc, FREObject argv[]);
FREObject showBannerFunction(FREContext ctx, void*, uint32_t argc, FREObject argv[]);
FREObject showBannerAbsoluteFunction(FREContext ctx, void*, uint32_t argc, FREObject argv[]);
FREObject hideBannerFunction(FREContext ctx, void*, uint32_t argc, FREObject argv[]);

// A context's finalizer: drops its stand-in, and with it its ads.
void finalizeStandIn(FREContext ctx);

}  // namespace marbek::adnet
