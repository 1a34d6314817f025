// The main game screen with the wardrobe panels on the real art: opening,
// picking a type and an item by touch, the tap threshold, the outside touch,
// the cosplay button's lock, scrolling on a scaled screen, and the snap back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "framework/system/JEvent.h"
#include "game/bg/JBgControl.h"
#include "game/item/JBagControl.h"
#include "game/player/JPlayerControl.h"
#include "game/player/ModelLayers.h"
#include "game/sound/JSoundControl.h"
#include "game/flow/JUI_Game.h"
#include "game/ui/clothing/JUI_ClothingShowcase.h"
#include "game/ui/clothing/JUI_ClothingType.h"
#include "rt/display/TextField.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/render/Renderer.h"

using namespace marbek;

namespace {

struct WardrobeTest : marbek::testing::GameFixture {
    std::shared_ptr<JUI_Game> game;

    // Play as the game flow begins it: bag, main screen, model, background.
    void play(int w = 640, int h = 1136) {
        start({"1_UI.swf", "0_UI.swf", "2_Model.swf", "3_Icon.swf", "4_Sound.swf", "5_Bg.swf"}, "ios", w, h);
        ctrl->BagControl()->initBag();
        game = openScreen<JUI_Game>(data, view, ctrl, "GameView");
        ctrl->PlayerControl()->initPlayer();
        ctrl->BgControl()->initBg();
        frame();
    }

    rt::RectData onStage(const rt::DisplayObject& o) const { return o.boundsIn(stage.get()); }
    // The point of the screen at the middle of o.
    std::pair<double, double> middle(const rt::DisplayObject& o) const {
        auto r = onStage(o);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    void tap(const rt::DisplayObject& o) {
        auto [x, y] = middle(o);
        press(x, y);
        release(x, y);
    }
    // A press on o, dy pixels of movement in steps of one frame each, and the release.
    void dragOn(const rt::DisplayObject& o, double dy, int steps = 1) {
        auto [x, y] = middle(o);
        press(x, y);
        for (int i = 1; i <= steps; ++i) moveTo(x, y + dy * i / steps);
        release(x, y + dy);
    }

    std::shared_ptr<rt::DisplayObject> gameChild(const std::string& name) const {
        return game->model()->getChildByName(name);
    }
    std::shared_ptr<rt::DisplayObject> typeButton(int type) const {
        return game->clothingType()->content()->getChildByName(std::to_string(type));
    }
    std::shared_ptr<rt::DisplayObject> icon(int id) const {
        return game->clothingShowcase()->content()->getChildByName("sbtn_" + std::to_string(id));
    }
    int worn(int type) const { return ctrl->PlayerControl()->clothesId()->getIndex(type).toInt32(); }
    int shown(int type) const { return typeClips(*ctrl->PlayerControl()->model(), type).front()->currentFrame(); }

    // Opens the wardrobe and the showcase of a type, each slide run to its end.
    void openShowcase(int type) {
        tap(*gameChild("btn_cosplay"));
        run(400);
        ASSERT_TRUE(game->clothingType());
        tap(*typeButton(type));
        run(700);
        ASSERT_TRUE(game->clothingShowcase());
        ASSERT_EQ(game->clothingShowcase()->showcaseType(), type);
    }
};

// With the wardrobe open the main screen's buttons are gone, and nothing of
// their row may stay behind over the model's feet: drawn with and without the
// main screen, the row's place looks the same. Kept as renders under
// game_main-renders/ for a look.
TEST_F(WardrobeTest, WithTheWardrobeOpenNothingOfTheButtonRowStays) {
    for (const int h : {1136, 960}) {
        SCOPED_TRACE(h);
        play(640, h);
        // the row's place left of the panel: from the shop button to the background button
        const rt::RectData first = onStage(*gameChild("btn_shop")), last = onStage(*gameChild("btn_lottery"));
        const rt::RectData row{first.x, std::min(first.y, last.y), last.right() - first.x,
                               std::max(first.bottom(), last.bottom()) - std::min(first.y, last.y)};
        tap(*gameChild("btn_cosplay"));
        run(600);
        ASSERT_TRUE(game->clothingType());
        const double panelLeft = onStage(*game->clothingType()->model()).x;
        auto draw = [&] {
            rt::Renderer renderer;
            renderer.renderStage(*stage, 640, h);
            rt::PixelsRef f = renderer.frame();
            std::vector<uint32_t> px;
            for (int y = 0; y < h; ++y) px.insert(px.end(), f.row(y), f.row(y) + 640);
            return px;
        };
        const auto open = draw();
        game->model()->setVisible(false);
        const auto without = draw();
        game->model()->setVisible(true);
        const std::string dir = std::filesystem::current_path().string() + "/game_main-renders";
        std::filesystem::create_directories(dir);
        EXPECT_NO_THROW(rt::image::writePngFile(dir + "/wardrobe-open-" + std::to_string(h) + ".png",
                                                rt::PixelsRef{open.data(), 640, h, 640 * 4}));
        int differ = 0;
        const int x1 = std::min(int(row.x + row.width), int(panelLeft));
        for (int y = std::max(0, int(row.y)); y < std::min(h, int(row.y + row.height)); ++y)
            for (int x = std::max(0, int(row.x)); x < x1; ++x)
                if (open[size_t(y) * 640 + x] != without[size_t(y) * 640 + x]) ++differ;
        EXPECT_EQ(differ, 0) << "a backing of the hidden buttons stays on screen";
    }
}

TEST_F(WardrobeTest, PickingATypeAndAnItemDressesTheModelAndSavesIt) {
    play();
    const double modelX = ctrl->PlayerControl()->model()->x();
    const double cosplayX = gameChild("btn_cosplay")->x();
    tap(*gameChild("btn_cosplay"));
    run(600);
    auto typePanel = game->clothingType();
    ASSERT_TRUE(typePanel);
    const double width = typePanel->model()->width();
    EXPECT_NEAR(typePanel->model()->x(), 640 - width, 0.5) << "the panel slides in by its width";
    EXPECT_NEAR(gameChild("btn_cosplay")->x(), cosplayX - width, 0.5) << "the cosplay button goes with it";
    EXPECT_NEAR(ctrl->PlayerControl()->model()->x(), modelX - 50, 0.01);
    EXPECT_FALSE(gameChild("btn_shop")->visible());
    EXPECT_TRUE(gameChild("btn_cosplay")->visible());
    ASSERT_EQ(typePanel->buttons()->size(), size_t(JClothingDatas::MAX_CLOTHINGTYPE()));

    tap(*typeButton(1));
    run(700);
    EXPECT_FALSE(game->clothingType());
    EXPECT_FALSE(typePanel->model()) << "the type panel is deleted after its slide out";
    ASSERT_TRUE(game->clothingShowcase());
    // the showcase lists the owned items of type 1 with their icons
    auto items = ctrl->BagControl()->getClothingByType(1);
    ASSERT_GE(items.size(), 2u);
    for (const auto& item : items) ASSERT_TRUE(icon(item->id())) << item->id();
    const int pick = items.front()->id() == worn(1) ? items.back()->id() : items.front()->id();

    int sparkles = 0;
    auto heard = rt::fn([&] { ++sparkles; });
    JDispatcher::getInstance()->addEvent(JEvent::UI_UPDATE_PLAYER, heard);
    tap(*icon(pick));
    JDispatcher::getInstance()->removeEvent(JEvent::UI_UPDATE_PLAYER, heard);
    EXPECT_EQ(sparkles, 1);
    EXPECT_EQ(worn(1), pick);
    EXPECT_EQ(shown(1), ctrl->BagControl()->getClothing(pick)->frame());
    EXPECT_EQ(savedRecord("LOCAL_DATA_PLAYER").at(1).toInt32(), pick);
    auto effect = std::dynamic_pointer_cast<rt::MovieClip>(gameChild("effect"));
    EXPECT_TRUE(effect->isPlaying()) << "the put-on sparkle plays";

    // a second tap on the worn item takes it off
    tap(*icon(pick));
    EXPECT_EQ(shown(1), 1);
}

TEST_F(WardrobeTest, NinePixelsIsStillATapTenIsAScroll) {
    play();
    openShowcase(1);
    auto items = ctrl->BagControl()->getClothingByType(1);
    const int first = items.back()->id();  // the top icon
    const int before = shown(1);
    dragOn(*icon(first), 10, 2);
    EXPECT_EQ(shown(1), before) << "a 10 pixel drag is a scroll";
    run(400);  // the content glides back to rest
    dragOn(*icon(first), 9, 3);
    EXPECT_NE(shown(1), before) << "a 9 pixel drag is a tap";
    EXPECT_EQ(worn(1), first);
}

TEST_F(WardrobeTest, TouchesOutsideCloseTheShowcaseToTheTypesAndTheTypesToTheScreen) {
    play();
    const double cosplayX = gameChild("btn_cosplay")->x();
    const double modelX = ctrl->PlayerControl()->model()->x();
    gameChild("btn_options")->setVisible(true);
    game->event_btn_options();  // the options group open before the wardrobe
    openShowcase(1);
    // presses on the panel itself, its content backing or an icon keep it open
    auto showcase = game->clothingShowcase();
    auto items = ctrl->BagControl()->getClothingByType(1);
    auto r = onStage(*showcase->model());
    press(r.x + 2, r.y + r.height - 4);
    release(r.x + 2, r.y + r.height - 4);
    tap(*icon(items.front()->id()));
    EXPECT_EQ(game->clothingShowcase(), showcase);

    press(40, 600);  // beside the panel
    release(40, 600);
    EXPECT_FALSE(game->clothingShowcase());
    run(700);
    ASSERT_TRUE(game->clothingType()) << "closing the showcase returns to the types";
    EXPECT_FALSE(gameChild("btn_shop")->visible());

    press(40, 600);
    release(40, 600);
    run(1000);  // the button's slide, then the model's
    EXPECT_FALSE(game->clothingType());
    EXPECT_TRUE(gameChild("btn_shop")->visible());
    EXPECT_FALSE(gameChild("btn_camera")->visible()) << "the options group stays closed";
    EXPECT_NEAR(gameChild("btn_cosplay")->x(), cosplayX, 0.5);
    EXPECT_NEAR(ctrl->PlayerControl()->model()->x(), modelX, 0.01);
    EXPECT_TRUE(std::static_pointer_cast<rt::InteractiveObject>(gameChild("btn_cosplay"))->mouseEnabled());
}

TEST_F(WardrobeTest, TheCosplayButtonIsLockedWhilePanelsAreOpen) {
    play();
    game->event_btn_cosplay();
    auto first = game->clothingType();
    ASSERT_TRUE(first);
    game->event_btn_cosplay();
    EXPECT_EQ(game->clothingType(), first) << "no second type panel";
    run(400);
    tap(*typeButton(2));
    run(700);
    ASSERT_TRUE(game->clothingShowcase());
    game->event_btn_cosplay();  // no type panel now, but the button is still locked
    EXPECT_FALSE(game->clothingType());
    const double x = ctrl->PlayerControl()->model()->x();
    run(700);
    EXPECT_EQ(ctrl->PlayerControl()->model()->x(), x) << "the model did not slide again";
}

TEST_F(WardrobeTest, ATypeWithNothingOwnedGivesAnEmptyShowcaseThatStillCloses) {
    play();
    int empty = 0;
    for (int t = 1; t <= JClothingDatas::MAX_CLOTHINGTYPE() && !empty; ++t)
        if (ctrl->BagControl()->getClothingByType(t).empty()) empty = t;
    ASSERT_NE(empty, 0) << "the initial bag owns every type";
    openShowcase(empty);
    EXPECT_EQ(game->clothingShowcase()->content()->numChildren(), 0);
    EXPECT_NEAR(game->clothingShowcase()->model()->x() + game->clothingShowcase()->model()->width(), 640, 0.5);
    press(40, 600);
    release(40, 600);
    EXPECT_FALSE(game->clothingShowcase());
}

TEST_F(WardrobeTest, OnAScaledScreenTheContentFollowsTheFinger) {
    play(1280, 2272);  // the layers drawn at twice the design size
    openShowcase(1);
    auto content = game->clothingShowcase()->content();
    auto icon1 = icon(ctrl->BagControl()->getClothingByType(1).back()->id());
    const double screenBefore = onStage(*icon1).y;
    auto [x, y] = middle(*icon1);
    press(x, y);
    moveTo(x, y + 60);
    moveTo(x, y + 120);
    EXPECT_NEAR(onStage(*icon1).y - screenBefore, 120, 2.5) << "the icon stays under the finger";
    EXPECT_NEAR(content->y(), 60, 1.5) << "60 design pixels for 120 screen pixels";
    release(x, y + 120);
    run(400);
    EXPECT_NEAR(content->y(), 10, 0.01) << "pulled down past the top, it snaps back";
}

TEST(ClothingPanelRest, WhereReleasedContentComesToRest) {
    struct Case {
        double y, height;
        int speed;
        double rest;
    };
    const std::vector<Case> cases = {
        {-100, 500, 0, 10},     // shorter than the viewport, pushed up: back to the top
        {-600, 1500, -4, -540},  // bottom edge at 900: its bottom back to the viewport's
        {0, 1500, 6, 10},       // at or below the top: back to the top gap
        {35, 300, 6, 10},
        {-300, 1500, -7, -307},  // in range: glides on by the last step
        {-540, 1500, 5, -535},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("y " + std::to_string(c.y) + " height " + std::to_string(c.height));
        EXPECT_EQ(JAbsClothing::restY(c.y, c.height, c.speed), c.rest);
    }
}

}  // namespace
