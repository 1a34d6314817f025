#include "native/adnet/AdNetworkStandIn.h"

#include <algorithm>

#include "native/common/FreValues.h"
#include "framework/utils/SecretText.h"
#include "native/adnet/SimulatedBanner.h"
#include "native/adnet/SimulatedInterstitial.h"
#include "rt/core/Trace.h"

namespace marbek::adnet {

namespace {

// A missing key is traced as the word null; a present one goes through maskSecret.
std::string masked(const std::optional<std::string>& key) { return key ? maskSecret(*key) : std::string("null"); }

// Builds the event code from the kind and the callback: "Banner" with Loaded gives
// "onBannerReceive". The empty return covers only a value outside the enum.
std::string codeFor(const char* kind, AdCallback cb) {
    switch (cb) {
        case AdCallback::Loaded: return std::string("on") + kind + "Receive";
        case AdCallback::FailedToLoad: return std::string("on") + kind + "FailedReceive";
        case AdCallback::Presented: return std::string("on") + kind + "Present";
        case AdCallback::Dismissed: return std::string("on") + kind + "Dismiss";
        case AdCallback::LeftApplication: return std::string("on") + kind + "LeaveApplication";
    }
    return "";
}

}  // namespace

AdNetworkStandIn::AdNetworkStandIn(std::string network, FREContext context)
    : network_(std::move(network)), context_(context), net_(SimulatedAdNetwork::make(network_)) {}

AdNetworkStandIn::~AdNetworkStandIn() = default;

AdNetworkStandIn* AdNetworkStandIn::of(FREContext context) {
    void* data = nullptr;
    if (FREGetContextNativeData(context, &data) != FRE_OK) return nullptr;
    return static_cast<AdNetworkStandIn*>(data);
}

void AdNetworkStandIn::trace(const std::string& line) const { rt::trace(network_ + " ads (simulated): " + line); }

void AdNetworkStandIn::send(const std::string& code, const std::string& level) const {
    native::sendStatus(context_, code, level);
}

void AdNetworkStandIn::initInterstitial(const std::optional<std::string>& appID,
                                        const std::optional<std::string>& key) {
    trace("interstitial set up with app id " + masked(appID) + ", key " + masked(key));
    interstitialInited_ = true;
}

void AdNetworkStandIn::cacheInterstitial() {
    using State = SimulatedInterstitial::State;
    if (interstitial_) {
        const State s = interstitial_->state();
        // An interstitial that is Loading, Loaded or Showing is kept. Repeated cache calls
        // therefore neither restart a pending load nor replace an ad on screen; any other state
        // falls through to a new ad.
        if (s == State::Loading || s == State::Loaded || s == State::Showing) return;
    }
    // Caching before initInterstitial is only traced, and the load still goes ahead.
    if (!interstitialInited_) trace("interstitial asked for before it was set up");
    // A new ad for every load, as the vendors' libraries want.
    interstitial_ = net_->createInterstitial(
        [this](AdCallback cb, const std::string& detail) { interstitialCallback(cb, detail); });
    // The previous interstitial is released when interstitial_ is reassigned above, before this
    // load starts.
    interstitial_->load();
}

bool AdNetworkStandIn::isInterstitialReady() const { return interstitial_ && interstitial_->isLoaded(); }

void AdNetworkStandIn::showInterstitial() {
    // If there is no ad, or show() returns false, the failure is only traced and no status event
    // is sent.
    if (!interstitial_ || !interstitial_->show()) trace("no interstitial ready to show");
}

void AdNetworkStandIn::interstitialCallback(AdCallback cb, const std::string& detail) {
    send(codeFor("Interstitial", cb), detail);
}

void AdNetworkStandIn::initBanner(int width, int height, const std::optional<std::string>& appID,
                                  const std::optional<std::string>& key) {
    trace("banner " + std::to_string(width) + "x" + std::to_string(height) + " set up with app id " + masked(appID) +
          ", key " + masked(key));
    // A size of 0 asks for a "smart" banner: the width of the screen.
    AdSize size{width, height};
    // A width of 0 or below becomes the screen width in points. On a 640-pixel screen pointScale
    // is 2, so the banner is 320 points wide.
    if (size.width <= 0) size.width = SimulatedAdNetwork::screenWidth() / SimulatedAdNetwork::pointScale();
    if (size.height <= 0) size.height = 50;
    // The old banner leaves the screen; the show that follows puts up the new one.
    if (banner_) banner_->hide();
    // The new banner sends nothing and stays off screen until showBanner or showBannerAbsolute is
    // called.
    banner_ = net_->createBanner(size, [this](AdCallback cb, const std::string& detail) { bannerCallback(cb, detail); });
}

void AdNetworkStandIn::showBanner(int anchor) {
    if (!banner_) {
        trace("banner shown before it was set up");
        // The script still gets onBannerFailedReceive, with the level "banner not set up", so it
        // can handle this like any failed load.
        send(codeFor("Banner", AdCallback::FailedToLoad), "banner not set up");
        return;
    }
    banner_->showAtAnchor(anchor);
}

void AdNetworkStandIn::showBannerAbsolute(double x, double y) {
    if (!banner_) {
        trace("banner shown before it was set up");
        send(codeFor("Banner", AdCallback::FailedToLoad), "banner not set up");
        return;
    }
    banner_->showAt(x, y);
}

void AdNetworkStandIn::hideBanner() {
    if (banner_) banner_->hide();
}

void AdNetworkStandIn::bannerCallback(AdCallback cb, const std::string& detail) {
    send(codeFor("Banner", cb), detail);
}

}  // namespace marbek::adnet
