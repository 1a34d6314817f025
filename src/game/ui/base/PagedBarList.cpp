/*
 * Shows items a page at a time as stacked bars. initUI builds the screen, hooks press and release
 * on the stage for swipes, adds the holder of bars to the clip and puts page 0 in place. A press
 * records the pointer, and the release turns one page when barpaging::swipeStep gives a non-zero
 * step. showTaskPage moves the shown bars into _removeViewList and slides them out, then asks
 * barFor for the new page's bars and slides them in. updateFrame drops leaving bars once
 * barpaging::clearSettled finds them settled, and deleteMe, guarded by _closed, undoes all of this
 * once.
 */
#include "game/ui/base/PagedBarList.h"

#include <utility>

#include "framework/system/JControlManager.h"
#include "framework/system/JSystemContorl.h"
#include "rt/display/TextField.h"

namespace marbek {

bool PagedBarList::touchInput() { return _crtl->SystemContorl()->usesTouch(); }

void PagedBarList::initUI(const std::string& t_name) {
    JAbsUIControl::initUI(t_name);
    // The stage is kept so that deleteMe unhooks the swipe listeners from the same stage they were
    // added to.
    _stage = barpaging::listenForSwipes(*_model, touchInput(), RT_METHOD(PagedBarList, outTouchBeginEvent),
                                        RT_METHOD(PagedBarList, outTouchEndEvent));
    // Both lists start empty, so the first showTaskPage finds no old bars to slide away.
    _viewList.clear();
    _removeViewList.clear();
    _ctn = barpaging::addHolder(*_model);
    // A t_lr of 0 places page 0's bars at x 0 with no slide.
    showTaskPage(0, 0);
    barpaging::maskToContent(_ctn);
}

void PagedBarList::updateFrame() {
    JAbsUIControl::updateFrame();
    barpaging::clearSettled(_removeViewList);
}

void PagedBarList::event_btn_back() { deleteMe(); }

void PagedBarList::outTouchBeginEvent(rt::Event&) {
    if (!_model) return;
    _slide = rt::PointData{_model->mouseX(), _model->mouseY()};
}

void PagedBarList::outTouchEndEvent(rt::Event&) {
    if (!_slide || !_model) return;
    // A step of 0 (too short a swipe) leaves the page as it is; otherwise its sign picks the
    // direction.
    const int step = barpaging::swipeStep(_slide->x, _model->mouseX());
    if (step != 0) showTaskPage(_pageIndex + step, step);
}

void PagedBarList::showTaskPage(int t_pageIndex, int t_lr) {
    const int count = itemCount();
    const int pages = barpaging::lastPage(count) + 1;
    // The requested index is wrapped into the page range, so a step past either end comes round to
    // the other end.
    const int page = barpaging::wrapPage(t_pageIndex, pages);
    if (!_viewList.empty()) {
        std::vector<std::shared_ptr<rt::DisplayObject>> leaving;
        while (!_viewList.empty()) {
            auto bar = _viewList.back();
            _viewList.pop_back();
            // The leaving bar stays in the holder; updateFrame clears it once settled, and
            // deleteMe detaches any still there.
            _removeViewList.push_back({bar, -1, -1});
            leaving.push_back(bar);
        }
        // Direction code 1 is used only for t_lr 1; -1 and 0 both use 2.
        barpaging::slide(t_lr == 1 ? 1 : 2, leaving);
    }
    _pageIndex = page;
    for (int i = 1; i <= PAGE_SIZE; ++i) {
        // Page p asks for ids p*PAGE_SIZE+1 to (p+1)*PAGE_SIZE, so page 0 starts at id 1.
        auto bar = barFor(page * PAGE_SIZE + i);
        // A missing id leaves its slot empty: the y below uses the slot number i, not a count of
        // the bars placed.
        if (!bar) continue;
        bar->setY((i - 1) * (bar->height() + barpaging::BAR_GAP));
        // A bar starts SLIDE_DISTANCE off to the side the page comes from, or at 0 when t_lr is 0.
        bar->setX(t_lr * barpaging::SLIDE_DISTANCE);
        _ctn->addChild(bar);
        _viewList.push_back(bar);
    }
    if (auto text = _model->child<rt::TextField>(PAGE_TEXT))
        text->setText(std::to_string(page + 1) + "/" + std::to_string(pages));
    if (t_lr != 0) barpaging::slide(t_lr == 1 ? 1 : 2, {_viewList.begin(), _viewList.end()});
}

void PagedBarList::deleteMe() {
    if (_closed) return;
    _closed = true;
    // Keeps the list alive while the closed function and the base run, either of which may drop
    // the last outside hold.
    auto self = shared_from_this();
    barpaging::stopListeningForSwipes(_stage, RT_METHOD(PagedBarList, outTouchBeginEvent),
                                      RT_METHOD(PagedBarList, outTouchEndEvent));
    if (_ctn) {
        // A bar is detached only while the holder is still its parent.
        for (const auto& bar : _viewList)
            if (bar->parent() == _ctn) _ctn->removeChild(bar);
        for (const auto& entry : _removeViewList)
            if (entry.bar->parent() == _ctn) _ctn->removeChild(entry.bar);
        if (_model && _ctn->parent() == _model) _model->removeChild(_ctn);
    }
    // std::exchange clears the function before calling it, so a re-entrant close cannot call it
    // twice.
    if (auto closed = std::exchange(_removeFun, nullptr)) closed->call();
    _viewList.clear();
    _removeViewList.clear();
    _ctn = nullptr;
    _slide.reset();
    // The base runs last, after the list's own additions are undone.
    JAbsUIControl::deleteMe();
}

}  // namespace marbek
