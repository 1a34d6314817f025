/*
 * Runs the main game screen. initUI binds GameView's named children, closes the options group,
 * hides the coin glows and subscribes to bus events. Outside the full edition it also starts a
 * free-coins check that schedules itself again until the screen is gone. Buttons that open a
 * sub-screen hide the other buttons first and pass onScreenClosed, which shows them again when the
 * sub-screen closes. The wardrobe slides the cosplay button by each panel's width and chains the
 * category panel, the showcase and back. The camera plays a flash, then draws the main layer with
 * the UI layer hidden.
 */
#include "game/flow/JUI_Game.h"

#include <cmath>
#include <cstdio>

#include "bridges/common/CommonANE.h"
#include "framework/utils/CountTime.h"
#include "framework/system/JConfig.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JCtnControl.h"
#include "framework/system/JEvent.h"
#include "framework/data/JGameConfig.h"
#include "framework/data/JLanguageDatas.h"
#include "framework/system/JLoadControl.h"
#include "game/bg/JBgControl.h"
#include "game/coins/JFreeCoinsControl.h"
#include "game/effect/JEffectControl.h"
#include "game/effect/JEffectDeploy.h"
#include "game/flow/JGameManagerControl.h"
#include "game/item/JBagControl.h"
#include "game/player/JPlayerControl.h"
#include "game/player/JPlayerDatas.h"
#include "game/sound/JSoundControl.h"
#include "game/ui/clothing/JUI_ClothingShowcase.h"
#include "game/ui/clothing/JUI_ClothingType.h"
#include "game/ui/share/JUI_Share.h"
#include "game/ui/task/JUI_Achievement.h"
#include "game/ui/task/JUI_Task.h"
#include "rt/display/Bitmap.h"
#include "rt/display/TextField.h"
#include "rt/system/ClassRegistry.h"
#include "services/ad/JADDatas.h"
#include "services/ad/JAdControl.h"
#include "services/analytics/JFlurryControl.h"
#include "services/campaign/JMoreGameDatas.h"
#include "tween/ExtendedTween.h"

namespace marbek {

namespace {

// A substring match: "btn_adMoneyEff" matches both "btn_" and "Eff".
bool nameHas(const rt::DisplayObject& o, const char* part) { return o.name().find(part) != std::string::npos; }

// Compares by identity, not by name.
bool listed(const std::vector<rt::DisplayObjectPtr>& list, const rt::DisplayObjectPtr& o) {
    for (const auto& e : list)
        if (e == o) return true;
    return false;
}

// Anything that is not a MovieClip, a null lookup included, is left alone.
void playClip(const rt::DisplayObjectPtr& o) {
    if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(o)) clip->play();
}

void stopClip(const rt::DisplayObjectPtr& o) {
    if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(o)) clip->stop();
}

// The value is truncated: 7.9 gives "07", 12 gives "12", and NaN fails the >= test and gives "00".
std::string twoDigits(double v) {
    // A time left that is unknown (NaN) or already past shows as zero.
    const int n = v >= 0 ? static_cast<int>(v) : 0;
    return (n < 10 ? "0" : "") + std::to_string(n);
}

}  // namespace

// Throws rather than returning null, so a renamed child fails as the screen opens, not later in a
// handler.
std::shared_ptr<rt::DisplayObject> JUI_Game::child(const std::string& t_name) const {
    auto o = _model->getChildByName(t_name);
    if (!o) throw rt::TypeError("GameView has no child " + t_name, 1009);
    return o;
}

template <class T>
static std::shared_ptr<T> need(const std::shared_ptr<rt::DisplayObject>& o) {
    // o must not be null, since the error message reads its name; child() never returns null.
    auto t = std::dynamic_pointer_cast<T>(o);
    if (!t) throw rt::TypeError("GameView's " + o->name() + " is not of the expected kind", 1034);
    return t;
}

void JUI_Game::initUI(const std::string& t_name) {
    JAbsUIControl::initUI(t_name);

    auto marker = child("rolePoint");
    // The marker only carries a position: it is recorded for the player model and then taken off
    // the screen.
    JPlayerDatas::rolePoint = rt::Point::make(marker->x(), marker->y());
    _model->removeChild(marker);

    _btn_task = need<rt::SimpleButton>(child("btn_task"));
    _btn_adMoney = need<rt::SimpleButton>(child("btn_adMoney"));
    _btn_shop = need<rt::SimpleButton>(child("btn_shop"));
    _btn_achievement = need<rt::SimpleButton>(child("btn_achievement"));
    _btn_freeMoney = need<rt::Sprite>(child("btn_freeMoney"));
    _btn_cosplay = need<rt::SimpleButton>(child("btn_cosplay"));
    _btn_options = need<rt::SimpleButton>(child("btn_options"));
    _btn_lottery = need<rt::SimpleButton>(child("btn_lottery"));
    _btn_music = need<rt::MovieClip>(child("btn_music"));
    _btn_camera = need<rt::SimpleButton>(child("btn_camera"));
    _btn_share = need<rt::SimpleButton>(child("btn_share"));
    _btn_reset = need<rt::SimpleButton>(child("btn_reset"));

    // The options group starts closed; the coin glows wait for the checks.
    _btn_music->stop();
    _btn_camera->setVisible(false);
    _btn_music->setVisible(false);
    _btn_share->setVisible(false);
    _btn_reset->setVisible(false);
    child("btn_adMoneyEff")->setVisible(false);
    child("btn_freeMoneyEff")->setVisible(false);

    // With its children deaf to the mouse and button mode on, the sprite takes taps as one button.
    auto moregames = need<rt::Sprite>(child("btn_moregames"));
    stopClip(moregames->getChildByName("mc"));
    stopClip(moregames->getChildByName("btn_moregamesEff"));
    moregames->setMouseChildren(false);
    moregames->setButtonMode(true);
    _btn_freeMoney->setMouseChildren(false);

    addJEventListener(JEvent::UI_UPDATE, RT_METHOD(JUI_Game, evt_UIupdate));
    // Called once now, so the money and the ad-coins button are right before the first UI_UPDATE.
    evt_UIupdate();

    // The put-on sparkle plays once to its end each time it is started.
    auto effect = need<rt::MovieClip>(child("effect"));
    effect->stop();
    // Weak, so the script kept by the clip does not hold the clip itself.
    std::weak_ptr<rt::MovieClip> weakEffect = effect;
    // Stops on the last frame instead of looping; evt_UIupdate_player starts it again.
    effect->addFrameScript(effect->totalFrames() - 1, rt::fn([weakEffect] {
        if (auto e = weakEffect.lock()) e->stop();
    }));

    addJEventListener(JEvent::UI_UPDATE_PLAYER, RT_METHOD(JUI_Game, evt_UIupdate_player));

    // The ad-coins offer is first prepared a while after the screen opens.
    std::weak_ptr<JControlManager> weakCtrl = _crtl.get();
    [[maybe_unused]] CountTime offer(AD_OFFER_DELAY_MS, rt::fn([weakCtrl] {
        if (auto ctrl = weakCtrl.lock()) ctrl->FreeCoinsControl()->addEvent();
    }));

    // In review mode the more-games animation never starts, neither here nor in ad_ready.
    if (!JADDatas::REVIEWMODE()) playMoreGames();
    addJEventListener(JEvent::AD_READY, RT_METHOD(JUI_Game, ad_ready));

    // The strip below the 640 x 960 frame, which only tall screens show.
    auto bannerClass = _crtl->LoadControl()->getClassByName("0_UI.swf", "Banner").as<rt::Class>();
    if (auto banner = bannerClass ? bannerClass->construct().as<rt::BitmapData>() : nullptr) {
        auto strip = rt::Bitmap::make(banner, "auto", false);
        strip->setY(PHOTO_HEIGHT);
        _model->addChildAt(strip, 0);
    }

    if (JGameConfig::FULLEDITION()) {
        _btn_adMoney->setVisible(false);
        _btn_shop->setVisible(false);
        _btn_freeMoney->setVisible(false);
        child("moneyText")->setVisible(false);
        // Besides the coin UI, every child whose position is at or above and left of the origin is
        // hidden.
        for (int i = _model->numChildren() - 1; i >= 0; --i) {
            auto c = _model->getChildAt(i);
            if (c->x() <= 0 && c->y() <= 0) c->setVisible(false);
        }
    } else {
        // Only this edition starts the free-coins checks.
        checkFreeCoins();
    }
}

void JUI_Game::deleteMe() {
    // A second call returns here. Each listener is removed under the same method key it was added
    // with.
    if (isDeleted()) return;
    removeJEventListener(JEvent::UI_UPDATE, RT_METHOD(JUI_Game, evt_UIupdate));
    removeJEventListener(JEvent::UI_UPDATE_PLAYER, RT_METHOD(JUI_Game, evt_UIupdate_player));
    removeJEventListener(JEvent::AD_READY, RT_METHOD(JUI_Game, ad_ready));
    if (_clothingType) _clothingType->deleteMe();
    if (_clothingShowcase) _clothingShowcase->deleteMe();
    _clothingType = nullptr;
    _clothingShowcase = nullptr;
    JAbsUIControl::deleteMe();
}

void JUI_Game::playMoreGames() {
    auto moregames = std::dynamic_pointer_cast<rt::Sprite>(_model->getChildByName("btn_moregames"));
    if (!moregames) return;
    playClip(moregames->getChildByName("mc"));
    playClip(moregames->getChildByName("btn_moregamesEff"));
}

// ---------------------------------------------------------------- bus

void JUI_Game::evt_UIupdate(const rt::Value&) {
    // The full edition hides the money and the ad button, so there is nothing to update.
    if (JGameConfig::FULLEDITION()) return;
    checkAdMoneyBtn();
    if (auto text = std::dynamic_pointer_cast<rt::TextField>(_model->getChildByName("moneyText")))
        text->setText(std::to_string(_crtl->BagControl()->money()));
}

void JUI_Game::evt_UIupdate_player(const rt::Value&) {
    if (auto effect = std::dynamic_pointer_cast<rt::MovieClip>(_model->getChildByName("effect"))) effect->play();
}

void JUI_Game::ad_ready(const rt::Value&) {
    // One-shot: the first AD_READY unsubscribes this handler.
    removeJEventListener(JEvent::AD_READY, RT_METHOD(JUI_Game, ad_ready));
    if (!JADDatas::REVIEWMODE()) playMoreGames();
}

// ---------------------------------------------------------------- coins

void JUI_Game::checkAdMoneyBtn() {
    const bool offer = _crtl->FreeCoinsControl()->isAdFreeCoins();
    // The button is half transparent and ignores taps while no offer stands.
    _btn_adMoney->setAlpha(offer ? 1 : 0.5);
    _btn_adMoney->setMouseEnabled(offer);
    child("btn_adMoneyEff")->setVisible(offer);
}

// Example: 3,725,000 ms gives s = 3725, m ≈ 62.08 and h ≈ 1.03, which prints "01:02:05". A missing
// label leaves only the newline before the time.
std::string JUI_Game::countdownText(double t_msLeft) {
    const double s = t_msLeft / 1000;
    const double m = s / 60;
    const double h = m / 60;
    const rt::Value label = JLanguageDatas::getLanguage(JLanguageDatas::FREECOINS);
    return (label.isNullish() ? std::string() : label.toString()) + "\n" + twoDigits(std::fmod(h, 60)) + ":" +
           twoDigits(std::fmod(m, 60)) + ":" + twoDigits(std::fmod(s, 60));
}

void JUI_Game::showFreeCoins(bool t_due, double t_msLeft) {
    auto outText = std::dynamic_pointer_cast<rt::TextField>(_btn_freeMoney->getChildByName("outText"));
    auto mc = std::dynamic_pointer_cast<rt::InteractiveObject>(_btn_freeMoney->getChildByName("mc"));
    auto glow = child("btn_freeMoneyEff");
    // While the coins are due, the button takes taps and mc and the glow are shown. Otherwise the
    // countdown text shows in their place.
    _btn_freeMoney->setMouseEnabled(t_due);
    if (outText) outText->setVisible(!t_due);
    if (mc) {
        mc->setVisible(t_due);
        mc->setMouseEnabled(false);
    }
    glow->setVisible(t_due);
    // The text is written only when the coins are not due, so a negative time left never reaches
    // it.
    if (!t_due && outText) outText->setText(countdownText(t_msLeft));
}

void JUI_Game::refreshFreeCoins() {
    auto coins = _crtl->FreeCoinsControl();
    showFreeCoins(coins->isTimeFreeCoins(), coins->timeFreeCoinsTime());
}

void JUI_Game::checkFreeCoins() {
    // Returning here without scheduling again is what ends the chain of checks.
    if (!_model) return;  // the screen is gone: the checks end
    refreshFreeCoins();
    [[maybe_unused]] CountTime next(FREECOINS_CHECK_MS, RT_METHOD(JUI_Game, checkFreeCoins));
}

// ---------------------------------------------------------------- buttons

void JUI_Game::hideBtn(const std::vector<rt::DisplayObjectPtr>& t_exception) {
    for (int i = _model->numChildren() - 1; i >= 0; --i) {
        auto c = _model->getChildAt(i);
        if (listed(t_exception, c) || !nameHas(*c, "btn_")) continue;
        // Glows only go transparent, so the visibility set by checkAdMoneyBtn and showFreeCoins
        // survives and comes back when showBtn sets alpha 1.
        if (nameHas(*c, "Eff"))
            c->setAlpha(0);
        else
            c->setVisible(false);
    }
}

void JUI_Game::showBtn(const std::vector<rt::DisplayObjectPtr>& t_exception) {
    const bool full = JGameConfig::FULLEDITION();
    for (int i = _model->numChildren() - 1; i >= 0; --i) {
        auto c = _model->getChildAt(i);
        if (listed(t_exception, c) || !nameHas(*c, "btn_")) continue;
        // The options group stays hidden after hideBtn and reopens only from the options button.
        if (nameHas(*c, "camera") || nameHas(*c, "music") || nameHas(*c, "share") || nameHas(*c, "reset")) continue;
        if (nameHas(*c, "Eff")) {
            c->setAlpha(1);
            continue;
        }
        // The full edition keeps its coin buttons hidden.
        if (full && (c == _btn_adMoney || c == _btn_shop || c == _btn_freeMoney)) continue;
        c->setVisible(true);
    }
}

void JUI_Game::onScreenClosed() { showBtn(); }

rt::FunctionPtr JUI_Game::showBtnCallback() { return RT_METHOD(JUI_Game, onScreenClosed); }

void JUI_Game::event_btn_options() {
    // The camera button's visibility stands for the whole group, and all four toggle together.
    const bool open = !_btn_camera->visible();
    _btn_camera->setVisible(open);
    _btn_music->setVisible(open);
    _btn_share->setVisible(open);
    _btn_reset->setVisible(open);
}

void JUI_Game::event_btn_music() {
    auto sound = _crtl->SoundControl();
    // Frame 1 means sound on: a tap goes to frame 2 and mutes both music and sounds, and a second
    // tap undoes it.
    if (_btn_music->currentFrame() == 1) {
        _btn_music->gotoAndStop(2);
        sound->musicVolume(0);
        sound->soundVolume(0);
    } else {
        _btn_music->gotoAndStop(1);
        sound->musicVolume(1);
        sound->soundVolume(1);
    }
}

void JUI_Game::event_btn_reset() {
    auto texts = JLanguageDatas::getMessage(JLanguageDatas::MESSAGE_5);
    // On this manufacturer the outfit resets without asking.
    if (JConfig::MANUFACTURER == JConfig::MANUFACTURER_WINDOWS) {
        _crtl->PlayerControl()->reset();
        return;
    }
    std::weak_ptr<JControlManager> weakCtrl = _crtl.get();
    // Only the first button resets; any other answer (or none) keeps the outfit.
    auto answered = rt::fn([weakCtrl](const rt::Value& index) {
        auto ctrl = weakCtrl.lock();
        if (ctrl && index.isNumber() && index.toNumber() == 0) ctrl->PlayerControl()->reset();
    });
    CommonANE::getInstance()->alert(texts->getIndex(0), texts->getIndex(1), texts->getIndex(2), rt::Value(answered),
                                    texts->getIndex(3));
}

void JUI_Game::event_btn_shop() {
    hideBtn();
    _crtl->GameManagerControl()->showShop(showBtnCallback());
    // An interstitial is asked for on every second opening, when _adIndex is even, and never in
    // review mode.
    ++_adIndex;
    if (_adIndex % 2 == 0 && !JADDatas::REVIEWMODE()) _crtl->AdControl()->showAd_Indecency("main");
}

void JUI_Game::event_btn_achievement() {
    hideBtn();
    createAchievementView();
}

void JUI_Game::event_btn_task() {
    hideBtn();
    createTaskView();
}

void JUI_Game::event_btn_freeMoney() {
    auto coins = _crtl->FreeCoinsControl();
    // A tap that arrives after the coins were claimed (before the next
    // one-second check has switched the button off) pays nothing.
    if (!coins->isTimeFreeCoins()) return;
    coins->getTimeFreeCoins();
    _crtl->FlurryControl()->logEvent("FreeCoins");
    // Off at once, not at the next check: a quick second tap finds it so.
    refreshFreeCoins();
}

void JUI_Game::event_btn_adMoney() {
    _crtl->FlurryControl()->logEvent("AdTouch");
    _crtl->FreeCoinsControl()->getAdFreeCoins();
}

void JUI_Game::event_btn_moregames() { JMoreGameDatas::moreGame(); }

void JUI_Game::event_btn_camera() {
    // The flash plays first; the photo is taken once it is over.
    auto deploy = std::make_shared<JEffectDeploy>();
    deploy->effName = JEffectDeploy::EFFECT_PHOTO;
    // Without the class, model is null and initEffect throws, so there is no flash and no photo.
    auto cls = _crtl->LoadControl()->getClassByName("1_UI.swf", JEffectDeploy::EFFECT_PHOTO).as<rt::Class>();
    deploy->model = cls ? cls->construct().as<rt::Sprite>() : nullptr;
    deploy->point = rt::Point::make(0, 0);
    deploy->ctn = _crtl->CtnControl()->effectLayer();
    deploy->showType = JEffectDeploy::SHOW_TYPE_ALPHA;
    deploy->removeType = JEffectDeploy::REMOVE_TYPE_PLAYOVER;
    // This runs after the flash has left its container.
    deploy->onComplete = RT_METHOD(JUI_Game, createSharePhotoView);
    // Nothing keeps the control here; the running set holds it until the effect ends.
    std::make_shared<JEffectControl>()->initEffect(deploy);
    _crtl->SoundControl()->playSound("S_Btn_Camera");
}

void JUI_Game::event_btn_share() { createShareGameView(); }

void JUI_Game::event_btn_lottery() { _crtl->BgControl()->changeBg(0); }

void JUI_Game::createTaskView() {
    openScreen<JUI_Task>(_data, _view, _crtl, "TaskView", showBtnCallback());
}

void JUI_Game::createAchievementView() {
    openScreen<JUI_Achievement>(_data, _view, _crtl, "AchievementView", showBtnCallback());
}

void JUI_Game::createSharePhotoView() {
    // The screen may have closed while the flash was fading.
    if (!_model) return;
    openScreen<JUI_Share>(_data, _view, _crtl, "SharePhotoView", showBtnCallback())->photo(camera());
}

void JUI_Game::createShareGameView() {
    openScreen<JUI_Share>(_data, _view, _crtl, "ShareGameView", showBtnCallback())->photo(camera());
}

std::shared_ptr<rt::BitmapData> JUI_Game::camera() {
    auto layers = _crtl->CtnControl();
    // The UI layer is hidden for the draw so that the buttons stay out of the photo. It is shown
    // again even when the draw throws.
    layers->uiLayer()->setVisible(false);
    // An opaque white 640 x 960 bitmap under whatever the main layer draws.
    auto photo = rt::BitmapData::make(PHOTO_WIDTH, PHOTO_HEIGHT, false, 0xFFFFFFFF);
    try {
        photo->draw(layers->mainLayer());
    } catch (...) {
        layers->uiLayer()->setVisible(true);
        throw;
    }
    layers->uiLayer()->setVisible(true);
    return photo;
}

// ---------------------------------------------------------------- wardrobe

void JUI_Game::slideCosplay(double dx, const rt::Value& onComplete) {
    // The tween passes through a single point: the button's x plus dx, at the same y.
    auto vars = rt::Object::make(
        {{"bezierThrough", rt::Value(rt::Array::make({rt::Value(rt::Object::make(
                               {{"x", _btn_cosplay->x() + dx}, {"y", _btn_cosplay->y()}}))}))}});
    if (!onComplete.isNullish()) vars->set("onComplete", onComplete);
    tween::ExtendedTween::to(rt::Value(_btn_cosplay), PANEL_SLIDE_SECONDS, rt::Value(vars));
}

void JUI_Game::event_btn_cosplay() {
    // Refuses a tap while a panel is open or while a slide has the button disabled. The button
    // stays disabled until closeWardrobe.
    if (_clothingType || !_btn_cosplay->mouseEnabled()) return;
    _btn_cosplay->setMouseEnabled(false);
    _crtl->PlayerControl()->moveIn();
    hideBtn({_btn_cosplay});
    createShop();
}

void JUI_Game::createShop() {
    if (!_model) return;
    _clothingType = std::make_shared<JUI_ClothingType>();
    _clothingType->init(_data, _view, _crtl);
    std::weak_ptr<JUI_Game> weak = std::static_pointer_cast<JUI_Game>(shared_from_this());
    // Called without a type after a touch outside the panel (close), with
    // the type after a tap on a category.
    _clothingType->iniClothing(rt::fn([weak](const rt::Args& args) {
        // No argument counts as 0, meaning close.
        if (auto self = weak.lock()) self->removeClothingType(args.empty() ? 0 : args[0].toInt32());
    }));
    slideCosplay(-_clothingType->model()->width());
}

void JUI_Game::removeClothingType(int t_type) {
    if (!_clothingType) return;
    // Stored for createClothingShowcase, which runs only when the slide ends.
    _showType = t_type;
    const double width = _clothingType->model() ? _clothingType->model()->width() : 0;
    // Type 0 closes the wardrobe once the slide ends; type 3, say, opens the showcase of type 3.
    slideCosplay(width, rt::Value(t_type != 0 ? RT_METHOD(JUI_Game, createClothingShowcase)
                                              : RT_METHOD(JUI_Game, closeWardrobe)));
    auto panel = _clothingType;
    // Cleared before moveDispose so that a call made during the dispose finds no panel.
    _clothingType = nullptr;
    panel->moveDispose();
}

void JUI_Game::closeWardrobe() {
    if (!_model) return;
    showBtn();
    _crtl->PlayerControl()->moveOut();
    // Only here does the cosplay button take taps again.
    _btn_cosplay->setMouseEnabled(true);
}

void JUI_Game::createClothingShowcase() {
    if (!_model) return;
    _clothingShowcase = std::make_shared<JUI_ClothingShowcase>(_showType);
    _clothingShowcase->init(_data, _view, _crtl);
    _clothingShowcase->iniClothing(RT_METHOD(JUI_Game, removeClothingShowcase));
    slideCosplay(-_clothingShowcase->model()->width());
}

void JUI_Game::removeClothingShowcase() {
    if (!_clothingShowcase) return;
    const double width = _clothingShowcase->model() ? _clothingShowcase->model()->width() : 0;
    // Closing the showcase slides back and reopens the category panel, not the whole screen.
    slideCosplay(width, rt::Value(RT_METHOD(JUI_Game, createShop)));
    auto panel = _clothingShowcase;
    _clothingShowcase = nullptr;
    panel->moveDispose();
}

}  // namespace marbek
