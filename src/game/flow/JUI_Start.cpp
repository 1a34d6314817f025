/*
 * Builds the start screen from its model clip: it picks the frame and title picture by aspect
 * ratio, puts the picture behind the buttons, and starts the more-games animations unless review
 * mode is set. Since that check may come too early, a one-shot AD_READY listener repeats it.
 * deleteMe also removes that listener. Starting play hands over to the game manager and then
 * closes the screen.
 */
#include "game/flow/JUI_Start.h"

#include "framework/system/JConfig.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JLoadControl.h"
#include "framework/data/JLoadTypeDatas.h"
#include "game/flow/JGameManagerControl.h"
#include "rt/core/Errors.h"
#include "rt/display/Bitmap.h"
#include "rt/display/BitmapData.h"
#include "rt/display/TextField.h"
#include "rt/system/ClassRegistry.h"
#include "services/ad/JADDatas.h"
#include "services/ad/JAdControl.h"
#include "services/analytics/JFlurryControl.h"
#include "services/campaign/JMoreGameDatas.h"

namespace marbek {

void JUI_Start::initUI(const std::string& t_name) {
    JAbsUIControl::initUI(t_name);
    _model->stop();
    const bool tall = JConfig::STAGE_ASPECT_RATIO == 4;
    _model->gotoAndStop(tall ? 2 : 1);
    const char* pictureName = tall ? "Main_1136" : "Main_960";
    auto cls = _crtl->LoadControl()->getClassByName(JLoadTypeDatas::TYPE_UI0, pictureName).as<rt::Class>();
    auto pixels = cls ? cls->construct().as<rt::BitmapData>() : nullptr;
    // A missing class and a class that does not construct a BitmapData both end here, with error
    // code 1034.
    if (!pixels) throw rt::TypeError(std::string("The symbol ") + pictureName + " is not a picture", 1034);
    // Behind every button.
    _model->addChildAt(rt::Bitmap::make(pixels, "auto", true), 0);

    _btn_startGame = _model->child<rt::SimpleButton>("btn_startGame");
    _btn_moreGame = _model->child<rt::MovieClip>("btn_moreGame");
    if (auto version = _model->child<rt::TextField>("versionText")) version->setText(JConfig::VERSION);
    if (_btn_moreGame) {
        // One name for the whole button: its animated children take no input.
        _btn_moreGame->setMouseChildren(false);
        _btn_moreGame->setButtonMode(true);
        // Both animations start stopped; only playMoreGameAnimations starts them, so in review
        // mode they stay still.
        if (auto mc = _btn_moreGame->child<rt::MovieClip>("mc")) mc->stop();
        if (auto eff = _btn_moreGame->child<rt::MovieClip>("btn_moreGameEff")) eff->stop();
    }
    // In review mode the screen shows no advertising, the more-games button's
    // animations included.
    if (!JADDatas::REVIEWMODE()) {
        playMoreGameAnimations();
        _crtl->AdControl()->showAd_Indecency("start");
    }
    addJEventListener(JEvent::AD_READY, RT_METHOD(JUI_Start, ad_ready));
}

void JUI_Start::playMoreGameAnimations() {
    if (!_btn_moreGame) return;
    if (auto mc = _btn_moreGame->child<rt::MovieClip>("mc")) mc->play();
    if (auto eff = _btn_moreGame->child<rt::MovieClip>("btn_moreGameEff")) eff->play();
}

void JUI_Start::ad_ready(JEvent&) {
    // Removed first, so the handler runs at most once per screen even if AD_READY is sent again.
    removeJEventListener(JEvent::AD_READY, RT_METHOD(JUI_Start, ad_ready));
    // Review mode is known only once the ad configuration has arrived.
    if (!JADDatas::REVIEWMODE()) playMoreGameAnimations();
}

void JUI_Start::event_btn_startGame() {
    _crtl->FlurryControl()->logEvent("StartGame");
    _crtl->GameManagerControl()->playGame();
    // Closed only after playGame; deleteMe also drops the AD_READY listener if the ad
    // configuration never arrived.
    deleteMe();
}

void JUI_Start::event_btn_moreGame() {
    _crtl->FlurryControl()->logEvent("MoreGames");
    JMoreGameDatas::moreGame();
}

void JUI_Start::deleteMe() {
    // Without this, a screen closed before AD_READY would keep its listener registered after
    // deletion.
    removeJEventListener(JEvent::AD_READY, RT_METHOD(JUI_Start, ad_ready));
    JAbsUIControl::deleteMe();
}

}  // namespace marbek
