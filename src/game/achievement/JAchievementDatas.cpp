#include "game/achievement/JAchievementDatas.h"

#include "framework/data/DataFileFields.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/RecordTable.h"
#include "rt/system/Loop.h"
#include <vector>

namespace marbek {

void JAchievementDatas::initData() {
    using R = RecordTable;
    static const std::vector<R::Field> fields = {
        R::integer("id"),        R::text("name"),  R::integer("type"), R::text("clothesId"), R::integer("taskNum"),
        R::integer("clothingNum"), R::integer("money"), R::text("item"),  R::text("describe")};
    // The table is built from the framework's data texts, which a fresh start
    // forgets; it forgets the table with them.
    static const bool resets = (rt::Loop::instance().addResetHandler(&JAchievementDatas::clear), true);
    (void)resets;
    if (_datas) return;
    _datas.emplace();
    for (const auto& rec : R::read(JEmbedClassPbjData::TYPE_ACHIEVEMENT, fields)) {
        (*_datas)[rec->get("id").toInt32()] = rec;
        ++ACHIEVEMENT_MAX_NUM;
    }
}

std::shared_ptr<rt::Object> JAchievementDatas::getAchievementById(int t_id) {
    initData();
    auto it = _datas->find(t_id);
    return it == _datas->end() ? nullptr : it->second;
}

void JAchievementDatas::clear() {
    _datas.reset();
    ACHIEVEMENT_MAX_NUM = 0;
}

}  // namespace marbek
