#include "game/coins/JFreeCoinsControl.h"

#include <cmath>

#include "bridges/common/CommonANE.h"
#include "framework/utils/CountTime.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JEvent.h"
#include "framework/data/JGameConfig.h"
#include "framework/data/JLanguageDatas.h"
#include "framework/system/JLocalControl.h"
#include "framework/data/JLocalDatas.h"
#include "game/item/JBagControl.h"
#include "rt/core/Trace.h"
#include "rt/system/Date.h"
#include "services/ad/JADDatas.h"
#include "services/ad/JAdControl.h"
#include "services/notification/JNotificationControl.h"

namespace marbek {

namespace {

constexpr double ONE_DAY_MS = 86400000;

}  // namespace

std::shared_ptr<JFreeCoinsControl> JControlManager::FreeCoinsControl() { return getObject<JFreeCoinsControl>(); }

double JFreeCoinsControl::waitAfterStep(int t_index) {
    if (t_index < 1) return FIRST_WAIT_MS;
    return std::pow(2.0, t_index) * 60 * 1000;
}

void JFreeCoinsControl::initFreeCoins() {
    const double now = rt::Date::now();
    const rt::Value saved = _crtl->LocalControl()->getData(JLocalDatas::LOCAL_DATA_FREECOINS);
    if (saved.isNullish() || !restoreSchedule(saved, now)) {
        _timeFreeCoinsIndex = FIRST_STEP;
        _timeFreeCoins = now + FIRST_WAIT_MS;
    }
    event_active();
    addJEventListener(JEvent::SYSTEM_ACTIVE, RT_METHOD(JFreeCoinsControl, event_active));
    addJEventListener(JEvent::SYSTEM_DEACTIVE, RT_METHOD(JFreeCoinsControl, event_deactive));
}

bool JFreeCoinsControl::restoreSchedule(const rt::Value& saved, double now) {
    auto record = saved.asArray();
    if (!record || record->length() < 3) {
        rt::logError("The free-coins record is not a list of three values; the schedule starts afresh");
        return false;
    }
    const double due = record->getIndex(0).toNumber();
    const double step = record->getIndex(1).toNumber();
    const double day = record->getIndex(2).toNumber();
    // A due time further ahead than the longest wait cannot come from a
    // claim; honouring it would hold the coins back for good.
    const bool sound = std::isfinite(due) && due <= now + waitAfterStep(LAST_STEP) && step >= FIRST_STEP &&
                       step <= LAST_STEP && step == std::trunc(step) && day >= 0 && day <= 6 && day == std::trunc(day);
    if (!sound) {
        rt::logError("The free-coins record holds values no claim can leave (due " + rt::numberToString(due) +
                     ", step " + rt::numberToString(step) + ", day " + rt::numberToString(day) +
                     "); the schedule starts afresh");
        return false;
    }
    // The record keeps only the day of the week it was stored on. Every wait
    // is shorter than a day, so a due time more than a day ago was stored on
    // this weekday of an earlier week: that is another day too.
    if (rt::Date(now).day() != day || due < now - ONE_DAY_MS) return false;
    _timeFreeCoins = due;
    _timeFreeCoinsIndex = static_cast<int>(step);
    return true;
}

void JFreeCoinsControl::store() {
    auto record = rt::Array::make({rt::Value(_timeFreeCoins), rt::Value(_timeFreeCoinsIndex),
                                   rt::Value(static_cast<int>(rt::Date().day()))});
    _crtl->LocalControl()->pushData(JLocalDatas::LOCAL_DATA_FREECOINS, rt::Value(record));
}

void JFreeCoinsControl::addEvent() {
    if (!JGameConfig::FULLEDITION()) cacheInterstitial();
}

void JFreeCoinsControl::cacheInterstitial(const rt::Value&) {
    myTrace("开始缓存广告");
    CountTime(AD_OFFER_DELAY_MS, RT_METHOD(JFreeCoinsControl, event_adLoadedReady));
}

void JFreeCoinsControl::event_adLoadedReady(const rt::Value&) {
    myTrace("广告已缓存好");
    _adFreeCoins = true;
    dispatcherJEvent(JEvent::UI_UPDATE);
}

double JFreeCoinsControl::timeFreeCoinsTime() const { return _timeFreeCoins - rt::Date::now(); }

bool JFreeCoinsControl::isTimeFreeCoins() const { return _timeFreeCoins < rt::Date::now(); }

void JFreeCoinsControl::alert(const char* t_message, int t_coins) {
    auto msg = JLanguageDatas::getMessage(t_message, rt::Array::make({rt::Value(t_coins)}));
    CommonANE::getInstance()->alert(msg->getIndex(0), msg->getIndex(1), msg->getIndex(2), nullptr, nullptr);
}

void JFreeCoinsControl::requestAd() {
    if (!JADDatas::REVIEWMODE()) _crtl->AdControl()->normalAd(JADDatas::AD_CENTER());
}

void JFreeCoinsControl::getTimeFreeCoins() {
    if (JGameConfig::FULLEDITION()) return;
    // The button is lit only while the coins are due, but a tap may still
    // arrive after the state has moved on: it must not pay twice.
    if (!isTimeFreeCoins()) return;
    if (_timeFreeCoinsIndex < LAST_STEP) ++_timeFreeCoinsIndex;
    _timeFreeCoins = rt::Date::now() + waitAfterStep(_timeFreeCoinsIndex);
    store();
    const int coins = JGameConfig::FREECOINS();
    alert(JLanguageDatas::MESSAGE_2, coins);
    _crtl->BagControl()->addMoney(coins);
    dispatcherJEvent(JEvent::UI_UPDATE);
    requestAd();
}

void JFreeCoinsControl::getAdFreeCoins() {
    // Paid once per offer: the offer is withdrawn by the payment.
    if (!_adFreeCoins) return;
    myTrace("领取广告免费金币");
    addJEventListener(JEvent::AD_INTERSTITIAL_CLOSED, RT_METHOD(JFreeCoinsControl, event_adClosed));
    requestAd();
    // Paid at once, whether an ad shows or not.
    event_adClosed(rt::Value::null());
    cacheInterstitial();
}

void JFreeCoinsControl::event_adClosed(const rt::Value&) {
    // Gone before anything else, so that the ad's own close cannot pay again.
    removeJEventListener(JEvent::AD_INTERSTITIAL_CLOSED, RT_METHOD(JFreeCoinsControl, event_adClosed));
    if (JGameConfig::FULLEDITION()) return;
    myTrace("广告已经看完了");
    const int coins = JGameConfig::ADCOINS();
    alert(JLanguageDatas::MESSAGE_3, coins);
    _adFreeCoins = false;
    _crtl->BagControl()->addMoney(coins);
    dispatcherJEvent(JEvent::UI_UPDATE);
    CountTime(AD_RECACHE_DELAY_MS, RT_METHOD(JFreeCoinsControl, cacheInterstitial));
}

void JFreeCoinsControl::event_active(const rt::Value&) { _crtl->NotificationControl()->cancelLocalNotification(); }

void JFreeCoinsControl::event_deactive(const rt::Value&) {
    if (!(_timeFreeCoins > rt::Date::now())) return;
    const rt::Value message = JLanguageDatas::getLanguage(JLanguageDatas::NOTIFICATION_2);
    _crtl->NotificationControl()->sendLocalNotification(message.isNullish() ? std::string() : message.toString(),
                                                        static_cast<int64_t>(_timeFreeCoins / 1000), "");
}

}  // namespace marbek
