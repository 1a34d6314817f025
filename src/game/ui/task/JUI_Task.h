#pragma once
// The task list: pages of task bars (PagedBarList). A release on the bar of
// an acceptable or running task opens its dialog (JUI_TaskInfoView); when the
// dialog closes, the bars of the page shown then are refreshed.
//
// Opened by the main screen: openScreen<JUI_Task>(..., "TaskView", closed);
// `closed` is called once, when the list closes.
#include <memory>
#include <vector>

#include "game/ui/base/PagedBarList.h"
#include "rt/core/Function.h"
#include "rt/display/Sprite.h"

namespace marbek {

class JAbsTask;

class JUI_Task : public PagedBarList {
    MARBEK_CLASS("com.vornis.marbek.ctrl.ui", JUI_Task)

public:
    static constexpr int PAGE_MAX_TASKNUM = PAGE_SIZE;
    static constexpr const char* BAR_SYMBOL = "TaskDescribeView";
    static constexpr const char* DIALOG_SYMBOL = "TaskInfoView";
    static constexpr const char* BAR_PREFIX = "task_";

    explicit JUI_Task(const rt::FunctionPtr& t_removeFun = nullptr) : PagedBarList(t_removeFun) {}

    // Redraws every bar of the page shown from its task's state now.
    void updateInfo();

    // The bars of the page shown, in page order.
    const std::vector<std::shared_ptr<rt::Sprite>>& taskViewList() const { return bars(); }

protected:
    void touchEventUp(rt::Event& evt) override;
    int itemCount() override;
    std::shared_ptr<rt::Sprite> barFor(int t_id) override;

private:
    // Fills a new bar for t_task, or refreshes t_mc in place.
    std::shared_ptr<rt::Sprite> createTaskBarView(const std::shared_ptr<JAbsTask>& t_task,
                                                  std::shared_ptr<rt::Sprite> t_mc = nullptr);
    void createTaskInfoView(int t_id);
};

}  // namespace marbek
