#include "game/achievement/JAchievementDatas.h"

#include "framework/data/DataFileFields.h"
#include "framework/data/JEmbedClassPbjData.h"

namespace marbek {

void JAchievementDatas::initData() {
    using F = DataFileFields;
    if (_datas) return;
    _datas.emplace();
    const auto root = JEmbedClassPbjData::getEmbedData(JEmbedClassPbjData::TYPE_ACHIEVEMENT);
    const size_t n = F::recordCount(root);
    for (size_t i = 0; i < n; ++i) {
        const auto r = F::record(root, i);
        if (!r) continue;
        const int id = F::integer(r, "id");
        (*_datas)[id] = rt::Object::make({{"id", id},
                                          {"name", F::text(r, "name")},
                                          {"type", F::integer(r, "type")},
                                          {"clothesId", F::text(r, "clothesId")},
                                          {"taskNum", F::integer(r, "taskNum")},
                                          {"clothingNum", F::integer(r, "clothingNum")},
                                          {"money", F::integer(r, "money")},
                                          {"item", F::text(r, "item")},
                                          {"describe", F::text(r, "describe")}});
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
