#include "native/admob/AdMobInterstitial.h"

#include "native/admob/AdMobAne.h"
#include "native/adnet/SimulatedInterstitial.h"
#include "rt/system/Loop.h"

namespace marbek::admob {

namespace {
std::shared_ptr<adnet::SimulatedAdNetwork> network() {
    static std::shared_ptr<adnet::SimulatedAdNetwork> net = adnet::SimulatedAdNetwork::make("google");
    return net;
}
}  // namespace

AdMobInterstitial::~AdMobInterstitial() { Log("interstitial dealloc"); }

void AdMobInterstitial::create() {
    Log("Create Interstitial");
    if (mInterstitialView) return;
    Log("Creating.....");
    viewDidLoad();
}

void AdMobInterstitial::viewDidLoad() {
    Log("interstitial viewDidLoad");
    buildInterstitial();
}

void AdMobInterstitial::buildInterstitial() {
    Log("buildInterstitial");
    // The network's callbacks reach this controller weakly: a controller
    // that is gone hears nothing.
    std::weak_ptr<AdMobInterstitial> weak = weak_from_this();
    mInterstitialView = network()->createInterstitial([weak](adnet::AdCallback cb, const std::string& detail) {
        if (auto self = weak.lock()) self->onAd(cb, detail);
    });
    state().mIsInterstitialLoaded = false;
    Log("isLoaded set to: NO");
    mInterstitialView->load();
    Log("Creation Completed");
}

void AdMobInterstitial::show() {
    Log("Show Interstitial");
    if (mInterstitialView) mInterstitialView->show();
}

void AdMobInterstitial::remove() {
    Log("remove");
    if (state().mIsInterstitialLoaded) {
        Log("removing");
        clearInterstitial();
    }
}

void AdMobInterstitial::cache() { Log("Cache Interstitial (unsupported in iOS, Please use create)"); }

bool AdMobInterstitial::isInterstitialLoaded() const {
    Log("isInterstitialLoaded");
    return state().mIsInterstitialLoaded;
}

void AdMobInterstitial::clearInterstitial() {
    Log("clearInterstitial");
    // The ad may be the one calling us: it is let go once the loop is back.
    if (auto ad = std::move(mInterstitialView)) {
        rt::Loop::instance().post([ad] {});
    }
    context = nullptr;
    adMobRequest = AdRequest{};
    adMobId.clear();
    // This controller must outlive the call that empties the slot holding it.
    auto keep = shared_from_this();
    clearInterstitialInstance(this);
}

void AdMobInterstitial::didReceiveMemoryWarning() { Log("interstitial didReceiveMemoryWarning"); }

void AdMobInterstitial::viewDidUnload() {
    Log("interstitial viewDidUnload");
    // The notice comes from the app, never from the ad's own callbacks, so
    // the ad can go at once: its pending answer and its view go with it, and
    // nothing of it reaches this controller later.
    mInterstitialView.reset();
    context = nullptr;
    adMobRequest = AdRequest{};
    adMobId.clear();
}

void AdMobInterstitial::queue(const char* code) {
    if (!context || !contextIsLive(context)) return;
    FREDispatchStatusEventAsync(context, reinterpret_cast<const uint8_t*>(code),
                                reinterpret_cast<const uint8_t*>(INTER_ID));
}

void AdMobInterstitial::onAd(adnet::AdCallback callback, const std::string& detail) {
    Log(std::string("Event ") + adnet::callbackName(callback));
    switch (callback) {
        case adnet::AdCallback::Loaded:
            state().mIsInterstitialLoaded = true;
            queue("onInterstitialLoaded");
            break;
        case adnet::AdCallback::FailedToLoad:
            Log("Error Details: " + detail);
            queue("onInterstitialFailedToLoad");
            clearInterstitial();
            break;
        case adnet::AdCallback::Presented:
            queue("onInterstitialAdOpened");
            break;
        case adnet::AdCallback::Dismissed:
            queue("onInterstitialAdClosed");
            clearInterstitial();
            break;
        case adnet::AdCallback::LeftApplication:
            queue("onInterstitialLeftApplication");
            break;
    }
}

}  // namespace marbek::admob
