#pragma once
// Base of the three ad-network adapters: one interface over every network.
// A network that fails to load an interstitial disables its adapter for the
// rest of the run; the controller then sends that centre's requests to the
// complement network.
#include "framework/system/JAbsControl.h"

namespace marbek {

class JAbsAdControl : public JAbsControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl.ad", JAbsAdControl)

public:
    // The four operations every adapter gives its own network's answer to.
    virtual void showBanner() = 0;
    virtual void showInterstitial() = 0;
    virtual void cacheInterstitial() = 0;
    virtual bool isInterstitialLoaded() = 0;

    bool disablement() const { return _disablement; }
    void indecencyMode(bool value) { _indecencyMode = value; }
    bool indecencyMode() const { return _indecencyMode; }

protected:
    // How every adapter reports its network's interstitial: the game hears it
    // on the bus (AD_INTERSTITIAL_LOADED, _FAILEDLOAD, _OPENED, _CLOSED) and
    // the ad controller learns which network answered. A failure disables
    // the adapter; a close asks for the next interstitial at once.
    void reportLoaded(bool announce = true);
    // For the networks whose first interstitial of a run is shown at once,
    // whoever asked for it: reports the load, and shows that first one.
    void reportLoadedShowingTheFirst();
    void reportFailed();
    void reportOpened();
    void reportClosed();

    bool _disablement = false;
    bool _indecencyMode = false;
    bool _firstShown = false;
};

}  // namespace marbek
