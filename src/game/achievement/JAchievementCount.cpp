/*
 * Achievement for owning a number of items: the threshold comes from the record's clothingNum, and
 * both the test and the progress pair compare it with the bag's clothinhTotal.
 */
#include "game/achievement/JAchievementCount.h"

#include "framework/system/JControlManager.h"
#include "game/item/JBagControl.h"

namespace marbek {

std::shared_ptr<rt::Object> JAchievementCount::initAchievement(const std::shared_ptr<rt::Object>& t_obj,
                                                                bool t_isMoney) {
    _clothingCount = rt::Value(t_obj)["clothingNum"].toInt32();
    return JAbsAchievement::initAchievement(t_obj, t_isMoney);
}

// A threshold of 0 or less is met at once.
bool JAchievementCount::verifyAchievement() { return _crtl->BagControl()->clothinhTotal() >= _clothingCount; }

std::shared_ptr<rt::Array> JAchievementCount::progress() {
    return rt::Array::make({_crtl->BagControl()->clothinhTotal(), _clothingCount});
}

}  // namespace marbek
