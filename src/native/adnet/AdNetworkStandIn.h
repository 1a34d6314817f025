#pragma once
// What the desktop stand-ins of the Baidu and GDT ads extensions share: per
// extension context, one SimulatedAdNetwork, the interstitial of the current
// load and one banner, whose callbacks become the status events both
// extensions send:
//
//   interstitial  Loaded -> "onInterstitialReceive", FailedToLoad ->
//                 "onInterstitialFailedReceive" (level: the reason), Presented
//                 -> "onInterstitialPresent", Dismissed -> "onInterstitialDismiss",
//                 LeftApplication -> "onInterstitialLeaveApplication"
//   banner        the same with "onBanner...": Loaded -> "onBannerReceive"
//                 with the level "W_H" of its size
//
// The stand-in lives from its context's initializer to its finalizer
// (FRESetContextNativeData); dropping it takes its ads off the screen and
// cancels their pending answers. Keys reach the debug log only masked.
#include <memory>
#include <optional>
#include <string>

#include "native/adnet/SimulatedAdNetwork.h"
#include "rt/extension/NativeExtension.h"

namespace marbek::adnet {

class AdNetworkStandIn {
public:
    AdNetworkStandIn(std::string network, FREContext context);
    ~AdNetworkStandIn();

    // The stand-in of a context (null when there is none).
    static AdNetworkStandIn* of(FREContext context);

    void initInterstitial(const std::optional<std::string>& appID, const std::optional<std::string>& key);
    // Starts a new load unless one is on its way, loaded or showing.
    void cacheInterstitial();
    bool isInterstitialReady() const;
    void showInterstitial();

    // width or height 0: as wide as the screen / 50 points high.
    void initBanner(int width, int height, const std::optional<std::string>& appID,
                    const std::optional<std::string>& key);
    void showBanner(int anchor);
    void showBannerAbsolute(double x, double y);
    void hideBanner();

    void trace(const std::string& line) const;
    const std::string& network() const { return network_; }

private:
    void interstitialCallback(AdCallback cb, const std::string& detail);
    void bannerCallback(AdCallback cb, const std::string& detail);
    void send(const std::string& code, const std::string& level) const;

    std::string network_;
    FREContext context_;
    std::shared_ptr<SimulatedAdNetwork> net_;
    bool interstitialInited_ = false;
    std::shared_ptr<SimulatedInterstitial> interstitial_;
    std::shared_ptr<SimulatedBanner> banner_;
};

}  // namespace marbek::adnet
