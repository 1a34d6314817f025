#pragma once
// The card of an item the player owns (symbol "ItemDescribeView"): its icon
// and its description, faded in. Any release on the card closes it.
//
// Opened by the shop for an owned item:
// openScreen<JUI_DescribeView>(_data, _view, _crtl, "ItemDescribeView")->initDiscribeView(id).
#include "game/ui/base/JAbsUIControl.h"

namespace marbek {

class JUI_DescribeView : public JAbsUIControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl.ui", JUI_DescribeView)

public:
    static constexpr double FADE_SECONDS = 0.5;

    // True from initDiscribeView until deleteMe of a dialog of this kind; the
    // shop turns no page while it is set.
    static bool isShow;

    void deleteMe() override;
    void initDiscribeView(int t_id);

protected:
    void touchEventUp(rt::Event& evt) override;
};

}  // namespace marbek
