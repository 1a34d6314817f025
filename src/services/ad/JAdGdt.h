#pragma once
// The "gdt" network's adapter, over the GDT bridge. As with Baidu, the first
// interstitial the network loads in a run is shown at once.
#include <memory>

#include "services/ad/JAbsAdControl.h"

namespace marbek {

class GDTAds;
class GDTEvent;

class JAdGdt : public JAbsAdControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl.ad", JAdGdt)

public:
    void init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view,
              const std::shared_ptr<JControlManager>& t_ctrl) override;
    void showBanner() override;
    void showInterstitial() override;
    void cacheInterstitial() override;
    bool isInterstitialLoaded() override;

private:
    void event_interstitialLoaded(GDTEvent& evt);
    void event_interstitialFailedLoad(GDTEvent& evt);
    void event_interstitialOpened(GDTEvent& evt);
    void event_interstitialClosed(GDTEvent& evt);

    std::shared_ptr<GDTAds> gdtad;
};

}  // namespace marbek
