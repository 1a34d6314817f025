/*
 * Keeps one task object per task id from 1 to TASK_MAX_NUM, built from the task table and the
 * saved array under LOCAL_DATA_TASK. initTask must run first: it fills _taskById, which every
 * other method reads through getTaskById. Each operation that changes a task then calls saveData.
 * saveData writes the whole array back, one element per id. Ids whose record is missing or of an
 * unhandled type hold null in _taskById, and their saved element sits in _keptSaves so it is
 * written back as it came.
 */
#include "game/task/JTaskControl.h"

#include <string>
#include <utility>

#include "framework/system/JControlManager.h"
#include "framework/system/JLocalControl.h"
#include "framework/data/JLocalDatas.h"
#include "framework/data/JTaskDatas.h"
#include "game/task/JAbsTask.h"
#include "game/task/JTaskClothes.h"
#include "rt/core/Trace.h"

namespace marbek {

std::shared_ptr<JTaskControl> JControlManager::TaskControl() { return getObject<JTaskControl>(); }

void JTaskControl::initTask() {
    _taskById.clear();
    _keptSaves.clear();
    auto saved = _crtl->LocalControl()->getData(JLocalDatas::LOCAL_DATA_TASK).asArray();
    // With nothing stored, a one-element array stands in: task 1 is acceptable with a null
    // snapshot.
    if (!saved) saved = rt::Array::make({rt::Array::make({JTaskDatas::TASK_STATUS_ACCEPTABLE, nullptr})});
    // Task 1 is made before the count is looked at: its record's lookup is
    // what parses the table.
    int i = 1;
    do {
        // A hole reaches createTask as null, as for an id never saved.
        const rt::Value element = saved->isHole(i - 1) ? rt::Value::null() : saved->getIndex(i - 1);
        auto task = createTask(i, element);
        // The element is kept so saveData can write it back unchanged.
        if (!task) _keptSaves[i] = element;
        // Null is pushed too, so element id - 1 stays the task of that id.
        _taskById.push_back(std::move(task));
    } while (++i <= JTaskDatas::TASK_MAX_NUM);
    _maxTask = JTaskDatas::TASK_MAX_NUM;
}

// Only TASK_TYPE_CLOTHES maps to a class; any other type, or an id with no record, is logged and
// gives null. The managers are handed over with init before initTask applies the saved element.
std::shared_ptr<JAbsTask> JTaskControl::createTask(int t_id, const rt::Value& t_obj) {
    const auto rec = JTaskDatas::getTaskById(t_id);
    if (!rec) {
        rt::logError("task " + std::to_string(t_id) + ": no record in the task table; the task is left out");
        return nullptr;
    }
    const int type = rt::Value(rec)["taskType"].toInt32();
    std::shared_ptr<JAbsTask> task;
    if (type == JTaskDatas::TASK_TYPE_CLOTHES) task = std::make_shared<JTaskClothes>();
    if (!task) {
        rt::logError("task " + std::to_string(t_id) + ": unknown taskType " + std::to_string(type) +
                     "; the task is left out");
        return nullptr;
    }
    task->init(_data, _view, _crtl);
    task->initTask(t_id, t_obj);
    return task;
}

std::shared_ptr<JAbsTask> JTaskControl::getTaskById(int t_id) const {
    // Ids outside 1..size give null, as do ids left out at load.
    if (t_id < 1 || static_cast<size_t>(t_id) > _taskById.size()) return nullptr;
    return _taskById[static_cast<size_t>(t_id) - 1];
}

int JTaskControl::getTaskCompleteNum() const {
    int n = 0;
    for (const auto& task : _taskById)
        if (task && task->isComplete()) ++n;
    return n;
}

// The save runs whether the check passed or not.
bool JTaskControl::checkTask(int t_id) {
    const auto task = getTaskById(t_id);
    if (!task) return false;
    const bool passed = task->checkTask();
    saveData();
    return passed;
}

void JTaskControl::receiveTask(int t_id) {
    const auto task = getTaskById(t_id);
    if (!task) return;
    // Only an acceptable task is received; the save runs either way.
    if (task->isAcceptable()) task->receiveTask();
    saveData();
}

void JTaskControl::submitTask(int t_id) {
    const auto task = getTaskById(t_id);
    if (!task) return;
    // A task already complete is not submitted again. Its coins and the unlock are then skipped,
    // but the save still runs.
    if (!task->isComplete()) {
        task->submitTask();
        // The next task in the chain; ids left out of the list are stepped over.
        for (int next = t_id + 1; next <= _maxTask; ++next) {
            if (const auto following = getTaskById(next)) {
                if (following->isNotActivate()) following->acceptableTask();
                // The search stops at the first existing task, whether or not it was locked.
                break;
            }
        }
    }
    saveData();
}

void JTaskControl::saveData() {
    auto out = rt::Array::make();
    // The array always has _maxTask elements. Element id - 1 comes from the task, or else from its
    // kept element, or else is null.
    for (int id = 1; id <= _maxTask; ++id) {
        if (const auto task = getTaskById(id)) {
            out->push(task->getSaveData());
        } else {
            const auto kept = _keptSaves.find(id);
            out->push(kept == _keptSaves.end() ? rt::Value::null() : kept->second);
        }
    }
    _crtl->LocalControl()->pushData(JLocalDatas::LOCAL_DATA_TASK, out);
}

}  // namespace marbek
