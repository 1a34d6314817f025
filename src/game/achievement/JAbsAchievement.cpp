/*
 * Base of the achievement kinds: initAchievement copies the record fields every kind shares, and
 * isComplete remembers the first passing result of the verifyAchievement a subclass overrides.
 */
#include "game/achievement/JAbsAchievement.h"

namespace marbek {

std::shared_ptr<rt::Object> JAbsAchievement::initAchievement(const std::shared_ptr<rt::Object>& t_obj,
                                                              bool t_isMoney) {
    const rt::Value r(t_obj);
    _id = r["id"].toInt32();
    _type = r["type"].toInt32();
    _name = r["name"].toString();
    _describe = r["describe"].toString();
    _money = r["money"].toInt32();
    _items = r["item"].toString();
    _isMoney = t_isMoney;
    return t_obj;
}

bool JAbsAchievement::isComplete() {
    // Once the result is true the test is never run again.
    if (!_isComplete) _isComplete = verifyAchievement();
    return _isComplete;
}

std::shared_ptr<rt::Array> JAbsAchievement::progress() { return nullptr; }

// An achievement of the base kind can never complete.
bool JAbsAchievement::verifyAchievement() { return false; }

}  // namespace marbek
