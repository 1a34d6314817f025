// The main game screen's own behaviour: its start state, the countdown text,
// hiding and showing the buttons, the options group, the music switch, the
// reset on the desktop, the balance and the photo.
#include <gtest/gtest.h>

#include <limits>

#include "GameFixture.h"
#include "framework/system/JEvent.h"
#include "game/bg/JBgControl.h"
#include "game/coins/JFreeCoinsControl.h"
#include "game/item/JBagControl.h"
#include "game/player/JPlayerControl.h"
#include "game/achievement/JAchievementControl.h"
#include "game/task/JTaskControl.h"
#include "game/player/JPlayerDatas.h"
#include "game/player/ModelLayers.h"
#include "game/sound/JSoundControl.h"
#include "game/flow/JUI_Game.h"
#include "rt/display/SimpleButton.h"
#include "services/ad/JAdControl.h"
#include "rt/display/TextField.h"

using namespace marbek;

namespace {

// Adds the main game screen to the fixture; play() has to run before child() is used, because
// child() reads through the game pointer that play() sets.
struct GameScreenTest : marbek::testing::GameFixture {
    std::shared_ptr<JUI_Game> game;

    // Sets up play in a fixed order: the bag is set up before the screen opens, and the player and
    // background after it. Because of this, the first test can read the starting balance straight
    // from the money text.
    void play() {
        start({"1_UI.swf", "0_UI.swf", "2_Model.swf", "3_Icon.swf", "4_Sound.swf", "5_Bg.swf"});
        ctrl->BagControl()->initBag();
        game = openScreen<JUI_Game>(data, view, ctrl, "GameView");
        ctrl->PlayerControl()->initPlayer();
        ctrl->BgControl()->initBg();
    }
    // Searches only the direct children of the screen's clip, by name. A null result is how the
    // tests below prove that a child was taken off the screen.
    std::shared_ptr<rt::DisplayObject> child(const std::string& name) const {
        return game->model()->getChildByName(name);
    }
};

// countdownText is static, so this test needs no fixture or start(). The language and settings
// texts are stored and parsed by hand instead. The text is the label, a newline, then HH:MM:SS.
// For example, 90500 ms is 90.5 s, which shows as 00:01:30 with the half second dropped.
TEST(GameCountdown, TheTimeLeftShowsAsHoursMinutesSecondsBelowTheLabel) {
    struct Case {
        double ms;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {(2 * 3600 + 5 * 60 + 7) * 1000.0, "02:05:07"},
        {90500, "00:01:30"},
        {999, "00:00:00"},
        {(11 * 3600 + 59 * 60 + 59) * 1000.0 + 999, "11:59:59"},
        {-1500, "00:00:00"},                                      // just past due
        {std::numeric_limits<double>::quiet_NaN(), "00:00:00"},  // no due time yet
    };
    // The texts must be in the store before initData runs, because that call parses what the store
    // holds. This is the same order storeDataFiles follows.
    JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf("language"),
                              marbek::testing::readText(marbek::testing::assetDir() + "/xml/language.xml"));
    JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf("gameconfig"),
                              marbek::testing::readText(marbek::testing::assetDir() + "/xml/gameconfig.xml"));
    JGameConfig::initData();
    // The label comes from the real language file, so the expected first line follows the data
    // rather than a fixed string.
    const std::string label = JLanguageDatas::getLanguage("freeCoins").toString();
    for (const auto& c : cases) {
        const std::string text = JUI_Game::countdownText(c.ms);
        EXPECT_EQ(text.substr(0, text.find('\n')), label);
        const auto cut = text.find('\n');
        ASSERT_NE(cut, std::string::npos) << text;
        // The 11:59:59.999 case shows that the milliseconds are cut off, not rounded up to
        // 12:00:00. Negative and NaN inputs both come out as zeros.
        EXPECT_EQ(text.substr(cut + 1), c.shown) << c.ms;
    }
}

TEST_F(GameScreenTest, StartsWithTheBalanceTheAnchorTakenAndTheOptionsClosed) {
    play();
    // The marker clip is taken off the screen, but its position is kept in
    // JPlayerDatas::rolePoint, and the model is placed at its x.
    EXPECT_FALSE(child("rolePoint")) << "the marker leaves the screen";
    ASSERT_TRUE(JPlayerDatas::rolePoint);
    EXPECT_EQ(ctrl->PlayerControl()->model()->x(), JPlayerDatas::rolePoint->x);
    auto money = std::dynamic_pointer_cast<rt::TextField>(child("moneyText"));
    EXPECT_EQ(money->text(), std::to_string(JGameConfig::INITMONEY()));
    // The balance text changes with no frame run in between, so adding money refreshes the screen
    // at once.
    ctrl->BagControl()->addMoney(25);
    EXPECT_EQ(money->text(), std::to_string(JGameConfig::INITMONEY() + 25));
    for (const char* hidden : {"btn_camera", "btn_music", "btn_share", "btn_reset", "btn_adMoneyEff", "btn_freeMoneyEff"})
        EXPECT_FALSE(child(hidden)->visible()) << hidden;
    for (const char* shown : {"btn_cosplay", "btn_shop", "btn_task", "btn_options", "btn_lottery", "btn_achievement"})
        EXPECT_TRUE(child(shown)->visible()) << shown;
    // the strip under the 960-pixel frame lies at the bottom of the clip
    auto strip = game->model()->getChildAt(0);
    // 960 plus the strip's 176 equals the 1136-pixel screen height that start() uses by default.
    EXPECT_EQ(strip->y(), 960);
    EXPECT_EQ(strip->height(), 176);
}

TEST_F(GameScreenTest, ShowBtnLeavesTheOptionsClosedAndGivesGlowsTheirAlphaBack) {
    play();
    game->event_btn_options();
    for (const char* o : {"btn_camera", "btn_music", "btn_share", "btn_reset"}) EXPECT_TRUE(child(o)->visible()) << o;
    // Makes the glow visible, so the checks below can show that showBtn restores its alpha but
    // leaves its visibility alone.
    child("btn_freeMoneyEff")->setVisible(true);  // as a due free-coins check leaves it
    // hideBtn takes a list of buttons to spare. Buttons whose names contain "Eff" are faded to
    // alpha 0 rather than hidden. Every other child named btn_ is set invisible.
    game->hideBtn({child("btn_lottery")});
    for (const auto& c : game->model()->children()) {
        if (c->name().find("btn_") == std::string::npos || c->name() == "btn_lottery") continue;
        if (c->name().find("Eff") != std::string::npos)
            EXPECT_EQ(c->alpha(), 0) << c->name();
        else
            EXPECT_FALSE(c->visible()) << c->name();
    }
    EXPECT_TRUE(child("btn_lottery")->visible()) << "the exception stays";
    EXPECT_TRUE(child("moneyText")->visible()) << "only buttons hide";

    // Besides showing the main buttons, showBtn also closes the options group that
    // event_btn_options opened above.
    game->showBtn();
    for (const char* o : {"btn_camera", "btn_music", "btn_share", "btn_reset"}) EXPECT_FALSE(child(o)->visible()) << o;
    for (const char* b : {"btn_cosplay", "btn_shop", "btn_task", "btn_options", "btn_lottery", "btn_achievement",
                          "btn_freeMoney", "btn_adMoney", "btn_moregames"})
        EXPECT_TRUE(child(b)->visible()) << b;
    EXPECT_EQ(child("btn_freeMoneyEff")->alpha(), 1);
    EXPECT_TRUE(child("btn_freeMoneyEff")->visible());
    EXPECT_EQ(child("btn_adMoneyEff")->alpha(), 1);
    EXPECT_FALSE(child("btn_adMoneyEff")->visible()) << "a glow's visibility stays with the coin checks";

    // Two presses in a row first open and then close the group, so it ends closed.
    game->event_btn_options();
    game->event_btn_options();
    EXPECT_FALSE(child("btn_camera")->visible()) << "the options button closes what it opened";
}

// Frame 1 of the music clip is on and frame 2 is off. One press sets the music and sound volumes
// together, to 0 or back to 1.
TEST_F(GameScreenTest, TheMusicButtonSilencesMusicAndSoundsTogether) {
    play();
    auto music = std::dynamic_pointer_cast<rt::MovieClip>(child("btn_music"));
    auto sound = ctrl->SoundControl();
    game->event_btn_music();
    EXPECT_EQ(music->currentFrame(), 2);
    EXPECT_EQ(sound->musicVolume(), 0);
    EXPECT_EQ(sound->soundVolume(), 0);
    game->event_btn_music();
    EXPECT_EQ(music->currentFrame(), 1);
    EXPECT_EQ(sound->musicVolume(), 1);
    EXPECT_EQ(sound->soundVolume(), 1);
}

TEST_F(GameScreenTest, OnTheDesktopResetTakesEverythingOffAtOnce) {
    play();
    // MANUFACTURER is a global. Each start() resets the loop, which puts the configuration back to
    // its load values, so later tests do not see this desktop value.
    JConfig::MANUFACTURER = JConfig::MANUFACTURER_WINDOWS;
    game->event_btn_reset();
    auto model = ctrl->PlayerControl()->model();
    for (const auto& c : model->children())
        if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(c)) EXPECT_EQ(clip->currentFrame(), 1) << c->name();
    // The reset also empties the list of worn clothing ids, not only the clips' frames.
    EXPECT_EQ(ctrl->PlayerControl()->clothesId()->length(), 0u);
}

TEST_F(GameScreenTest, ThePhotoShowsTheSceneWithoutTheScreens) {
    play();
    auto photo = game->camera();
    ASSERT_TRUE(photo);
    // The photo is the 640×960 design frame, not the 1136-pixel screen.
    EXPECT_EQ(photo->width(), 640);
    EXPECT_EQ(photo->height(), 960);
    EXPECT_TRUE(ctrl->CtnControl()->uiLayer()->visible()) << "the screens show again after the photo";
    // Hiding the main screen changes nothing in the photo; hiding the model does.
    game->model()->setVisible(false);
    auto withoutScreen = game->camera();
    game->model()->setVisible(true);
    ctrl->PlayerControl()->model()->setVisible(false);
    auto withoutModel = game->camera();
    // Compares only every eighth pixel in both directions: 80 × 120 = 9600 samples. Hiding the
    // model must change more than 100 of them.
    auto differs = [](const rt::BitmapData& a, const rt::BitmapData& b) {
        int n = 0;
        for (int y = 0; y < 960; y += 8)
            for (int x = 0; x < 640; x += 8) n += a.getPixel32(x, y) != b.getPixel32(x, y);
        return n;
    };
    EXPECT_EQ(differs(*photo, *withoutScreen), 0);
    EXPECT_GT(differs(*photo, *withoutModel), 100);
}

TEST_F(GameScreenTest, TheFreeCoinsButtonTakesInputOnlyWhileTheCoinsAreDue) {
    play();
    auto button = std::dynamic_pointer_cast<rt::Sprite>(child("btn_freeMoney"));
    auto outText = std::dynamic_pointer_cast<rt::TextField>(button->getChildByName("outText"));
    auto mc = std::dynamic_pointer_cast<rt::Sprite>(button->getChildByName("mc"));
    // The first argument says whether the coins are due; the second is the time left. 2 h 5 min 7
    // s is 7507000 ms, which shows as 02:05:07.
    game->showFreeCoins(false, (2 * 3600 + 5 * 60 + 7) * 1000.0);
    EXPECT_FALSE(button->mouseEnabled());
    EXPECT_TRUE(outText->visible());
    // a text field keeps its line breaks as carriage returns
    EXPECT_EQ(outText->text().substr(outText->text().find_first_of("\r\n") + 1), "02:05:07");
    EXPECT_FALSE(mc->visible());
    EXPECT_FALSE(child("btn_freeMoneyEff")->visible());
    // Due with a negative time left: the button takes input, the icon clip replaces the countdown
    // text, and the glow shows.
    game->showFreeCoins(true, -20);
    EXPECT_TRUE(button->mouseEnabled());
    EXPECT_FALSE(outText->visible());
    EXPECT_TRUE(mc->visible());
    // The clip inside does not take mouse input, so a release over it is aimed at the button
    // itself.
    EXPECT_FALSE(mc->mouseEnabled()) << "releases over the button name the button";
    EXPECT_TRUE(child("btn_freeMoneyEff")->visible());
}

TEST_F(GameScreenTest, AClaimSwitchesTheFreeCoinsButtonOffAtOnceSoASecondTapPaysNothing) {
    start({"1_UI.swf", "0_UI.swf", "2_Model.swf", "3_Icon.swf", "4_Sound.swf", "5_Bg.swf"});
    // Play is built by hand here, because the free-coins controller must start before the bag and
    // the screen, which play() does not do.
    ctrl->FreeCoinsControl()->initFreeCoins();  // as the game flow starts it, before play
    ctrl->BagControl()->initBag();
    game = openScreen<JUI_Game>(data, view, ctrl, "GameView");
    ctrl->PlayerControl()->initPlayer();
    auto button = std::dynamic_pointer_cast<rt::Sprite>(child("btn_freeMoney"));
    EXPECT_FALSE(button->mouseEnabled()) << "not due at the start";
    // The coins fall due at 11 s and are checked once a second. 12.5 s leaves room for at least
    // one check after they are due.
    run(12500);  // due after 11 s; the once-a-second check lights the button
    ASSERT_TRUE(button->mouseEnabled());
    const int balance = ctrl->BagControl()->money();
    game->event_btn_freeMoney();
    EXPECT_EQ(ctrl->BagControl()->money(), balance + JGameConfig::FREECOINS());
    // The button is switched off during the claim itself, not at the next once-a-second check.
    // Because of this, the second press below adds nothing.
    EXPECT_FALSE(button->mouseEnabled()) << "off before the next check";
    game->event_btn_freeMoney();
    EXPECT_EQ(ctrl->BagControl()->money(), balance + JGameConfig::FREECOINS()) << "paid twice";
    auto outText = std::dynamic_pointer_cast<rt::TextField>(button->getChildByName("outText"));
    EXPECT_TRUE(outText->visible());
}

TEST_F(GameScreenTest, TheFullEditionNeverShowsMoneyShopOrCoinButtons) {
    auto settings = marbek::testing::readText(marbek::testing::assetDir() + "/xml/gameconfig.xml");
    // The exact text "<fullEdition>0<" must be in the real settings file. The edited copy goes
    // into replaced, which storeDataFiles stores in place of the file during start().
    const auto at = settings.find("<fullEdition>0<");
    ASSERT_NE(at, std::string::npos);
    settings.replace(at, std::string("<fullEdition>0<").size(), "<fullEdition>1<");
    replaced[JEmbedClassPbjData::keyOf("gameconfig")] = settings;
    play();
    ASSERT_TRUE(JGameConfig::FULLEDITION());
    const std::vector<std::string> never = {"btn_adMoney", "btn_shop", "btn_freeMoney", "moneyText"};
    auto money = std::dynamic_pointer_cast<rt::TextField>(child("moneyText"));
    const std::string shown = money->text();
    for (const auto& n : never) EXPECT_FALSE(child(n)->visible()) << n;
    game->hideBtn();
    game->showBtn();
    ctrl->BagControl()->addMoney(10);
    for (const auto& n : never) EXPECT_FALSE(child(n)->visible()) << n << " after showBtn";
    EXPECT_TRUE(child("btn_cosplay")->visible());
    // The balance goes up by 10, yet the hidden money text keeps the value it showed before.
    EXPECT_EQ(money->text(), shown) << "UI_UPDATE changed the screen";
}

TEST_F(GameScreenTest, TheTaskAndAchievementButtonsOpenTheirListsAndTheirBackButtonsBringTheScreenBack) {
    play();
    ctrl->TaskControl()->initTask();
    ctrl->AchievementControl()->initAchievementControl();
    auto ui = ctrl->CtnControl()->uiLayer();
    // Pointers to member functions let one loop body test both buttons.
    for (auto open : {&JUI_Game::event_btn_task, &JUI_Game::event_btn_achievement}) {
        // Each opened list is added as one more child on top of the UI layer, which is why the
        // list is read from the last index.
        const int screens = ui->numChildren();
        ((*game).*open)();
        ASSERT_EQ(ui->numChildren(), screens + 1) << "no list opened";
        EXPECT_FALSE(child("btn_shop")->visible());
        auto list = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(ui->getChildAt(ui->numChildren() - 1));
        auto back = list->getChildByName("btn_back");
        ASSERT_TRUE(back);
        // The back button is pressed by its middle in stage coordinates, so the touch goes through
        // the stage as a real one would. run(1000) lets the closing slide finish.
        auto box = back->boundsIn(stage.get());
        press(box.x + box.width / 2, box.y + box.height / 2);
        release(box.x + box.width / 2, box.y + box.height / 2);
        run(1000);
        EXPECT_EQ(ui->numChildren(), screens) << "the list did not close";
        EXPECT_TRUE(child("btn_shop")->visible()) << "showBtn was not its close callback";
    }
}

TEST_F(GameScreenTest, EverySecondShopOpeningAsksForTheMainInterstitial) {
    play();
    // Before the ad configuration has arrived the ad controller queues what it is asked.
    auto ads = ctrl->AdControl();
    // The ad configuration has not arrived yet, so requests are queued and can be counted.
    ASSERT_FALSE(ads->adActive());
    std::vector<size_t> asked;
    for (int i = 0; i < 5; ++i) {
        game->event_btn_shop();
        asked.push_back(ads->queuedRequests());
        game->showBtn();
    }
    // The queue grows only on the second and fourth openings, so a request is made on every even
    // count. adIndex counts all five openings.
    EXPECT_EQ(asked, (std::vector<size_t>{0, 1, 1, 2, 2}));
    EXPECT_EQ(game->adIndex(), 5);
}

TEST_F(GameScreenTest, TheLotteryButtonChangesTheBackground) {
    play();
    auto bg = ctrl->BgControl()->model();
    for (int i = 0; i < 5; ++i) {
        // Each press must move the background to a frame other than the one it showed just before.
        const int before = bg->currentFrame();
        game->event_btn_lottery();
        EXPECT_NE(bg->currentFrame(), before);
    }
}

}  // namespace
