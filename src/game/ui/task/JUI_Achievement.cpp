/*
 * Builds the bars of the achievement list for PagedBarList. itemCount gives the id range to page
 * over. barFor looks each id up in the achievement control and passes any achievement it finds to
 * createAchievementBarView. That function builds the bar symbol from the loaded UI classes and
 * fills the bar's named children from the achievement's current state.
 */
#include "game/ui/task/JUI_Achievement.h"

#include <string>

#include "framework/system/JControlManager.h"
#include "framework/system/JLoadControl.h"
#include "framework/data/JLoadTypeDatas.h"
#include "game/achievement/JAbsAchievement.h"
#include "game/achievement/JAchievementControl.h"
#include "game/achievement/JAchievementDatas.h"
#include "rt/display/MovieClip.h"
#include "rt/display/TextField.h"
#include "rt/system/ClassRegistry.h"

namespace marbek {

double JUI_Achievement::progressBarX(double reached, double needed) {
    // A needed value of 0 or less would divide by zero, so it returns 0, the position of a full
    // bar.
    if (needed <= 0) return 0;
    // Example: 65 of 100 gives 0.65 * 260 - 260 = -91, and 0 of 100 gives -260, an empty bar.
    return reached / needed * PROGRESS_WIDTH - PROGRESS_WIDTH;
}

// The table's count: the list pages over every id, whether or not an
// achievement could be made of its record.
int JUI_Achievement::itemCount() { return JAchievementDatas::ACHIEVEMENT_MAX_NUM; }

std::shared_ptr<rt::Sprite> JUI_Achievement::barFor(int t_id) {
    const auto a = _crtl->AchievementControl()->getAchievementById(t_id);
    // An id with no achievement gets no bar.
    return a ? createAchievementBarView(a) : nullptr;
}

std::shared_ptr<rt::Sprite> JUI_Achievement::createAchievementBarView(
    const std::shared_ptr<JAbsAchievement>& t_achievement, std::shared_ptr<rt::Sprite> t_mc) {
    if (!t_mc) {
        auto cls = _crtl->LoadControl()->getClassByName(JLoadTypeDatas::TYPE_UI, BAR_SYMBOL).as<rt::Class>();
        t_mc = cls ? cls->construct().as<rt::Sprite>() : nullptr;
        // A symbol that is missing from the loaded classes, or that does not construct a sprite,
        // throws instead of giving an empty bar.
        if (!t_mc) throw rt::TypeError(std::string("The symbol ") + BAR_SYMBOL + " is not a sprite", 1034);
    }
    t_mc->setName(BAR_PREFIX + std::to_string(t_achievement->id()));
    if (auto t = t_mc->child<rt::TextField>("achievementName")) t->setText(t_achievement->name());
    if (auto t = t_mc->child<rt::TextField>("describe")) t->setText(t_achievement->describe());
    // Frame 1 when the achievement pays money, frame 2 when it pays none.
    if (auto rewards = t_mc->child<rt::MovieClip>("rewards")) rewards->gotoAndStop(t_achievement->money() != 0 ? 1 : 2);
    const auto p = t_achievement->progress();
    // A missing progress pair reads as 0/0, and progressBarX then shows that as a full bar.
    const rt::Value reached = p ? p->getIndex(0) : rt::Value(0);
    const rt::Value needed = p ? p->getIndex(1) : rt::Value(0);
    if (auto t = t_mc->child<rt::TextField>("progressText")) t->setText(reached.toString() + "/" + needed.toString());
    if (auto progressBar = t_mc->child<rt::Sprite>("progressBar"))
        if (auto bar = progressBar->child<rt::DisplayObject>("bar"))
            bar->setX(progressBarX(reached.toNumber(), needed.toNumber()));
    if (auto complete = t_mc->child<rt::DisplayObject>("complete")) complete->setVisible(t_achievement->isComplete());
    return t_mc;
}

}  // namespace marbek
