/*
 * Keeps the daily login record and pays the login bonus. initLogin reads the stored record and
 * decides by calendar date whether this start opens a new day. It then updates loginSequence and
 * loginCount, arms a timer for showLoginView on a new day, and writes the record back with this
 * start's moment. showLoginView later pays LOGINCOINS into the bag and raises UI_UPDATE. The
 * static date tests compare only the local year, month and day.
 */
#include "game/login/JLoginControl.h"

#include "bridges/common/CommonANE.h"
#include "framework/utils/CountTime.h"
#include "framework/system/JConfig.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JEvent.h"
#include "framework/data/JGameConfig.h"
#include "framework/data/JLanguageDatas.h"
#include "framework/system/JLocalControl.h"
#include "framework/data/JLocalDatas.h"
#include "game/item/JBagControl.h"
#include "rt/core/Trace.h"

namespace marbek {

std::shared_ptr<JLoginControl> JControlManager::LoginControl() { return getObject<JLoginControl>(); }

int JLoginControl::money() const { return JGameConfig::LOGINCOINS(); }

bool JLoginControl::sameDay(const rt::Date& a, const rt::Date& b) {
    return a.fullYear() == b.fullYear() && a.month() == b.month() && a.date() == b.date();
}

bool JLoginControl::dayBefore(const rt::Date& earlier, const rt::Date& later) {
    // The day before by the calendar (month and year ends carry over), not
    // 24 hours earlier, so a day of 23 or 25 hours changes nothing.
    const rt::Date previous(later.fullYear(), later.month(), later.date() - 1);
    return sameDay(earlier, previous);
}

void JLoginControl::initLogin() {
    // The full edition neither reads nor writes the record, so both counters stay at 0.
    if (JGameConfig::FULLEDITION()) return;
    const rt::Value obj = _crtl->LocalControl()->getData(JLocalDatas::LOCAL_DATA_LOGIN);
    _loginDate = rt::Date::make();
    if (!obj.isNullish()) {
        _loginCount = obj.get("loginCount").toInt32();
        _loginSequence = obj.get("loginSequence").toInt32();
        auto last = obj.get("date").as<rt::Date>();
        if (!last || !last->isValid()) {
            // The counters stay; without a date the last start counts as long ago.
            rt::logError("The login record has no readable date; this start counts as a new day");
            last = nullptr;
        }
        // Example: recorded start on day 10 and now day 11 raises both the sequence and the count
        // by one. Now day 13 instead raises the sequence and sets the count to 0. Now day 10 again
        // changes no counter.
        if (!last || !sameDay(*last, *_loginDate)) {
            ++_loginSequence;
            scheduleBonus();
            if (last && dayBefore(*last, *_loginDate)) ++_loginCount;
            else _loginCount = 0;
        }
    } else {
        // A first start counts as day one of both counters and also gets the bonus.
        _loginCount = 1;
        _loginSequence = 1;
        scheduleBonus();
    }
    // Written on every start past the full-edition check, same day included, so the stored date is
    // this start's moment.
    store();
}

void JLoginControl::scheduleBonus() { CountTime(BONUS_DELAY_MS, RT_METHOD(JLoginControl, showLoginView)); }

void JLoginControl::store() {
    auto record = rt::Object::make(
        {{"date", rt::Value(_loginDate)}, {"loginCount", _loginCount}, {"loginSequence", _loginSequence}});
    _crtl->LocalControl()->pushData(JLocalDatas::LOCAL_DATA_LOGIN, rt::Value(record));
}

void JLoginControl::showLoginView() {
    // On other platforms the timer still fires, but nothing is paid or shown.
    if (JConfig::MANUFACTURER != JConfig::MANUFACTURER_IOS) return;
    const int coins = JGameConfig::LOGINCOINS();
    auto msg = JLanguageDatas::getMessage(JLanguageDatas::MESSAGE_1, rt::Array::make({rt::Value(coins)}));
    CommonANE::getInstance()->alert(msg->getIndex(0), msg->getIndex(1), msg->getIndex(2), nullptr, nullptr);
    _crtl->BagControl()->addMoney(coins);
    // Listeners refresh after addMoney has changed the coins.
    dispatcherJEvent(JEvent::UI_UPDATE);
}

}  // namespace marbek
