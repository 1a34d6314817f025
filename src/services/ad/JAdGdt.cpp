/*
 * Adapts the GDT bridge to the JAbsAdControl interface. init hands the bridge the app, banner and
 * interstitial keys from JADDatas and subscribes four interstitial events, and each event handler
 * ends in one of the base class's report calls. The show, cache and query methods only forward to
 * the bridge, so init must run before them. Until it runs, gdtad is null and those methods do
 * nothing or answer false.
 */
#include "services/ad/JAdGdt.h"

#include "bridges/gdt/GDTAds.h"
#include "bridges/gdt/GDTEvent.h"
#include "bridges/gdt/GDTPosition.h"
#include "framework/system/JConfig.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JEvent.h"
#include "services/ad/JADDatas.h"
#include "services/ad/JAdControl.h"

namespace marbek {

void JAdGdt::init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view,
                  const std::shared_ptr<JControlManager>& t_ctrl) {
    JAbsAdControl::init(t_data, t_view, t_ctrl);
    // gdtad is set before the device check, so on a refused device it is still non-null and later
    // calls still reach the bridge.
    gdtad = GDTAds::getInstance();
    if (!gdtad->supportDevice()) {
        myTrace("广点通初始化失败");
        return;
    }
    gdtad->setKeys(JADDatas::getAppId(JADDatas::AD_CENTER_GDT), JADDatas::getBannerKey(JADDatas::AD_CENTER_GDT),
                   JADDatas::getInterstitialKey(JADDatas::AD_CENTER_GDT));
    gdtad->addEventListener(GDTEvent::onInterstitialReceive, RT_METHOD(JAdGdt, event_interstitialLoaded));
    gdtad->addEventListener(GDTEvent::onInterstitialFailedReceive, RT_METHOD(JAdGdt, event_interstitialFailedLoad));
    gdtad->addEventListener(GDTEvent::onInterstitialPresent, RT_METHOD(JAdGdt, event_interstitialOpened));
    gdtad->addEventListener(GDTEvent::onInterstitialDismiss, RT_METHOD(JAdGdt, event_interstitialClosed));
    myTrace("APP_ID", JADDatas::maskKey(JADDatas::getAppId(JADDatas::AD_CENTER_GDT)));
    myTrace("横幅_ID", JADDatas::maskKey(JADDatas::getBannerKey(JADDatas::AD_CENTER_GDT)));
    myTrace("插屏_ID", JADDatas::maskKey(JADDatas::getInterstitialKey(JADDatas::AD_CENTER_GDT)));
}

bool JAdGdt::isInterstitialLoaded() { return gdtad && gdtad->isInterstitialReady(); }

void JAdGdt::cacheInterstitial() {
    myTrace("缓存插屏广告");
    if (gdtad) gdtad->cacheInterstitial();
}

void JAdGdt::showInterstitial() {
    if (!gdtad) return;
    // When nothing is ready, a show request only starts a load, and the show itself then rests on
    // the loaded event's report.
    if (gdtad->isInterstitialReady()) {
        myTrace("缓存已加载");
        gdtad->showInterstitial();
    } else {
        myTrace("缓存未加载");
        gdtad->cacheInterstitial();
    }
}

void JAdGdt::showBanner() {
    myTrace("showBanner");
    if (!gdtad) return;
    // A stage taller than 750 takes the wide size: a height of 800 gives BANNER_728x90, and 750
    // gives BANNER.
    const auto size = JConfig::STAGE_HEIGTH > 750 ? GDTAds::BANNER_728x90 : GDTAds::BANNER;
    // A position name that GDTPosition does not know falls back to 0.
    gdtad->showBanner(size, GDTPosition::byName(JADDatas::getBannerPosition(JADDatas::AD_CENTER_GDT)).value_or(0));
}

void JAdGdt::event_interstitialLoaded(GDTEvent&) {
    myTrace("插屏广告缓存完毕");
    reportLoadedShowingTheFirst();
}

void JAdGdt::event_interstitialFailedLoad(GDTEvent& evt) {
    myTrace("插屏广告缓存失败", evt.data.toString());
    reportFailed();
}

void JAdGdt::event_interstitialOpened(GDTEvent&) {
    myTrace("插屏广告打开");
    reportOpened();
}

void JAdGdt::event_interstitialClosed(GDTEvent&) {
    myTrace("插屏广告关闭");
    reportClosed();
}

}  // namespace marbek
