#pragma once
// The achievement of having submitted a number of tasks.
#include <memory>

#include "game/achievement/JAbsAchievement.h"

namespace marbek {

class JAchievementTask : public JAbsAchievement {
    MARBEK_CLASS("com.vornis.marbek.ctrl.achievement", JAchievementTask)

public:
    std::shared_ptr<rt::Object> initAchievement(const std::shared_ptr<rt::Object>& t_obj, bool t_isMoney) override;
    std::shared_ptr<rt::Array> progress() override;
    int taskNum() const { return _taskNum; }

protected:
    bool verifyAchievement() override;

private:
    int _taskNum = 0;
};

}  // namespace marbek
