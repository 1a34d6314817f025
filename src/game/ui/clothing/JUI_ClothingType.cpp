/*
 * Fills the wardrobe panel with one button per clothing type, read from the panel library as the
 * prefix plus 1 to MAX_CLOTHINGTYPE(). Each button is stacked down the content and named by its
 * type number. A tap on a button stops input and hands that number to the owner's remove function
 * instead of scrolling.
 */
#include "game/ui/clothing/JUI_ClothingType.h"

#include "framework/data/JClothingDatas.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JLoadControl.h"
#include "rt/system/ClassRegistry.h"

namespace marbek {

void JUI_ClothingType::iniClothing(const rt::FunctionPtr& t_removeFun) {
    JAbsClothing::iniClothing(t_removeFun);
    _btnList = std::make_unique<std::vector<std::shared_ptr<rt::SimpleButton>>>();
    auto load = _crtl->LoadControl();
    const int types = JClothingDatas::MAX_CLOTHINGTYPE();
    for (int n = 1; n <= types; ++n) {
        auto cls = load->getClassByName(PANEL_LIBRARY, BUTTON_PREFIX + std::to_string(n)).as<rt::Class>();
        auto btn = cls ? cls->construct().as<rt::SimpleButton>() : nullptr;
        // A missing button symbol throws and stops the column part-way.
        if (!btn) throw rt::TypeError(BUTTON_PREFIX + std::to_string(n) + " is not a button", 1034);
        btn->setX(0);
        btn->setY((n - 1) * (btn->height() + BUTTON_GAP));
        // The name is read back as the type number when the button is tapped.
        btn->setName(std::to_string(n));
        _ctn->addChild(btn);
        _btnList->push_back(btn);
    }
    // With no type there is nothing to centre on: the empty column stays at
    // the panel's left edge.
    if (!_btnList->empty()) _ctn->setX((_model->width() - _btnList->back()->width()) / 2);
    _ctn->setY(TOP_GAP);
    insertBacking();
}

void JUI_ClothingType::touchEvent_End(rt::Event& evt) {
    auto button = std::dynamic_pointer_cast<rt::SimpleButton>(evt.target());
    if (isTap() && button) {
        // The panel is about to leave: no more input, and no snap back.
        removeListener();
        // A button named "3" hands 3 to the remove function; with no function the tap only stops
        // input.
        if (_removeFun) _removeFun->call({rt::Value(rt::Value(button->name()).toInt32())});
        // Returning skips the base release, so the content does not glide or snap back while the
        // panel leaves.
        return;
    }
    JAbsClothing::touchEvent_End(evt);
}

void JUI_ClothingType::deleteMe() {
    if (_btnList) {
        while (!_btnList->empty()) _btnList->pop_back();
        _btnList.reset();
    }
    // The base runs last, after the buttons are released.
    JAbsClothing::deleteMe();
}

}  // namespace marbek
