/*
 * Achievement for submitting tasks: the record's taskNum is the threshold, and both the test and
 * the progress pair read the task control's completed count at the moment of the call.
 */
#include "game/achievement/JAchievementTask.h"

#include "framework/system/JControlManager.h"
#include "game/task/JTaskControl.h"

namespace marbek {

std::shared_ptr<rt::Object> JAchievementTask::initAchievement(const std::shared_ptr<rt::Object>& t_obj,
                                                               bool t_isMoney) {
    _taskNum = rt::Value(t_obj)["taskNum"].toInt32();
    return JAbsAchievement::initAchievement(t_obj, t_isMoney);
}

// Example: with a taskNum of 5 the test passes once 5 tasks are counted.
bool JAchievementTask::verifyAchievement() { return _crtl->TaskControl()->getTaskCompleteNum() >= _taskNum; }

std::shared_ptr<rt::Array> JAchievementTask::progress() {
    return rt::Array::make({_crtl->TaskControl()->getTaskCompleteNum(), _taskNum});
}

}  // namespace marbek
