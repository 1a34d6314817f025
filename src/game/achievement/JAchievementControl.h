#pragma once
// The achievements: one per record of the achievement table, in id order,
// each with its reward flag from the save file ("LOCAL_DATA_ACHIEVEMENT", an
// array of Booleans, element k for achievement k + 1). Reached as
// _crtl->AchievementControl().
//
// Nothing in the game pays an achievement's reward or changes its flag: the
// flags are read once and written back as they are by saveData.
#include <map>
#include <memory>
#include <vector>

#include "framework/system/JAbsControl.h"
#include "rt/core/Value.h"

namespace marbek {

class JAbsAchievement;

class JAchievementControl : public JAbsControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl", JAchievementControl)

public:
    // Builds the list from the table and the saved flags (a missing flag, or
    // a stored value that is no array, means false). A record of a kind no
    // achievement class handles is left out with a line on standard error;
    // the others keep their ids, and its flag is written back unchanged.
    void initAchievementControl();
    // The achievement of that id, or null.
    std::shared_ptr<JAbsAchievement> getAchievementById(int t_id) const;
    // Stores the reward flags, one per id.
    void saveData();

private:
    std::shared_ptr<JAbsAchievement> createAchievement(int t_id, bool t_isMoney);

    // Element k is achievement k + 1, null where that id has none: a save
    // looks up every id, so a lookup is one step.
    std::vector<std::shared_ptr<JAbsAchievement>> _achievementById;
    int _maxId = 0;
    // Flags of the ids that have no achievement, kept for saveData.
    std::map<int, bool> _keptFlags;
};

}  // namespace marbek
