#include "services/rate/JRateAPPControl.h"

#include "bridges/common/CommonANE.h"
#include "framework/data/JLocalDatas.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JLocalControl.h"
#include "framework/utils/CountTime.h"
#include "rt/system/Date.h"
#include "services/ServiceSettings.h"

namespace marbek {

std::shared_ptr<JRateAPPControl> JControlManager::RateAPPControl() { return getObject<JRateAPPControl>(); }

void JRateAPPControl::initRateAPP() {
    const double now = rt::Date::now();
    const rt::Value record = _crtl->LocalControl()->getData(JLocalDatas::LOCAL_DATA_REATAPP);
    if (!record.isNullish()) {
        _isRate = record.get("rate").toBoolean();
        // A missing or unreadable date is NaN, which counts as due.
        _date = record.get("date").toNumber();
    } else {
        _date = now + ONE_DAY;
        store();
    }
    if (!_isRate && !(now < _date)) CountTime(PROMPT_DELAY, RT_METHOD(JRateAPPControl, showReat));
}

void JRateAPPControl::showReat() {
    CommonANE::getInstance()->alert("", "喜欢我们的游戏吗?快来和其他小伙伴们一起评价评价吧.", "现在就去",
                                    RT_METHOD(JRateAPPControl, onClickAlert), "残忍拒绝");
}

void JRateAPPControl::onClickAlert(int value) {
    if (value != 0) {
        _date = rt::Date::now() + ONE_DAY;
    } else {
        _isRate = true;
        // The game's own built-in review link, opened by the bridge as a store
        // link (links from remote lists never go that way).
        CommonANE::rateAPP(ServiceSettings::APPSTORE_ID, ServiceSettings::RATE_STORE);
    }
    store();
}

void JRateAPPControl::store() {
    auto record = rt::Object::make({{"rate", _isRate}, {"date", _date}});
    _crtl->LocalControl()->pushData(JLocalDatas::LOCAL_DATA_REATAPP, rt::Value(record));
}

}  // namespace marbek
