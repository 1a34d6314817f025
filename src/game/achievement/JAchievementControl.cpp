/*
 * Holds the achievements for the run. initAchievementControl walks ids 1 to the table's record
 * count and builds each one through createAchievement with its saved reward flag, keeping nulls so
 * that an id stays a list position; saveData walks the same ids to write the flags back.
 * initAchievementControl must run first, because the other methods read the list and the _maxId it
 * fills.
 */
#include "game/achievement/JAchievementControl.h"

#include <string>
#include <utility>

#include "framework/system/JControlManager.h"
#include "framework/system/JLocalControl.h"
#include "framework/data/JLocalDatas.h"
#include "game/achievement/JAbsAchievement.h"
#include "game/achievement/JAchievementClothing.h"
#include "game/achievement/JAchievementCount.h"
#include "game/achievement/JAchievementDatas.h"
#include "game/achievement/JAchievementTask.h"
#include "rt/core/Trace.h"

namespace marbek {

std::shared_ptr<JAchievementControl> JControlManager::AchievementControl() {
    return getObject<JAchievementControl>();
}

void JAchievementControl::initAchievementControl() {
    // Both containers are cleared so that a second call rebuilds them instead of appending to
    // them.
    _achievementById.clear();
    _keptFlags.clear();
    auto saved = _crtl->LocalControl()->getData(JLocalDatas::LOCAL_DATA_ACHIEVEMENT).asArray();
    if (!saved) saved = rt::Array::make();
    // Achievement 1 is made before the count is looked at: its record's
    // lookup is what parses the table.
    int i = 1;
    do {
        // Indices past the end of the saved array count as false, so an achievement added to the
        // table starts with a false flag.
        const bool isMoney = saved->getIndex(i - 1).toBoolean();
        auto a = createAchievement(i, isMoney);
        if (!a) _keptFlags[i] = isMoney;
        // The entry is pushed even when it is null, so element i - 1 stays achievement i.
        _achievementById.push_back(std::move(a));
    } while (++i <= JAchievementDatas::ACHIEVEMENT_MAX_NUM);
    _maxId = JAchievementDatas::ACHIEVEMENT_MAX_NUM;
}

std::shared_ptr<JAbsAchievement> JAchievementControl::createAchievement(int t_id, bool t_isMoney) {
    const auto rec = JAchievementDatas::getAchievementById(t_id);
    if (!rec) {
        rt::logError("achievement " + std::to_string(t_id) +
                     ": no record in the achievement table; the achievement is left out");
        return nullptr;
    }
    const int type = rt::Value(rec)["type"].toInt32();
    std::shared_ptr<JAbsAchievement> a;
    if (type == JAchievementDatas::ACHIEVEMENT_TYPE_TASK) a = std::make_shared<JAchievementTask>();
    else if (type == JAchievementDatas::ACHIEVEMENT_TYPE_CLOTHING) a = std::make_shared<JAchievementClothing>();
    else if (type == JAchievementDatas::ACHIEVEMENT_TYPE_COUNT) a = std::make_shared<JAchievementCount>();
    if (!a) {
        rt::logError("achievement " + std::to_string(t_id) + ": unknown type " + std::to_string(type) +
                     "; the achievement is left out");
        return nullptr;
    }
    // init hands over this control's data, view and controller references; the kinds later reach
    // the bag and the task control through _crtl.
    a->init(_data, _view, _crtl);
    a->initAchievement(rec, t_isMoney);
    return a;
}

std::shared_ptr<JAbsAchievement> JAchievementControl::getAchievementById(int t_id) const {
    // Example: with 5 ids, ids 0 and 6 give null and id 5 gives element 4.
    if (t_id < 1 || static_cast<size_t>(t_id) > _achievementById.size()) return nullptr;
    return _achievementById[static_cast<size_t>(t_id) - 1];
}

void JAchievementControl::saveData() {
    auto out = rt::Array::make();
    for (int id = 1; id <= _maxId; ++id) {
        if (const auto a = getAchievementById(id)) out->push(a->isMoney());
        else out->push(_keptFlags.count(id) ? _keptFlags[id] : false);
    }
    _crtl->LocalControl()->pushData(JLocalDatas::LOCAL_DATA_ACHIEVEMENT, out);
}

}  // namespace marbek
