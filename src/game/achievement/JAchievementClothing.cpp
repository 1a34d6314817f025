/*
 * Achievement for owning every listed item: on init the record's clothesId text is split into an
 * id list, and both the completion test and the progress count look each id up in the bag.
 */
#include "game/achievement/JAchievementClothing.h"

#include "framework/data/DataFileFields.h"
#include "framework/system/JControlManager.h"
#include "game/item/JBagControl.h"

namespace marbek {

std::shared_ptr<rt::Object> JAchievementClothing::initAchievement(const std::shared_ptr<rt::Object>& t_obj,
                                                                   bool t_isMoney) {
    _clothingId = rt::Array::make();
    for (const std::string& id : DataFileFields::split(rt::Value(t_obj)["clothesId"].toString()))
        _clothingId->push(id);
    return JAbsAchievement::initAchievement(t_obj, t_isMoney);
}

bool JAchievementClothing::verifyAchievement() {
    // The ids are kept as texts and turned into integers at each lookup; the test stops at the
    // first id the bag does not hold.
    const auto bag = _crtl->BagControl();
    for (size_t i = 0; i < _clothingId->length(); ++i)
        if (!bag->getClothing(_clothingId->getIndex(i).toInt32())) return false;
    return true;
}

std::shared_ptr<rt::Array> JAchievementClothing::progress() {
    const auto bag = _crtl->BagControl();
    int owned = 0;
    for (size_t i = 0; i < _clothingId->length(); ++i)
        if (bag->getClothing(_clothingId->getIndex(i).toInt32())) ++owned;
    return rt::Array::make({owned, static_cast<int>(_clothingId->length())});
}

}  // namespace marbek
