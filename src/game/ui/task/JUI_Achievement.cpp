#include "game/ui/task/JUI_Achievement.h"

#include <string>
#include <utility>

#include "framework/system/JControlManager.h"
#include "framework/system/JLoadControl.h"
#include "framework/data/JLoadTypeDatas.h"
#include "framework/system/JSystemContorl.h"
#include "game/achievement/JAbsAchievement.h"
#include "game/achievement/JAchievementControl.h"
#include "game/achievement/JAchievementDatas.h"
#include "rt/display/MovieClip.h"
#include "rt/display/TextField.h"
#include "rt/system/ClassRegistry.h"

namespace marbek {

double JUI_Achievement::progressBarX(double reached, double needed) {
    if (needed <= 0) return 0;
    return reached / needed * PROGRESS_WIDTH - PROGRESS_WIDTH;
}

bool JUI_Achievement::touchInput() {
    return _crtl->SystemContorl()->usesTouch();
}

void JUI_Achievement::initUI(const std::string& t_name) {
    JAbsUIControl::initUI(t_name);
    _stage = barpaging::listenForSwipes(*_model, touchInput(), RT_METHOD(JUI_Achievement, outTouchBeginEvent),
                                        RT_METHOD(JUI_Achievement, outTouchEndEvent));
    _achievementViewList.clear();
    _achievementRemoveViewList.clear();
    _ctn = barpaging::addHolder(*_model);
    showTaskPage(0, 0);
    barpaging::maskToContent(_ctn);
}

void JUI_Achievement::updateFrame() {
    JAbsUIControl::updateFrame();
    removeAchievementList();
}

void JUI_Achievement::event_btn_back() { deleteMe(); }

void JUI_Achievement::outTouchBeginEvent(rt::Event&) {
    if (!_model) return;
    _slide = rt::PointData{_model->mouseX(), _model->mouseY()};
}

void JUI_Achievement::outTouchEndEvent(rt::Event&) {
    if (!_slide || !_model) return;
    const int step = barpaging::swipeStep(_slide->x, _model->mouseX());
    if (step != 0) showTaskPage(_pageIndex + step, step);
}

void JUI_Achievement::initMove(int t_type, const std::vector<std::shared_ptr<rt::Sprite>>& t_arr) {
    barpaging::slide(t_type, {t_arr.begin(), t_arr.end()});
}

void JUI_Achievement::showTaskPage(int t_pageIndex, int t_lr) {
    const auto achievements = _crtl->AchievementControl();
    // The table's count: the list pages over every id, whether or not an
    // achievement could be made of its record.
    const int count = JAchievementDatas::ACHIEVEMENT_MAX_NUM;
    const int page = barpaging::wrapPage(t_pageIndex, count);
    if (!_achievementViewList.empty()) {
        std::vector<std::shared_ptr<rt::Sprite>> leaving;
        while (!_achievementViewList.empty()) {
            auto bar = _achievementViewList.back();
            _achievementViewList.pop_back();
            _achievementRemoveViewList.push_back({bar, -1, -1});
            leaving.push_back(bar);
        }
        initMove(t_lr == 1 ? 1 : 2, leaving);
    }
    _pageIndex = page;
    for (int i = 1; i <= PAGE_MAX_ACHIEVEMENTNUM; ++i) {
        const auto a = achievements->getAchievementById(page * PAGE_MAX_ACHIEVEMENTNUM + i);
        if (!a) continue;
        auto bar = createAchievementBarView(a);
        bar->setY((i - 1) * (bar->height() + barpaging::BAR_GAP));
        bar->setX(t_lr * barpaging::SLIDE_DISTANCE);
        _ctn->addChild(bar);
        _achievementViewList.push_back(bar);
    }
    if (auto text = _model->child<rt::TextField>("taskPageText"))
        text->setText(std::to_string(page + 1) + "/" + std::to_string(barpaging::lastPage(count) + 1));
    if (t_lr != 0) initMove(t_lr == 1 ? 1 : 2, _achievementViewList);
}

std::shared_ptr<rt::Sprite> JUI_Achievement::createAchievementBarView(
    const std::shared_ptr<JAbsAchievement>& t_achievement, std::shared_ptr<rt::Sprite> t_mc) {
    if (!t_mc) {
        auto cls = _crtl->LoadControl()->getClassByName(JLoadTypeDatas::TYPE_UI, BAR_SYMBOL).as<rt::Class>();
        t_mc = cls ? cls->construct().as<rt::Sprite>() : nullptr;
        if (!t_mc) throw rt::TypeError(std::string("The symbol ") + BAR_SYMBOL + " is not a sprite", 1034);
    }
    t_mc->setName(BAR_PREFIX + std::to_string(t_achievement->id()));
    if (auto t = t_mc->child<rt::TextField>("achievementName")) t->setText(t_achievement->name());
    if (auto t = t_mc->child<rt::TextField>("describe")) t->setText(t_achievement->describe());
    if (auto rewards = t_mc->child<rt::MovieClip>("rewards")) rewards->gotoAndStop(t_achievement->money() != 0 ? 1 : 2);
    const auto p = t_achievement->progress();
    const rt::Value reached = p ? p->getIndex(0) : rt::Value(0);
    const rt::Value needed = p ? p->getIndex(1) : rt::Value(0);
    if (auto t = t_mc->child<rt::TextField>("progressText")) t->setText(reached.toString() + "/" + needed.toString());
    if (auto progressBar = t_mc->child<rt::Sprite>("progressBar"))
        if (auto bar = progressBar->child<rt::DisplayObject>("bar"))
            bar->setX(progressBarX(reached.toNumber(), needed.toNumber()));
    if (auto complete = t_mc->child<rt::DisplayObject>("complete")) complete->setVisible(t_achievement->isComplete());
    return t_mc;
}

void JUI_Achievement::removeAchievementList() { barpaging::clearSettled(_achievementRemoveViewList); }

void JUI_Achievement::deleteMe() {
    if (_closed) return;
    _closed = true;
    auto self = shared_from_this();
    barpaging::stopListeningForSwipes(_stage, RT_METHOD(JUI_Achievement, outTouchBeginEvent), RT_METHOD(JUI_Achievement, outTouchEndEvent));
    if (auto closed = std::exchange(_removeFun, nullptr)) closed->call();
    JAbsUIControl::deleteMe();
}

}  // namespace marbek
