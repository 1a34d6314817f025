#pragma once
// The achievement of owning every item of a list of clothing ids; its progress
// counts the listed ids whose item the bag holds.
#include <memory>

#include "game/achievement/JAbsAchievement.h"

namespace marbek {

class JAchievementClothing : public JAbsAchievement {
    MARBEK_CLASS("com.vornis.marbek.ctrl.achievement", JAchievementClothing)

public:
    std::shared_ptr<rt::Object> initAchievement(const std::shared_ptr<rt::Object>& t_obj, bool t_isMoney) override;
    std::shared_ptr<rt::Array> progress() override;
    // The listed ids, as texts.
    const std::shared_ptr<rt::Array>& clothingId() const { return _clothingId; }

protected:
    bool verifyAchievement() override;

private:
    std::shared_ptr<rt::Array> _clothingId;
};

}  // namespace marbek
