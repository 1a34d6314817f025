#include "game/ui/task/JUI_Task.h"

#include <algorithm>
#include <string>
#include <utility>

#include "framework/system/JControlManager.h"
#include "framework/system/JLoadControl.h"
#include "framework/data/JLoadTypeDatas.h"
#include "framework/system/JSystemContorl.h"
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
    return rt::toInt32(rt::parseInt(name.size() > prefixLength ? name.substr(prefixLength) : std::string()));
}

}  // namespace

bool JUI_Task::touchInput() {
    return _crtl->SystemContorl()->usesTouch();
}

void JUI_Task::initUI(const std::string& t_name) {
    JAbsUIControl::initUI(t_name);
    _stage = barpaging::listenForSwipes(*_model, touchInput(), RT_METHOD(JUI_Task, outTouchBeginEvent),
                                        RT_METHOD(JUI_Task, outTouchEndEvent));
    _taskViewList.clear();
    _taskRemoveViewList.clear();
    _ctn = barpaging::addHolder(*_model);
    showTaskPage(0, 0);
    barpaging::maskToContent(_ctn);
}

void JUI_Task::updateFrame() {
    JAbsUIControl::updateFrame();
    removeTaskList();
}

void JUI_Task::event_btn_back() { deleteMe(); }

void JUI_Task::touchEventUp(rt::Event& evt) {
    auto self = shared_from_this();
    JAbsUIControl::touchEventUp(evt);
    if (_closed) return;
    const auto target = std::dynamic_pointer_cast<rt::DisplayObject>(evt.target());
    if (!target) return;
    const std::string name = target->name();
    if (name.find(BAR_PREFIX) != std::string::npos) createTaskInfoView(idOfBar(name, 5));
}

void JUI_Task::outTouchBeginEvent(rt::Event&) {
    if (!_model) return;
    _slide = rt::PointData{_model->mouseX(), _model->mouseY()};
}

void JUI_Task::outTouchEndEvent(rt::Event&) {
    if (!_slide || !_model) return;
    const int step = barpaging::swipeStep(_slide->x, _model->mouseX());
    if (step != 0) showTaskPage(_pageIndex + step, step);
}

void JUI_Task::initMove(int t_type, const std::vector<std::shared_ptr<rt::Sprite>>& t_arr) {
    barpaging::slide(t_type, {t_arr.begin(), t_arr.end()});
}

void JUI_Task::showTaskPage(int t_pageIndex, int t_lr) {
    const auto tasks = _crtl->TaskControl();
    const int count = tasks->MAX_TASK();
    const int page = barpaging::wrapPage(t_pageIndex, count);
    if (!_taskViewList.empty()) {
        std::vector<std::shared_ptr<rt::Sprite>> leaving;
        while (!_taskViewList.empty()) {
            auto bar = _taskViewList.back();
            _taskViewList.pop_back();
            _taskRemoveViewList.push_back({bar, -1, -1});
            leaving.push_back(bar);
        }
        initMove(t_lr == 1 ? 1 : 2, leaving);
    }
    _pageIndex = page;
    for (int i = 1; i <= PAGE_MAX_TASKNUM; ++i) {
        const auto task = tasks->getTaskById(page * PAGE_MAX_TASKNUM + i);
        if (!task) continue;
        auto bar = createTaskBarView(task);
        bar->setY((i - 1) * (bar->height() + barpaging::BAR_GAP));
        bar->setX(t_lr * barpaging::SLIDE_DISTANCE);
        _ctn->addChild(bar);
        _taskViewList.push_back(bar);
    }
    if (auto text = _model->child<rt::TextField>("taskPageText"))
        text->setText(std::to_string(page + 1) + "/" + std::to_string(barpaging::lastPage(count) + 1));
    if (t_lr != 0) initMove(t_lr == 1 ? 1 : 2, _taskViewList);
}

std::shared_ptr<rt::Sprite> JUI_Task::createTaskBarView(const std::shared_ptr<JAbsTask>& t_task,
                                                        std::shared_ptr<rt::Sprite> t_mc) {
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
    t_mc->setMouseEnabled(!t_task->isNotActivate() && !t_task->isComplete());
    return t_mc;
}

void JUI_Task::updateInfo() {
    if (_closed) return;
    const auto tasks = _crtl->TaskControl();
    for (auto it = _taskViewList.rbegin(); it != _taskViewList.rend(); ++it) {
        const auto task = tasks->getTaskById(idOfBar((*it)->name(), 5));
        if (task) createTaskBarView(task, *it);
    }
}

void JUI_Task::removeTaskList() { barpaging::clearSettled(_taskRemoveViewList); }

void JUI_Task::createTaskInfoView(int t_id) {
    openScreen<JUI_TaskInfoView>(_data, _view, _crtl, DIALOG_SYMBOL, RT_METHOD(JUI_Task, updateInfo))
        ->initTaskInfoView(t_id);
}

void JUI_Task::deleteMe() {
    if (_closed) return;
    _closed = true;
    auto self = shared_from_this();
    barpaging::stopListeningForSwipes(_stage, RT_METHOD(JUI_Task, outTouchBeginEvent), RT_METHOD(JUI_Task, outTouchEndEvent));
    if (_ctn) {
        for (const auto& bar : _taskViewList)
            if (bar->parent() == _ctn) _ctn->removeChild(bar);
        for (const auto& entry : _taskRemoveViewList)
            if (entry.bar->parent() == _ctn) _ctn->removeChild(entry.bar);
        if (_model && _ctn->parent() == _model) _model->removeChild(_ctn);
    }
    if (auto closed = std::exchange(_removeFun, nullptr)) closed->call();
    _taskViewList.clear();
    _taskRemoveViewList.clear();
    _ctn = nullptr;
    _slide.reset();
    JAbsUIControl::deleteMe();
}

}  // namespace marbek
