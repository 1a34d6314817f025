#pragma once
// The achievement list: pages of up to five bars in a masked holder, turned
// by a horizontal swipe anywhere on the stage (wrapping both ways), a page
// text "page/pages" and a back button. A bar shows the achievement's name and
// text, whether it carries a coin reward, its progress as "reached/needed"
// with a bar, and a completed marker. The bars show the state at the moment
// their page was built.
//
// Opened by the main screen: openScreen<JUI_Achievement>(..., "AchievementView",
// closed); `closed` is called once, when the list closes.
#include <memory>
#include <optional>
#include <vector>

#include "game/ui/base/JAbsUIControl.h"
#include "game/ui/task/BarPaging.h"
#include "rt/core/Function.h"
#include "rt/display/Sprite.h"
#include "rt/display/Stage.h"

namespace marbek {

class JAbsAchievement;

class JUI_Achievement : public JAbsUIControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl.ui", JUI_Achievement)

public:
    static constexpr int PAGE_MAX_ACHIEVEMENTNUM = barpaging::PAGE_SIZE;
    static constexpr const char* BAR_SYMBOL = "AchievementDescribeView";
    static constexpr const char* BAR_PREFIX = "achievement_";
    // The progress bar's inner bar travels this far: at -260 it is empty, at 0 full.
    static constexpr double PROGRESS_WIDTH = 260;

    explicit JUI_Achievement(const rt::FunctionPtr& t_removeFun = nullptr) : _removeFun(t_removeFun) {}

    void initUI(const std::string& t_name) override;
    void updateFrame() override;
    void deleteMe() override;
    void event_btn_back();

    // Shows page t_pageIndex (wrapped); t_lr 1 brings it in from the right,
    // -1 from the left, 0 puts it in place at once.
    void showTaskPage(int t_pageIndex, int t_lr = 0);

    int pageIndex() const { return _pageIndex; }
    const std::shared_ptr<rt::Sprite>& ctn() const { return _ctn; }
    const std::vector<std::shared_ptr<rt::Sprite>>& achievementViewList() const { return _achievementViewList; }
    size_t leavingBars() const { return _achievementRemoveViewList.size(); }

    // Where the progress bar's inner bar stands for reached of needed: the
    // share of 260 pixels, left of 0 (a reached value past the needed one
    // goes beyond 0). A needed value of 0 or less shows a full bar.
    static double progressBarX(double reached, double needed);

    MARBEK_UI_HANDLERS(JUI_Achievement, JAbsUIControl, MARBEK_HANDLER(event_btn_back))

private:
    void outTouchBeginEvent(rt::Event& evt);
    void outTouchEndEvent(rt::Event& evt);
    void initMove(int t_type, const std::vector<std::shared_ptr<rt::Sprite>>& t_arr);
    std::shared_ptr<rt::Sprite> createAchievementBarView(const std::shared_ptr<JAbsAchievement>& t_achievement,
                                                         std::shared_ptr<rt::Sprite> t_mc = nullptr);
    void removeAchievementList();
    bool touchInput();

    int _pageIndex = 0;
    rt::FunctionPtr _removeFun;
    std::vector<std::shared_ptr<rt::Sprite>> _achievementViewList;
    std::vector<barpaging::LeavingBar> _achievementRemoveViewList;
    std::shared_ptr<rt::Sprite> _ctn;
    std::optional<rt::PointData> _slide;
    std::weak_ptr<rt::Stage> _stage;
    bool _closed = false;
};

}  // namespace marbek
