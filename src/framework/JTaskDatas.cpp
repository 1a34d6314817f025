/*
 * Builds once, on the first lookup, a map from task id to a plain record object read from the
 * embedded TASK data, and counts the records in TASK_MAX_NUM. clear() forgets both, so the next
 * lookup rebuilds them.
 */
#include "framework/JTaskDatas.h"

#include "framework/DataFileFields.h"
#include "framework/JEmbedClassPbjData.h"

namespace marbek {

void JTaskDatas::initData() {
    using F = DataFileFields;
    // The map is set before reading, so a throw while reading leaves it set and empty until
    // clear().
    if (_datas) return;
    _datas.emplace();
    const auto root = JEmbedClassPbjData::getEmbedData(JEmbedClassPbjData::TYPE_TASK);
    const size_t n = F::recordCount(root);
    for (size_t i = 0; i < n; ++i) {
        const auto r = F::record(root, i);
        if (!r) continue;
        const int id = F::integer(r, "id");
        (*_datas)[id] = rt::Object::make({{"id", id},
                                          {"taskName", F::text(r, "taskName")},
                                          {"taskType", F::integer(r, "taskType")},
                                          {"scoreMax", F::integer(r, "scoreMax")},
                                          {"clothesId", F::integer(r, "clothesId")},
                                          {"clothesIdMin", F::integer(r, "clothesIdMin")},
                                          {"clothesIdMax", F::integer(r, "clothesIdMax")},
                                          {"star", F::text(r, "star")},
                                          {"money", F::integer(r, "money")},
                                          {"describe1", F::text(r, "describe1")},
                                          {"describe2", F::text(r, "describe2")},
                                          {"describe3", F::text(r, "describe3")}});
        // Counts each record read, not each distinct id: ids 1, 2 and 2 leave two map entries but
        // add 3.
        ++TASK_MAX_NUM;
    }
}

// Null when no record has that id.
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
