/*
 * Holds the fields, status and save element shared by every task kind. initTask sets the id and
 * the saved status before looking up the record, so an id without a record still gets both. The
 * status methods move the task through the JTaskDatas statuses, and submitTask also pays the
 * task's coins into the bag.
 */
#include "game/task/JAbsTask.h"

#include "framework/system/JControlManager.h"
#include "framework/data/JTaskDatas.h"
#include "game/item/JBagControl.h"

namespace marbek {

std::shared_ptr<rt::Object> JAbsTask::initTask(int t_id, const rt::Value& t_data) {
    auto rec = JTaskDatas::getTaskById(t_id);
    _id = t_id;
    // Element 0 of the save element is the status; a null save leaves the status as it was (0 on a
    // fresh task).
    if (!t_data.isNullish()) _taskStatus = t_data.at(0).toInt32();
    // With no record, the texts and numbers keep their previous values and null is returned.
    if (!rec) return rec;
    const rt::Value r(rec);
    _taskName = r["taskName"].toString();
    _taskType = r["taskType"].toInt32();
    _taskStar = r["star"].toInt32();
    _taskMoney = r["money"].toInt32();
    _describe1 = r["describe1"].toString();
    _describe2 = r["describe2"].toString();
    _describe3 = r["describe3"].toString();
    return rec;
}

// Derived tasks append their own elements after this one.
std::shared_ptr<rt::Array> JAbsTask::getSaveData() { return rt::Array::make({_taskStatus}); }

bool JAbsTask::checkTask() { return false; }

void JAbsTask::acceptableTask() { changeStatus(JTaskDatas::TASK_STATUS_ACCEPTABLE); }

void JAbsTask::receiveTask() { changeStatus(JTaskDatas::TASK_STATUS_ACTIVATE); }

void JAbsTask::submitTask() {
    changeStatus(JTaskDatas::TASK_STATUS_COMPLETE);
    _crtl->BagControl()->addMoney(_taskMoney);
}

bool JAbsTask::isNotActivate() const { return _taskStatus == JTaskDatas::TASK_STATUS_NOTACTIVATE; }
bool JAbsTask::isAcceptable() const { return _taskStatus == JTaskDatas::TASK_STATUS_ACCEPTABLE; }
bool JAbsTask::isActivate() const { return _taskStatus == JTaskDatas::TASK_STATUS_ACTIVATE; }
bool JAbsTask::isNotComplete() const { return _taskStatus == JTaskDatas::TASK_STATUS_NOTCOMPLETE; }
bool JAbsTask::isComplete() const { return _taskStatus == JTaskDatas::TASK_STATUS_COMPLETE; }

}  // namespace marbek
