#pragma once
// The achievement of owning a number of clothing items (duplicates count).
#include <memory>

#include "game/achievement/JAbsAchievement.h"

namespace marbek {

class JAchievementCount : public JAbsAchievement {
    MARBEK_CLASS("com.vornis.marbek.ctrl.achievement", JAchievementCount)

public:
    std::shared_ptr<rt::Object> initAchievement(const std::shared_ptr<rt::Object>& t_obj, bool t_isMoney) override;
    std::shared_ptr<rt::Array> progress() override;
    int clothingCount() const { return _clothingCount; }

protected:
    bool verifyAchievement() override;

private:
    int _clothingCount = 0;
};

}  // namespace marbek
