#pragma once
// The achievement list: pages of achievement bars (PagedBarList). A bar shows the achievement's name and
// text, whether it carries a coin reward, its progress as "reached/needed"
// with a bar, and a completed marker. The bars show the state at the moment
// their page was built.
//
// Opened by the main screen: openScreen<JUI_Achievement>(..., "AchievementView",
// closed); `closed` is called once, when the list closes.
#include <memory>
#include <vector>

#include "game/ui/base/PagedBarList.h"
#include "rt/core/Function.h"
#include "rt/display/Sprite.h"

namespace marbek {

class JAbsAchievement;

class JUI_Achievement : public PagedBarList {
    MARBEK_CLASS("com.vornis.marbek.ctrl.ui", JUI_Achievement)

public:
    static constexpr int PAGE_MAX_ACHIEVEMENTNUM = PAGE_SIZE;
    static constexpr const char* BAR_SYMBOL = "AchievementDescribeView";
    static constexpr const char* BAR_PREFIX = "achievement_";
    // The progress bar's inner bar travels this far: at -260 it is empty, at 0 full.
    static constexpr double PROGRESS_WIDTH = 260;

    explicit JUI_Achievement(const rt::FunctionPtr& t_removeFun = nullptr) : PagedBarList(t_removeFun) {}

    const std::vector<std::shared_ptr<rt::Sprite>>& achievementViewList() const { return bars(); }

    // Where the progress bar's inner bar stands for reached of needed: the
    // share of 260 pixels, left of 0 (a reached value past the needed one
    // goes beyond 0). A needed value of 0 or less shows a full bar.
    static double progressBarX(double reached, double needed);

protected:
    int itemCount() override;
    std::shared_ptr<rt::Sprite> barFor(int t_id) override;

private:
    std::shared_ptr<rt::Sprite> createAchievementBarView(const std::shared_ptr<JAbsAchievement>& t_achievement,
                                                         std::shared_ptr<rt::Sprite> t_mc = nullptr);
};

}  // namespace marbek
