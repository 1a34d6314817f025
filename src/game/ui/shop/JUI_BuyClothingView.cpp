#include "game/ui/shop/JUI_BuyClothingView.h"

#include "framework/system/JControlManager.h"
#include "game/item/JBagControl.h"
#include "rt/system/ResetStatic.h"

namespace marbek {

bool JUI_BuyClothingView::isShow = false;

namespace {

// A fresh start of the system has no dialog open.
const rt::ResetStatic resetsShown{[] { JUI_BuyClothingView::isShow = false; }};

}  // namespace

void JUI_BuyClothingView::initBuyClothingView(int t_id) {
    isShow = true;
    _id = t_id;
    if (auto sign = _model->getChildByName("notMoney")) sign->setVisible(false);
}

void JUI_BuyClothingView::event_btn_yes() {
    myTrace("确定");
    if (_crtl->BagControl()->buyClothing(_id)) {
        // The shop turns the cell before the dialog goes, so the owned face
        // and the effect show while the dialog's clip is being removed.
        if (auto update = _updateShop) update->call({rt::Value(_id)});
        deleteMe();
    } else if (_model) {
        if (auto sign = _model->getChildByName("notMoney")) sign->setVisible(true);
    }
}

void JUI_BuyClothingView::event_btn_no() {
    myTrace("取消");
    deleteMe();
}

void JUI_BuyClothingView::deleteMe() {
    if (isDeleted()) return;
    _updateShop = nullptr;
    isShow = false;
    JAbsUIControl::deleteMe();
}

}  // namespace marbek
