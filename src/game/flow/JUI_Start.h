#pragma once
// The start screen ("StartGameView"): the title picture, the start button,
// the more-games button with its two animations, and the version text. It is
// built while the UI layer is still transparent and fades in with it; the
// start button starts play and closes the screen.
#include <memory>
#include <string>

#include "framework/system/JEvent.h"
#include "game/ui/base/JAbsUIControl.h"
#include "rt/display/MovieClip.h"
#include "rt/display/SimpleButton.h"

namespace marbek {

class JUI_Start : public JAbsUIControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl.ui", JUI_Start)

public:
    // Frame 2 over "Main_1136" on tall screens, frame 1 over "Main_960" else.
    void initUI(const std::string& t_name) override;
    void deleteMe() override;

    void event_btn_startGame();
    // Opens the more-games link of the platform.
    void event_btn_moreGame();

    MARBEK_UI_HANDLERS(JUI_Start, JAbsUIControl, MARBEK_HANDLER(event_btn_startGame), MARBEK_HANDLER(event_btn_moreGame))

private:
    void ad_ready(JEvent& e);
    // The more-games button's two animations, "mc" and "btn_moreGameEff".
    void playMoreGameAnimations();

    std::shared_ptr<rt::SimpleButton> _btn_startGame;
    std::shared_ptr<rt::MovieClip> _btn_moreGame;
};

}  // namespace marbek
