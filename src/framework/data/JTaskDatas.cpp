#include "framework/data/JTaskDatas.h"

#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/RecordTable.h"
#include "rt/system/ResetStatic.h"

namespace marbek {

int JTaskDatas::TASK_MAX_NUM = 0;
KeyedTable<> JTaskDatas::_datas;

namespace {

// The table is built from the data texts, which a fresh start forgets; it forgets the table with them.
const rt::ResetStatic resetsTable{&JTaskDatas::clear};

}  // namespace

void JTaskDatas::initData() {
    using R = RecordTable;
    static const std::vector<R::Field> fields = {
        R::integer("id"), R::text("taskName"), R::integer("taskType"), R::integer("scoreMax"),
        R::integer("clothesId"), R::integer("clothesIdMin"), R::integer("clothesIdMax"), R::text("star"),
        R::integer("money"), R::text("describe1"), R::text("describe2"), R::text("describe3")};
    if (_datas.built()) return;
    TASK_MAX_NUM += _datas.build([] { return RecordsById::of(R::read(JEmbedClassPbjData::TYPE_TASK, fields)); })
                        .records;
}

std::shared_ptr<rt::Object> JTaskDatas::getTaskById(int t_id) {
    initData();
    return _datas.rows().find(t_id);
}

void JTaskDatas::clear() {
    _datas.clear();
    TASK_MAX_NUM = 0;
}

}  // namespace marbek
