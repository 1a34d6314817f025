#pragma once
// Base of the lists whose pages hold up to five bars (the task list, the
// achievement list): a masked holder of bars, a page text "page/pages" and a
// back button; a horizontal swipe anywhere on the stage turns the page
// (wrapping both ways), the old bars sliding out while the new ones slide in.
// A subclass says how many items there are and makes the bar of an id.
//
// Opened like any screen: openScreen<JUI_X>(..., symbol, closed); `closed` is
// called once, when the list closes.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/base/BarPaging.h"
#include "game/ui/base/JAbsUIControl.h"
#include "rt/core/Function.h"
#include "rt/display/GeomData.h"
#include "rt/display/Sprite.h"
#include "rt/display/Stage.h"

namespace marbek {

class PagedBarList : public JAbsUIControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl.ui", PagedBarList)

public:
    static constexpr int PAGE_SIZE = barpaging::PAGE_SIZE;
    static constexpr const char* PAGE_TEXT = "taskPageText";

    void initUI(const std::string& t_name) override;
    void updateFrame() override;
    void deleteMe() override;
    void event_btn_back();

    // Shows page t_pageIndex (wrapped); t_lr 1 brings it in from the right,
    // -1 from the left, 0 puts it in place at once.
    void showTaskPage(int t_pageIndex, int t_lr = 0);

    int pageIndex() const { return _pageIndex; }
    // The holder of the bars (a child of the screen's clip).
    const std::shared_ptr<rt::Sprite>& ctn() const { return _ctn; }
    // Bars still sliding off the page.
    size_t leavingBars() const { return _removeViewList.size(); }

    MARBEK_UI_HANDLERS(PagedBarList, JAbsUIControl, MARBEK_HANDLER(event_btn_back))

protected:
    explicit PagedBarList(const rt::FunctionPtr& t_removeFun) : _removeFun(t_removeFun) {}

    // The number of items the pages run over (ids 1 to this number).
    virtual int itemCount() = 0;
    // A new bar for the item of that id, or null when there is none.
    virtual std::shared_ptr<rt::Sprite> barFor(int t_id) = 0;

    // The bars of the page shown, in page order.
    const std::vector<std::shared_ptr<rt::Sprite>>& bars() const { return _viewList; }
    // True from the start of deleteMe: the list no longer opens or redraws anything.
    bool closed() const { return _closed; }

private:
    void outTouchBeginEvent(rt::Event& evt);
    void outTouchEndEvent(rt::Event& evt);
    bool touchInput();

    int _pageIndex = 0;
    rt::FunctionPtr _removeFun;
    std::vector<std::shared_ptr<rt::Sprite>> _viewList;
    std::vector<barpaging::LeavingBar> _removeViewList;
    std::shared_ptr<rt::Sprite> _ctn;
    std::optional<rt::PointData> _slide;
    std::weak_ptr<rt::Stage> _stage;
    bool _closed = false;
};

}  // namespace marbek
