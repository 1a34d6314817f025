/*
 * Declares an adapter that overrides the base ad control's lifecycle and its show, cache and query
 * calls, keeping one AdMobManager handle.
 */
#pragma once
// The "google" network's adapter, over the game's own ad extension.
#include <memory>

#include "services/ad/JAbsAdControl.h"

namespace marbek {

class AdMobManager;
class AdMobEvent;

class JAdGoogle : public JAbsAdControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl.ad", JAdGoogle)

public:
    void init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view,
              const std::shared_ptr<JControlManager>& t_ctrl) override;
    // Also disposes the manager's native context before the base teardown runs.
    void deleteMe() override;
    void showBanner() override;
    void showInterstitial() override;
    void cacheInterstitial() override;
    bool isInterstitialLoaded() override;

private:
    // These are attached only on a supported platform, after _admob is set, so they use _admob
    // without a null check.
    void event_interstitialLoaded(AdMobEvent& evt);
    void event_interstitialFailedLoad(AdMobEvent& evt);
    void event_interstitialOpened(AdMobEvent& evt);
    void event_interstitialClosed(AdMobEvent& evt);

    std::shared_ptr<AdMobManager> _admob;
};

}  // namespace marbek
