#pragma once
// The native controller of one interstitial load of the own ad extension: it
// loads one full-screen ad of the simulated network, shows it on request, and
// turns the network's answers into status events on its context. A cleared
// controller is not used again.
#include <memory>
#include <string>

#include "native/admob/AdRequest.h"
#include "native/adnet/SimulatedAdNetwork.h"
#include "rt/extension/NativeExtension.h"

namespace marbek::adnet {
class SimulatedInterstitial;
}

namespace marbek::admob {

class AdMobInterstitial : public std::enable_shared_from_this<AdMobInterstitial> {
public:
    static constexpr const char* INTER_ID = "InterstitialAd";

    ~AdMobInterstitial();

    FREContext context = nullptr;
    AdRequest adMobRequest;
    std::string adMobId;

    void create();
    void show();
    void remove();
    void cache();
    bool isInterstitialLoaded() const;
    void clearInterstitial();

    // Notices of the app's views. The view's first load (viewDidLoad, from create) builds
    // and loads the ad. A memory warning frees nothing (the one ad is small
    // and may be on the screen). Unloading the view lets the ad go and
    // forgets the settings, without emptying the extension's slot, so the
    // controller stays current but has nothing left to show. The desktop
    // sends no memory warning and unloads no view; those two are here for a
    // host that does.
    void didReceiveMemoryWarning();
    void viewDidUnload();

    // The simulated ad while this controller holds one (tests).
    std::shared_ptr<adnet::SimulatedInterstitial> ad() const { return mInterstitialView; }

private:
    // Once, from create: what the view's first load does.
    void viewDidLoad();
    void buildInterstitial();
    void onAd(adnet::AdCallback callback, const std::string& detail);
    void queue(const char* code);

    std::shared_ptr<adnet::SimulatedInterstitial> mInterstitialView;
};

}  // namespace marbek::admob
