/*
 * Fills the task dialog for one id and handles its buttons. initTaskInfoView hides every button,
 * then shows the set that the task's status calls for. Each button handler updates the task
 * control where needed and then closes through deleteMe.
 */
#include "game/ui/task/JUI_TaskInfoView.h"

#include <string>
#include <utility>

#include "framework/system/JControlManager.h"
#include "game/task/JAbsTask.h"
#include "game/task/JTaskControl.h"
#include "rt/display/TextField.h"

namespace marbek {

void JUI_TaskInfoView::initTaskInfoView(int t_id) {
    _id = t_id;
    const auto tasks = _crtl->TaskControl();
    const auto task = tasks->getTaskById(_id);
    auto text = [this](const char* name) { return _model->child<rt::TextField>(name); };
    auto button = [this](const char* name) { return _model->getChildByName(name); };
    if (task) {
        if (auto t = text("taskNameText")) t->setText(task->taskName());
        if (auto t = text("taskDescribeText")) {
            // A task in none of these three statuses keeps whatever text the symbol already holds.
            if (task->isAcceptable()) t->setText(task->describe1());
            else if (task->isActivate()) t->setText(task->describe2());
            else if (task->isNotComplete()) t->setText(task->describe3());
        }
    }
    for (const char* name : {"btn_yes", "btn_back2", "btn_submit", "btn_no", "btn_back"})
        if (auto b = button(name)) b->setVisible(false);
    // When there is no such task, the reward shown is 0.
    if (auto t = text("taskMoney")) t->setText(std::to_string(task ? task->taskMoney() : 0));
    // A dialog with nothing to offer (no such task, or a task locked or done)
    // still needs a way out.
    const char* const* shown = nullptr;
    static constexpr const char* ACCEPT[] = {"btn_yes", "btn_back2", nullptr};
    static constexpr const char* SUBMIT[] = {"btn_submit", "btn_no", nullptr};
    static constexpr const char* CLOSE[] = {"btn_back", nullptr};
    if (task && task->isAcceptable()) shown = ACCEPT;
    else if (task && task->isActivate()) shown = tasks->checkTask(t_id) ? SUBMIT : CLOSE;
    else shown = CLOSE;
    // Each button set ends with nullptr, which ends the loop.
    for (; *shown; ++shown)
        if (auto b = button(*shown)) b->setVisible(true);
}

void JUI_TaskInfoView::event_btn_yes() {
    _crtl->TaskControl()->receiveTask(_id);
    deleteMe();
}

void JUI_TaskInfoView::event_btn_submit() {
    _crtl->TaskControl()->submitTask(_id);
    deleteMe();
}

void JUI_TaskInfoView::event_btn_back2() { deleteMe(); }
void JUI_TaskInfoView::event_btn_back() { deleteMe(); }
void JUI_TaskInfoView::event_btn_no() { deleteMe(); }

void JUI_TaskInfoView::deleteMe() {
    // std::exchange empties _removeFun before calling it, so the list's refresh runs at most once,
    // even if deleteMe is reached again.
    if (auto closed = std::exchange(_removeFun, nullptr)) closed->call();
    JAbsUIControl::deleteMe();
}

}  // namespace marbek
