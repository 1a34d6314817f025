#include "framework/data/JTaskDatas.h"

#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/RecordTable.h"

namespace marbek {

void JTaskDatas::initData() {
    using R = RecordTable;
    static const std::vector<R::Field> fields = {
        R::integer("id"), R::text("taskName"), R::integer("taskType"), R::integer("scoreMax"),
        R::integer("clothesId"), R::integer("clothesIdMin"), R::integer("clothesIdMax"), R::text("star"),
        R::integer("money"), R::text("describe1"), R::text("describe2"), R::text("describe3")};
    if (_datas) return;
    _datas.emplace();
    for (const auto& rec : R::read(JEmbedClassPbjData::TYPE_TASK, fields)) {
        (*_datas)[rec->get("id").toInt32()] = rec;
        ++TASK_MAX_NUM;
    }
}

std::shared_ptr<rt::Object> JTaskDatas::getTaskById(int t_id) {
    initData();
    auto it = _datas->find(t_id);
    return it == _datas->end() ? nullptr : it->second;
}

void JTaskDatas::clear() {
    _datas.reset();
    TASK_MAX_NUM = 0;
}

}  // namespace marbek
