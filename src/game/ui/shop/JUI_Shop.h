#pragma once
// The shop (symbol "ShopView"): up to twelve category buttons, one per
// clothing type; a category opens pages of up to twelve item cells showing
// the icon and the price or the owned face. A horizontal swipe turns the page
// (past the last page comes the first), a tap on a cell opens the buy dialog
// (not owned) or the description card (owned), and the back button returns
// from the pages to the categories and from the categories out of the shop.
// Buttons and cells fly in and out sideways, one more each frame, and settle
// with a springy tilt.
//
// Opening: openScreen<JUI_Shop>(_data, _view, _crtl, "ShopView", closed);
// `closed` is called once, without arguments, when the shop has gone.
//
// Delayed starts (the 500 ms pause before buttons or cells fly in, the
// 150 ms before a tilt springs back) hold the shop weakly and do nothing once
// it has closed; a delayed start also gives way when another move began or
// another page was built while it waited, so that a stale start can never
// replace the sequence that is under way.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/base/BarPaging.h"
#include "game/ui/base/JAbsUIControl.h"
#include "game/ui/shop/ShopMoveSequence.h"
#include "rt/core/Function.h"
#include "rt/display/GeomData.h"
#include "rt/display/Sprite.h"
#include "rt/display/Stage.h"

namespace marbek {

class JUI_Shop : public JAbsUIControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl.ui", JUI_Shop)

public:
    static constexpr double SLIDE_IN_SECONDS = 0.25;
    static constexpr double MOVE_SECONDS = 0.5;
    static constexpr double SETTLE_SECONDS = 1;
    static constexpr double DISPOSE_SECONDS = 0.5;
    static constexpr double START_DELAY_MS = 500;
    static constexpr double SETTLE_DELAY_MS = 150;

    explicit JUI_Shop(rt::FunctionPtr t_showFun);

    void deleteMe() override;
    void initUI(const std::string& t_name) override;
    void updateFrame() override;

    // The back button: from the pages to the categories, from the categories out.
    void event_btn_back();
    // Plays the purchase effect inside t_sprite.
    void createEffect(const std::shared_ptr<rt::DisplayObjectContainer>& t_sprite);

    // What the shop shows, for the screens that watch it.
    bool isShowItem() const { return _isShowItem; }
    int shopType() const { return _shopType; }
    int pageIndex() const { return _pageIndex; }
    const std::vector<std::shared_ptr<rt::Sprite>>& itemList() const { return _itemList; }
    size_t itemRemoveCount() const { return _itemRemoveList.size(); }
    bool isMoving() const { return _moves.running(); }

    MARBEK_UI_HANDLERS(JUI_Shop, JAbsUIControl, MARBEK_HANDLER(event_btn_back))

protected:
    void touchEventUp(rt::Event& evt) override;

private:
    void showMoney();
    void outTouchBeginEvent(rt::Event& evt);
    void outTouchEndEvent(rt::Event& evt);
    void createDescribeView(int t_id);
    void createBuyView(int t_id);
    void updateShop(int t_id);
    void shopMoveIn(int t_value);
    void shopMoveOut();
    void backToShop();
    void initMove(int t_type, std::vector<rt::DisplayObjectPtr> t_list, rt::FunctionPtr t_onComplete = nullptr);
    void move();
    void showItemPage(int t_page = 0);
    void createItem(int t_fr);
    void removeItemList();
    void dispose();

    // The category buttons still on the clip, "shop_1" up to the first missing number.
    std::vector<rt::DisplayObjectPtr> shopButtons() const;
    // Starts one object of a move sequence by its kind.
    void startMove(const rt::DisplayObjectPtr& o, int kind);
    // initMove after the start pause, unless the shop closed or moved on meanwhile.
    void initMoveLater(int t_type, std::vector<rt::DisplayObjectPtr> t_list);
    void leave(const std::shared_ptr<rt::Sprite>& cell);
    int recordCount() const;

    int _shopType = 0;
    int _pageIndex = 0;
    std::vector<std::shared_ptr<rt::Sprite>> _itemList;
    std::shared_ptr<rt::Array> _itemAllList;
    std::vector<barpaging::LeavingBar> _itemRemoveList;
    std::vector<rt::PointData> _itemPoint;
    rt::FunctionPtr _showFun;
    bool _isShowItem = false;
    ShopMoveSequence _moves;
    std::optional<rt::PointData> _slide;
    // A dialog was open when the finger went down. A card closes inside its
    // own release, before the stage hears that release; without this the
    // swipe that closed it would also turn the page under it.
    bool _slideOverDialog = false;

    std::weak_ptr<rt::Stage> _stage;
    // Counts the moves begun and the delayed starts scheduled; a delayed
    // start runs only if the count has not moved since it was scheduled.
    uint64_t _moveSerial = 0;
};

}  // namespace marbek
