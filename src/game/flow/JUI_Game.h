#pragma once
// The main game screen ("GameView"): built when play begins and open for the
// rest of the run. It shows the balance and the coin buttons with the
// free-coins countdown, opens the shop, the task and achievement screens,
// the share panels and the wardrobe panels, and holds the options group
// (camera, music, share, reset), the background change and the more-games
// link.
//
// While another screen or the wardrobe is open its buttons are hidden
// (hideBtn); showBtn, handed to those screens as their close callback, shows
// them again with the options group closed.
#include <memory>
#include <string>
#include <vector>

#include "game/ui/base/JAbsUIControl.h"
#include "rt/core/Value.h"
#include "rt/display/BitmapData.h"
#include "rt/display/SimpleButton.h"
#include "rt/display/Sprite.h"

namespace marbek {

class JUI_ClothingType;
class JUI_ClothingShowcase;

class JUI_Game : public JAbsUIControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl.ui", JUI_Game)

public:
    static constexpr double PANEL_SLIDE_SECONDS = 0.25;
    static constexpr double FREECOINS_CHECK_MS = 1000;
    static constexpr double AD_OFFER_DELAY_MS = 5000;
    static constexpr int PHOTO_WIDTH = 640;
    static constexpr int PHOTO_HEIGHT = 960;

    void initUI(const std::string& t_name) override;
    void deleteMe() override;

    // Bus listeners: the balance changed, an item was put on, the ad
    // configuration arrived.
    void ad_ready(const rt::Value& e);
    void evt_UIupdate_player(const rt::Value& t_evt);
    void evt_UIupdate(const rt::Value& t_evt = rt::Value::null());

    // Hide or show the screen's buttons (children whose name holds "btn_"),
    // but those in t_exception. Glows ("Eff" in the name) fade instead, so
    // that their visibility stays with the coin checks. showBtn leaves the
    // options group closed.
    void hideBtn(const std::vector<rt::DisplayObjectPtr>& t_exception = {});
    void showBtn(const std::vector<rt::DisplayObjectPtr>& t_exception = {});

    // The wardrobe: type panel, then the showcase of the chosen type, back to
    // the type panel, closed when the type panel reports type 0.
    void removeClothingType(int t_type = 0);
    void removeClothingShowcase();

    // Brings the ad-coins button in line with the ad-coins offer.
    void checkAdMoneyBtn();
    // The scene without any screen or panel: background, model, effects.
    std::shared_ptr<rt::BitmapData> camera();

    // Shows the free-coins button as the coins stand: due (the button takes
    // input, its glow shows) or not yet (the countdown of t_msLeft).
    void showFreeCoins(bool t_due, double t_msLeft);

    // "freeCoins" text, a line break and the time left as hh:mm:ss (each
    // field taken modulo 60, as the countdown has always shown it).
    static std::string countdownText(double t_msLeft);

    // The button handlers, reached by the routing of the screen base.
    void event_btn_adMoney();
    void event_btn_shop();
    void event_btn_achievement();
    void event_btn_freeMoney();
    void event_btn_moregames();
    void event_btn_options();
    void event_btn_cosplay();
    void event_btn_camera();
    void event_btn_share();
    void event_btn_reset();
    void event_btn_music();
    void event_btn_lottery();
    void event_btn_task();

    MARBEK_UI_HANDLERS(JUI_Game, JAbsUIControl, MARBEK_HANDLER(event_btn_adMoney), MARBEK_HANDLER(event_btn_shop),
                       MARBEK_HANDLER(event_btn_achievement), MARBEK_HANDLER(event_btn_freeMoney),
                       MARBEK_HANDLER(event_btn_moregames), MARBEK_HANDLER(event_btn_options),
                       MARBEK_HANDLER(event_btn_cosplay), MARBEK_HANDLER(event_btn_camera),
                       MARBEK_HANDLER(event_btn_share), MARBEK_HANDLER(event_btn_reset),
                       MARBEK_HANDLER(event_btn_music), MARBEK_HANDLER(event_btn_lottery),
                       MARBEK_HANDLER(event_btn_task))

    // The open wardrobe panels (null while closed) and the shop openings so far.
    const std::shared_ptr<JUI_ClothingType>& clothingType() const { return _clothingType; }
    const std::shared_ptr<JUI_ClothingShowcase>& clothingShowcase() const { return _clothingShowcase; }
    int adIndex() const { return _adIndex; }

private:
    void createShop();
    void createClothingShowcase();
    void closeWardrobe();
    void createTaskView();
    void createAchievementView();
    void createSharePhotoView();
    void createShareGameView();
    void checkFreeCoins();
    // Shows the free-coins button as the coins stand now.
    void refreshFreeCoins();
    // Slides the cosplay button by dx along with a panel; then calls onComplete.
    void slideCosplay(double dx, const rt::Value& onComplete = rt::Value::null());
    // showBtn() as a no-argument callback for the screens this one opens.
    rt::FunctionPtr showBtnCallback();
    void onScreenClosed();
    void playMoreGames();
    std::shared_ptr<rt::DisplayObject> child(const std::string& t_name) const;

    int _showType = 0;
    int _adIndex = 0;
    std::shared_ptr<rt::SimpleButton> _btn_task;
    std::shared_ptr<rt::SimpleButton> _btn_adMoney;
    std::shared_ptr<rt::SimpleButton> _btn_shop;
    std::shared_ptr<rt::SimpleButton> _btn_achievement;
    std::shared_ptr<rt::Sprite> _btn_freeMoney;
    std::shared_ptr<rt::SimpleButton> _btn_cosplay;
    std::shared_ptr<rt::SimpleButton> _btn_options;
    std::shared_ptr<rt::SimpleButton> _btn_lottery;
    std::shared_ptr<rt::MovieClip> _btn_music;
    std::shared_ptr<rt::SimpleButton> _btn_camera;
    std::shared_ptr<rt::SimpleButton> _btn_share;
    std::shared_ptr<rt::SimpleButton> _btn_reset;
    std::shared_ptr<JUI_ClothingType> _clothingType;
    std::shared_ptr<JUI_ClothingShowcase> _clothingShowcase;
};

}  // namespace marbek
