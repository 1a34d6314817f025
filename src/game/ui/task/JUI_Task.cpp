/*
 * Builds the bars of the task list and sends taps on them to the task dialog. A release on a bar
 * whose name contains BAR_PREFIX opens JUI_TaskInfoView for the id taken from that name. When the
 * dialog closes it calls updateInfo, which refills the page's bars in place from the current state
 * of their tasks.
 */
#include "game/ui/task/JUI_Task.h"

#include <algorithm>
#include <string>
#include <utility>

#include "framework/system/JControlManager.h"
#include "framework/system/JLoadControl.h"
#include "framework/data/JLoadTypeDatas.h"
#include "game/task/JAbsTask.h"
#include "game/task/JTaskControl.h"
#include "game/ui/task/JUI_TaskInfoView.h"
#include "rt/display/MovieClip.h"
#include "rt/display/TextField.h"
#include "rt/system/ClassRegistry.h"

namespace marbek {

namespace {

// The id at the end of a bar's name ("task_12" gives 12).
int idOfBar(const std::string& name, size_t prefixLength) {
    // A name no longer than the prefix is parsed as an empty string, so the substring never starts
    // past the end.
    return rt::toInt32(rt::parseInt(name.size() > prefixLength ? name.substr(prefixLength) : std::string()));
}

}  // namespace

int JUI_Task::itemCount() { return _crtl->TaskControl()->MAX_TASK(); }

std::shared_ptr<rt::Sprite> JUI_Task::barFor(int t_id) {
    const auto task = _crtl->TaskControl()->getTaskById(t_id);
    return task ? createTaskBarView(task) : nullptr;
}

void JUI_Task::touchEventUp(rt::Event& evt) {
    // A strong reference keeps this list alive while the base handler runs, even if that handler
    // closes it.
    auto self = shared_from_this();
    JAbsUIControl::touchEventUp(evt);
    // The base handler may have closed the list; in that case no dialog opens.
    if (closed()) return;
    const auto target = std::dynamic_pointer_cast<rt::DisplayObject>(evt.target());
    if (!target) return;
    const std::string name = target->name();
    // The 5 passed here is the length of BAR_PREFIX "task_".
    if (name.find(BAR_PREFIX) != std::string::npos) createTaskInfoView(idOfBar(name, 5));
}

std::shared_ptr<rt::Sprite> JUI_Task::createTaskBarView(const std::shared_ptr<JAbsTask>& t_task,
                                                        std::shared_ptr<rt::Sprite> t_mc) {
    // The name and title are set only on a new bar. A refresh in place keeps them and rewrites
    // only the status parts below.
    if (!t_mc) {
        auto cls = _crtl->LoadControl()->getClassByName(JLoadTypeDatas::TYPE_UI, BAR_SYMBOL).as<rt::Class>();
        t_mc = cls ? cls->construct().as<rt::Sprite>() : nullptr;
        if (!t_mc) throw rt::TypeError(std::string("The symbol ") + BAR_SYMBOL + " is not a sprite", 1034);
        t_mc->setName(BAR_PREFIX + std::to_string(t_task->id()));
        if (auto text = t_mc->child<rt::TextField>("taskName")) text->setText(t_task->taskName());
    }
    if (auto star = t_mc->child<rt::MovieClip>("star")) star->gotoAndStop(t_task->taskStar());
    if (auto locked = t_mc->child<rt::DisplayObject>("notactivate")) locked->setVisible(t_task->isNotActivate());
    if (auto complete = t_mc->child<rt::MovieClip>("complete")) {
        complete->setVisible(t_task->isComplete());
        // The stamp's frames are the stars 1 to 5; a task scored before this
        // run (the score is not saved) shows the first.
        if (t_task->isComplete()) complete->gotoAndStop(std::max(t_task->score(), 1));
    }
    t_mc->setMouseChildren(false);
    // Only bars of tasks that are neither locked nor complete take touches. Children are switched
    // off so that the bar itself, which carries the task_ name, becomes the event target.
    t_mc->setMouseEnabled(!t_task->isNotActivate() && !t_task->isComplete());
    return t_mc;
}

void JUI_Task::updateInfo() {
    if (closed()) return;
    const auto tasks = _crtl->TaskControl();
    // Walks the bars from last to first. A bar whose id no longer has a task is left as it was.
    for (auto it = bars().rbegin(); it != bars().rend(); ++it) {
        const auto task = tasks->getTaskById(idOfBar((*it)->name(), 5));
        if (task) createTaskBarView(task, *it);
    }
}

void JUI_Task::createTaskInfoView(int t_id) {
    openScreen<JUI_TaskInfoView>(_data, _view, _crtl, DIALOG_SYMBOL, RT_METHOD(JUI_Task, updateInfo))
        ->initTaskInfoView(t_id);
}

}  // namespace marbek
