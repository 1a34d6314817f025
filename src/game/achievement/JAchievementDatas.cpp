/*
 * A static table of achievement records keyed by id, built on demand: every lookup calls initData
 * first. clear runs on a fresh start and empties the table and zeroes the count together.
 */
#include "game/achievement/JAchievementDatas.h"

#include "framework/data/DataFileFields.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/RecordTable.h"
#include "rt/system/ResetStatic.h"
#include <vector>

namespace marbek {

int JAchievementDatas::ACHIEVEMENT_MAX_NUM = 0;
KeyedTable<> JAchievementDatas::_datas;

namespace {

// The table is built from the data texts, which a fresh start forgets; it forgets the table with them.
const rt::ResetStatic resetsTable{&JAchievementDatas::clear};

}  // namespace

void JAchievementDatas::initData() {
    using R = RecordTable;
    static const std::vector<R::Field> fields = {
        R::integer("id"),        R::text("name"),  R::integer("type"), R::text("clothesId"), R::integer("taskNum"),
        R::integer("clothingNum"), R::integer("money"), R::text("item"),  R::text("describe")};
    // After the first build this check returns at once, so the initData call in each lookup costs
    // little.
    if (_datas.built()) return;
    // The count starts at 0, from its initial value or from clear, so adding the number of parsed
    // records sets it.
    ACHIEVEMENT_MAX_NUM +=
        _datas.build([] { return RecordsById::of(R::read(JEmbedClassPbjData::TYPE_ACHIEVEMENT, fields)); }).records;
}

std::shared_ptr<rt::Object> JAchievementDatas::getAchievementById(int t_id) {
    initData();
    return _datas.rows().find(t_id);
}

void JAchievementDatas::clear() {
    _datas.clear();
    ACHIEVEMENT_MAX_NUM = 0;
}

}  // namespace marbek
