#pragma once
// The question the shop asks before selling an item the player does not own
// (symbol "ItemBuyView"): yes buys it through the bag, no closes. Without
// enough coins yes shows the "notMoney" sign and the dialog stays open for
// another try.
//
// Opening: make_shared, init(_data, _view, _crtl), initUI("ItemBuyView"),
// initBuyClothingView(id), then updateShop(the shop's purchase callback).
#include <memory>

#include "game/ui/base/JAbsUIControl.h"
#include "rt/core/Function.h"

namespace marbek {

class JUI_BuyClothingView : public JAbsUIControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl.ui", JUI_BuyClothingView)

public:
    // True from initBuyClothingView until deleteMe of a dialog of this kind;
    // the shop turns no page while it is set.
    static bool isShow;

    void deleteMe() override;
    void initBuyClothingView(int t_id);
    void event_btn_yes();
    void event_btn_no();
    // The shop's purchase callback, called with the item's id after a
    // purchase and before the dialog closes.
    void updateShop(const rt::FunctionPtr& value) { _updateShop = value; }

    int id() const { return _id; }

    MARBEK_UI_HANDLERS(JUI_BuyClothingView, JAbsUIControl, MARBEK_HANDLER(event_btn_yes), MARBEK_HANDLER(event_btn_no))

private:
    int _id = 0;
    rt::FunctionPtr _updateShop;
};

}  // namespace marbek
