#include "native/adnet/AdNetworkFunctions.h"

#include <cmath>

#include "native/common/FreValues.h"
#include "native/adnet/AdNetworkStandIn.h"

namespace marbek::adnet {

namespace {

// Drops the fraction, so 320.7 becomes 320 and -2.9 becomes -2. A missing, NaN or infinite value
// becomes 0, which initBanner treats as the default size.
int toInt(const std::optional<double>& d) {
    return d && std::isfinite(*d) ? static_cast<int>(std::trunc(*d)) : 0;
}

}  // namespace

FREObject initInterstitialFunction(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    if (auto* s = AdNetworkStandIn::of(ctx)) s->initInterstitial(native::argText(argc, argv, 0), native::argText(argc, argv, 1));
    return nullptr;
}
FREObject cacheInterstitialFunction(FREContext ctx, void*, uint32_t, FREObject[]) {
    if (auto* s = AdNetworkStandIn::of(ctx)) s->cacheInterstitial();
    return nullptr;
}
FREObject showInterstitialFunction(FREContext ctx, void*, uint32_t, FREObject[]) {
    if (auto* s = AdNetworkStandIn::of(ctx)) s->showInterstitial();
    return nullptr;
}
FREObject isInterstitialReadyFunction(FREContext ctx, void*, uint32_t, FREObject[]) {
    auto* s = AdNetworkStandIn::of(ctx);
    return native::newBool(s && s->isInterstitialReady());
}
FREObject initBannerFunction(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    if (auto* s = AdNetworkStandIn::of(ctx))
        s->initBanner(toInt(native::argNumber(argc, argv, 0)), toInt(native::argNumber(argc, argv, 1)), native::argText(argc, argv, 2),
                      native::argText(argc, argv, 3));
    return nullptr;
}
FREObject showBannerFunction(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    if (auto* s = AdNetworkStandIn::of(ctx)) s->showBanner(toInt(native::argNumber(argc, argv, 0)));
    return nullptr;
}
FREObject showBannerAbsoluteFunction(FREContext ctx, void*, uint32_t argc, FREObject argv[]) {
    // Missing coordinates become 0. They stay doubles, because absolute positions are points and
    // are not truncated like banner sizes.
    if (auto* s = AdNetworkStandIn::of(ctx))
        s->showBannerAbsolute(native::argNumber(argc, argv, 0).value_or(0), native::argNumber(argc, argv, 1).value_or(0));
    return nullptr;
}
FREObject hideBannerFunction(FREContext ctx, void*, uint32_t, FREObject[]) {
    if (auto* s = AdNetworkStandIn::of(ctx)) s->hideBanner();
    return nullptr;
}

void finalizeStandIn(FREContext ctx) {
    delete AdNetworkStandIn::of(ctx);
    // Clearing the native data after the delete stops AdNetworkStandIn::of from handing out the
    // freed pointer.
    FRESetContextNativeData(ctx, nullptr);
}

}  // namespace marbek::adnet
