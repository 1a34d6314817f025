/*
 * Adapts AdMobManager to the JAbsAdControl interface. init configures the manager and, only on a
 * supported platform, listens on its dispatcher for four interstitial events, each ending in a
 * base-class report call. The show and cache methods work within the manager's one-interstitial
 * rule: an interstitial must be created before it can load. The close and failure handlers remove
 * it, so a new one can be created.
 */
#include "services/ad/JAdGoogle.h"

#include "framework/system/JConfig.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JEvent.h"
#include "services/ad/JADDatas.h"
#include "services/ad/JAdControl.h"
#include "services/admob/AdMobEvent.h"
#include "services/admob/AdMobManager.h"
#include "services/admob/AdMobPosition.h"
#include "services/admob/AdMobSize.h"

namespace marbek {

void JAdGoogle::init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view,
                     const std::shared_ptr<JControlManager>& t_ctrl) {
    JAbsAdControl::init(t_data, t_view, t_ctrl);
    // mEventCall is a static of AdMobManager, so this no-op replaces the hook for the whole
    // program.
    AdMobManager::mEventCall = rt::fn([](const rt::Value&) {});  // the adapter's trace hook: silent
    _admob = AdMobManager::manager();
    // These setters run before the support check; on an unsupported platform operationMode only
    // logs and keeps its previous value.
    _admob->operationMode(AdMobManager::PROD_MODE);
    _admob->interstitialAdMobId(JADDatas::getInterstitialKey(JADDatas::AD_CENTER_GOOGLE));
    _admob->bannersAdMobId(JADDatas::getBannerKey(JADDatas::AD_CENTER_GOOGLE));
    if (!_admob->isSupported()) {
        myTrace("not supportDevice");
        return;
    }
    myTrace("开启google广告:", JADDatas::maskKey(JADDatas::getInterstitialKey(JADDatas::AD_CENTER_GOOGLE)),
            JADDatas::maskKey(JADDatas::getBannerKey(JADDatas::AD_CENTER_GOOGLE)));
    auto d = _admob->dispatcher();
    d->addEventListener(AdMobEvent::INTERSTITIAL_LOADED, RT_METHOD(JAdGoogle, event_interstitialLoaded));
    d->addEventListener(AdMobEvent::INTERSTITIAL_FAILED_TO_LOAD, RT_METHOD(JAdGoogle, event_interstitialFailedLoad));
    d->addEventListener(AdMobEvent::INTERSTITIAL_AD_OPENED, RT_METHOD(JAdGoogle, event_interstitialOpened));
    d->addEventListener(AdMobEvent::INTERSTITIAL_AD_CLOSED, RT_METHOD(JAdGoogle, event_interstitialClosed));
}

void JAdGoogle::deleteMe() {
    if (_admob) _admob->dispose();
    JAbsAdControl::deleteMe();
}

bool JAdGoogle::isInterstitialLoaded() { return _admob && _admob->isInterstitialLoaded(); }

void JAdGoogle::cacheInterstitial() {
    myTrace("google缓存插屏广告");
    if (_admob) _admob->cacheInterstitial(std::nullopt);
}

void JAdGoogle::showInterstitial() {
    myTrace("显示插屏广告");
    if (!_admob) return;
    // When none exists and an id is set, this creates one with autoShow on, so the manager's own
    // status handler shows it once it loads. When one exists, the manager only logs a refusal.
    _admob->createInterstitial(std::nullopt, true);
    if (_admob->isInterstitialLoaded()) {
        myTrace("缓存已加载");
        _admob->showInterstitial();
    } else {
        myTrace("缓存未加载");
        _admob->createInterstitial(std::nullopt, true);
    }
}

void JAdGoogle::showBanner() {
    myTrace("showBanner");
    if (!_admob) return;
    // A stage taller than 750 takes LEADERBOARD, otherwise BANNER. Each call records another
    // banner under a generated id with the common ad unit id.
    const int size = JConfig::STAGE_HEIGTH > 750 ? AdMobSize::LEADERBOARD : AdMobSize::BANNER;
    _admob->createBanner(size, AdMobPosition::BOTTOM_CENTER, std::nullopt, std::nullopt, false);
}

void JAdGoogle::event_interstitialLoaded(AdMobEvent&) {
    myTrace("插屏广告缓存完毕");
    // Passes the negation of the base class's _indecencyMode flag.
    reportLoaded(!_indecencyMode);
}

void JAdGoogle::event_interstitialFailedLoad(AdMobEvent&) {
    myTrace("插屏广告缓存失败");
    // The native side has already let go of the failed interstitial; the
    // script side must forget it too, or every later create is refused and
    // this network (and a complement pointing at it) stays dead.
    _admob->removeInterstitial();
    reportFailed();
}

void JAdGoogle::event_interstitialOpened(AdMobEvent&) {
    myTrace("插屏广告打开");
    reportOpened();
}

void JAdGoogle::event_interstitialClosed(AdMobEvent&) {
    myTrace("插屏广告关闭");
    // Forgetting the closed interstitial lets the next createInterstitial or cacheInterstitial
    // make a fresh one.
    _admob->removeInterstitial();
    reportClosed();
}

}  // namespace marbek
