/*
 * Connects the Baidu bridge to the common adapter interface: it subscribes to the bridge's banner
 * and interstitial events, hands the bridge the configured keys, and turns the interstitial events
 * into the base class's reports. Banner events are only traced. A show request without a ready
 * interstitial starts a load instead, and the arrival of that load shows it only when it is the
 * first of the run.
 */
#include "services/ad/JAdBaidu.h"

#include "bridges/baidu/BaiDu.h"
#include "bridges/baidu/BaiDuAdEvent.h"
#include "bridges/baidu/RelationPosition.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JEvent.h"
#include "services/ad/JADDatas.h"
#include "services/ad/JAdControl.h"

namespace marbek {

void JAdBaidu::subscribe(bool on) {
    using E = BaiDuAdEvent;
    // One table serves both directions, so removal passes exactly the handlers that were added.
    const std::pair<const char*, rt::FunctionPtr> handlers[] = {
        {E::onBannerDismiss, RT_METHOD(JAdBaidu, onBannerDismiss)},
        {E::onBannerFailedReceive, RT_METHOD(JAdBaidu, onBannerFailedReceive)},
        {E::onBannerLeaveApplication, RT_METHOD(JAdBaidu, onBannerLeaveApplication)},
        {E::onBannerPresent, RT_METHOD(JAdBaidu, onBannerPresent)},
        {E::onBannerReceive, RT_METHOD(JAdBaidu, onBannerReceive)},
        {E::onInterstitialDismiss, RT_METHOD(JAdBaidu, onInterstitialDismiss)},
        {E::onInterstitialFailedReceive, RT_METHOD(JAdBaidu, onInterstitialFailedReceive)},
        {E::onInterstitialLeaveApplication, RT_METHOD(JAdBaidu, onInterstitialLeaveApplication)},
        {E::onInterstitialPresent, RT_METHOD(JAdBaidu, onInterstitialPresent)},
        {E::onInterstitialReceive, RT_METHOD(JAdBaidu, onInterstitialReceive)},
    };
    for (const auto& [type, fn] : handlers) {
        if (on) _manager->addEventListener(type, fn);
        else _manager->removeEventListener(type, fn);
    }
}

void JAdBaidu::init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view,
                    const std::shared_ptr<JControlManager>& t_ctrl) {
    JAbsAdControl::init(t_data, t_view, t_ctrl);
    _manager = BaiDu::getInstance();
    // Subscribes whether or not the device is supported; only the keys depend on that.
    subscribe(true);
    if (_manager->supportDevice()) {
        _manager->setKeys(JADDatas::getBannerKey(JADDatas::AD_CENTER_BAIDU),
                          JADDatas::getInterstitialKey(JADDatas::AD_CENTER_BAIDU));
        myTrace("百度广告已激活");
    } else {
        myTrace("百度广告未激活");
    }
}

void JAdBaidu::deleteMe() {
    // Skipped when init never ran, as there is then no bridge to remove the handlers from.
    if (_manager) subscribe(false);
    _manager = nullptr;
    JAbsAdControl::deleteMe();
}

bool JAdBaidu::isInterstitialLoaded() { return _manager && _manager->isInterstitialReady(); }

void JAdBaidu::cacheInterstitial() {
    myTrace("缓存插屏广告");
    if (_manager) _manager->cacheInterstitial(0);
}

void JAdBaidu::showInterstitial() {
    if (!_manager) return;
    if (_manager->isInterstitialReady()) {
        _manager->showInterstitial();
        dispatcherJEvent(JEvent::AD_SHOW_INTERSTITIAL);
        myTrace("有缓存直接显示广告");
    } else {
        // Nothing is shown now; when the load arrives, onInterstitialReceive shows it only if it
        // is the run's first, and otherwise just announces it.
        _manager->cacheInterstitial(0);
        myTrace("没有缓存加载广告");
    }
}

void JAdBaidu::showBanner() {
    myTrace("百度横幅广告");
    if (!_manager || !_manager->supportDevice()) return;
    // A size name the bridge does not know falls back to its standard banner
    // rather than asking the network for no size at all.
    auto size = BaiDu::sizeByName(JADDatas::getBannerSize(JADDatas::AD_CENTER_BAIDU));
    // The standard banner stands in for a size name the bridge does not know.
    if (!size) size = BaiDu::BANNER;
    // A position name the bridge does not know gives position 0.
    const int position = RelationPosition::byName(JADDatas::getBannerPosition(JADDatas::AD_CENTER_BAIDU)).value_or(0);
    _manager->showBanner(size, position);
}

void JAdBaidu::onBannerDismiss(BaiDuAdEvent& t_evt) { myTrace(t_evt.type()); }
void JAdBaidu::onBannerFailedReceive(BaiDuAdEvent& t_evt) { myTrace(t_evt.type()); }
void JAdBaidu::onBannerLeaveApplication(BaiDuAdEvent& t_evt) { myTrace(t_evt.type()); }
void JAdBaidu::onBannerPresent(BaiDuAdEvent& t_evt) { myTrace(t_evt.type()); }
void JAdBaidu::onBannerReceive(BaiDuAdEvent& t_evt) { myTrace(t_evt.type()); }
void JAdBaidu::onInterstitialLeaveApplication(BaiDuAdEvent& t_evt) { myTrace(t_evt.type()); }

void JAdBaidu::onInterstitialDismiss(BaiDuAdEvent& t_evt) {
    myTrace(t_evt.type());
    // Reporting the close also starts loading the next interstitial.
    reportClosed();
}

void JAdBaidu::onInterstitialFailedReceive(BaiDuAdEvent& t_evt) {
    myTrace(t_evt.type());
    // This disables the adapter for the rest of the run and hands loads to the complement.
    reportFailed();
}

void JAdBaidu::onInterstitialPresent(BaiDuAdEvent& t_evt) {
    myTrace(t_evt.type());
    reportOpened();
}

void JAdBaidu::onInterstitialReceive(BaiDuAdEvent&) {
    myTrace("插屏广告缓存完毕");
    // Reports the load, and shows this interstitial when it is the first of the run.
    reportLoadedShowingTheFirst();
}

}  // namespace marbek
