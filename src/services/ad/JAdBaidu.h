#pragma once
// The "baidu" network's adapter, over the Baidu bridge. The first interstitial
// the network loads in a run is shown at once, whoever asked for it; later
// loads are only announced.
#include <memory>

#include "services/ad/JAbsAdControl.h"

namespace marbek {

class BaiDu;
class BaiDuAdEvent;

class JAdBaidu : public JAbsAdControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl.ad", JAdBaidu)

public:
    void init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view,
              const std::shared_ptr<JControlManager>& t_ctrl) override;
    void deleteMe() override;
    void showBanner() override;
    void showInterstitial() override;
    void cacheInterstitial() override;
    bool isInterstitialLoaded() override;

private:
    void onBannerDismiss(BaiDuAdEvent& t_evt);
    void onBannerFailedReceive(BaiDuAdEvent& t_evt);
    void onBannerLeaveApplication(BaiDuAdEvent& t_evt);
    void onBannerPresent(BaiDuAdEvent& t_evt);
    void onBannerReceive(BaiDuAdEvent& t_evt);
    void onInterstitialDismiss(BaiDuAdEvent& t_evt);
    void onInterstitialFailedReceive(BaiDuAdEvent& t_evt);
    void onInterstitialLeaveApplication(BaiDuAdEvent& t_evt);
    void onInterstitialPresent(BaiDuAdEvent& t_evt);
    void onInterstitialReceive(BaiDuAdEvent& t_evt);
    void subscribe(bool on);

    std::shared_ptr<BaiDu> _manager;
};

}  // namespace marbek
