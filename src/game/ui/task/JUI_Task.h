#pragma once
// The task list: pages of up to five task bars in a masked holder, turned by
// a horizontal swipe anywhere on the stage (wrapping both ways), a page text
// "page/pages" and a back button. A release on the bar of an acceptable or
// running task opens its dialog (JUI_TaskInfoView); when the dialog closes,
// the bars of the page shown then are refreshed.
//
// Opened by the main screen: openScreen<JUI_Task>(..., "TaskView", closed);
// `closed` is called once, when the list closes.
#include <memory>
#include <optional>
#include <vector>

#include "game/ui/base/JAbsUIControl.h"
#include "game/ui/task/BarPaging.h"
#include "rt/core/Function.h"
#include "rt/display/Sprite.h"
#include "rt/display/Stage.h"

namespace marbek {

class JAbsTask;

class JUI_Task : public JAbsUIControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl.ui", JUI_Task)

public:
    static constexpr int PAGE_MAX_TASKNUM = barpaging::PAGE_SIZE;
    static constexpr const char* BAR_SYMBOL = "TaskDescribeView";
    static constexpr const char* DIALOG_SYMBOL = "TaskInfoView";
    static constexpr const char* BAR_PREFIX = "task_";

    explicit JUI_Task(const rt::FunctionPtr& t_removeFun = nullptr) : _removeFun(t_removeFun) {}

    void initUI(const std::string& t_name) override;
    void updateFrame() override;
    void deleteMe() override;
    void event_btn_back();

    // Shows page t_pageIndex (wrapped); t_lr 1 brings it in from the right,
    // -1 from the left, 0 puts it in place at once.
    void showTaskPage(int t_pageIndex, int t_lr = 0);
    // Redraws every bar of the page shown from its task's state now.
    void updateInfo();

    int pageIndex() const { return _pageIndex; }
    // The holder of the bars (a child of the screen's clip).
    const std::shared_ptr<rt::Sprite>& ctn() const { return _ctn; }
    // The bars of the page shown, in page order.
    const std::vector<std::shared_ptr<rt::Sprite>>& taskViewList() const { return _taskViewList; }
    // Bars still sliding off the page.
    size_t leavingBars() const { return _taskRemoveViewList.size(); }

    MARBEK_UI_HANDLERS(JUI_Task, JAbsUIControl, MARBEK_HANDLER(event_btn_back))

protected:
    void touchEventUp(rt::Event& evt) override;

private:
    void outTouchBeginEvent(rt::Event& evt);
    void outTouchEndEvent(rt::Event& evt);
    void initMove(int t_type, const std::vector<std::shared_ptr<rt::Sprite>>& t_arr);
    // Fills a new bar for t_task, or refreshes t_mc in place.
    std::shared_ptr<rt::Sprite> createTaskBarView(const std::shared_ptr<JAbsTask>& t_task,
                                                  std::shared_ptr<rt::Sprite> t_mc = nullptr);
    void removeTaskList();
    void createTaskInfoView(int t_id);
    bool touchInput();

    int _pageIndex = 0;
    rt::FunctionPtr _removeFun;
    std::vector<std::shared_ptr<rt::Sprite>> _taskViewList;
    std::vector<barpaging::LeavingBar> _taskRemoveViewList;
    std::shared_ptr<rt::Sprite> _ctn;
    std::optional<rt::PointData> _slide;
    std::weak_ptr<rt::Stage> _stage;
    bool _closed = false;
};

}  // namespace marbek
