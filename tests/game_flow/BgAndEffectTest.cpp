// The background clip and its random change, and the two kinds of one-shot
// effect: played through once, or faded out; each removed at its end.
#include <gtest/gtest.h>

#include <set>

#include "GameFixture.h"
#include "TestLibraries.h"
#include "game/bg/JBgControl.h"
#include "game/effect/JEffectControl.h"
#include "rt/core/Errors.h"
#include "rt/display/MovieClip.h"
#include "rt/system/ClassRegistry.h"
#include "rt/system/Math.h"
#include "services/ad/JAdControl.h"

using namespace marbek;
using namespace marbek::testing;

namespace {

// Keeps the random source replaced by a test so that TearDown can restore it if the test did not.
struct BgTest : GameTest {
    rt::RandomSource previous;
    void TearDown() override {
        if (previous) rt::setRandomSource(previous);
        GameTest::TearDown();
    }
    // Writes a background library with the given number of frames, starts the system, loads the
    // library and fills the background.
    std::shared_ptr<JBgControl> ready(int frames) {
        writeLibrary("5_Bg.swf", backgroundLibrary(frames));
        startSystem();
        EXPECT_TRUE(loadLibrary("5_Bg.swf"));
        auto bg = ctrl->BgControl();
        bg->initBg();
        return bg;
    }
};

// The clip lives on the background layer, stopped on frame 1; an explicit frame is shown and stays
// stopped.
TEST_F(BgTest, StartsOnTheFirstFrameOfTheBackgroundLayerAndShowsTheFrameAskedFor) {
    auto bg = ready(4);
    ASSERT_TRUE(bg->model());
    EXPECT_EQ(bg->model()->parent(), ctrl->CtnControl()->bgLayer());
    EXPECT_EQ(bg->model()->currentFrame(), 1);
    EXPECT_FALSE(bg->model()->isPlaying());
    bg->changeBg(3);
    EXPECT_EQ(bg->model()->currentFrame(), 3);
    EXPECT_FALSE(bg->model()->isPlaying());
}

TEST_F(BgTest, ARandomChangeDrawsAgainUntilTheFrameDiffers) {
    auto bg = ready(4);
    // Draws 1 (the frame showing), then 3.
    previous = rt::setRandomSource(rt::scriptedRandom({0.1, 0.6}));
    bg->changeBg(0);
    EXPECT_EQ(bg->model()->currentFrame(), 3);
    // Restored here and cleared so that TearDown does not restore it a second time.
    rt::setRandomSource(previous);
    previous = nullptr;

    // Two hundred changes with the real random source must each leave the current frame and,
    // between them, reach all four frames.
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int before = bg->model()->currentFrame();
        bg->changeBg(0);
        ASSERT_NE(bg->model()->currentFrame(), before);
        seen.insert(bg->model()->currentFrame());
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
    // One change before the loop plus 200 in it: 201.
    EXPECT_EQ(bg->index(), 201);
}

TEST_F(BgTest, EveryThirdChangeOfTheRunAsksForTheSceneInterstitial) {
    auto bg = ready(4);
    // Before the ad configuration has arrived, the ad service queues what it is asked.
    auto ads = ctrl->AdControl();
    std::vector<size_t> queued;
    for (int i = 1; i <= 6; ++i) {
        // Alternates frames 2 and 1; the third and sixth calls each add one queued request.
        bg->changeBg(i % 2 + 1);
        queued.push_back(ads->queuedRequests());
    }
    EXPECT_EQ(queued, (std::vector<size_t>{0, 0, 1, 1, 1, 2}));
}

// With only one frame, no different frame can be drawn, so the random change must leave it alone.
TEST_F(BgTest, AOneFrameBackgroundStaysOnItsFrame) {
    auto bg = ready(1);
    bg->changeBg(0);  // would loop for ever drawing a different frame
    EXPECT_EQ(bg->model()->currentFrame(), 1);
}

// Loads a test library of five-frame effects under the name 1_UI.swf.
struct EffectTest : GameTest {
    void SetUp() override {
        GameTest::SetUp();
        writeLibrary("1_UI.swf", effectLibrary(5));
        startSystem();
        ASSERT_TRUE(loadLibrary("1_UI.swf"));
    }
    // Builds a fresh clip from the loaded library's class for the symbol.
    std::shared_ptr<rt::MovieClip> make(const std::string& symbol) {
        auto cls = ctrl->LoadControl()->getClassByName("1_UI.swf", symbol).as<rt::Class>();
        return cls->construct().as<rt::MovieClip>();
    }
};

TEST_F(EffectTest, APlayedEffectRunsToItsLastFrameInsideItsContainerThenLeavesQuietly) {
    auto cell = std::make_shared<rt::Sprite>();
    ctrl->CtnControl()->uiLayer()->addChild(cell);
    auto d = std::make_shared<JEffectDeploy>();
    d->effName = JEffectDeploy::EFFECT_BUY;
    auto clip = make("Effect_Buy");
    d->model = clip;
    d->ctn = cell;
    d->point = rt::Point::make(12, 34);
    d->showType = JEffectDeploy::SHOW_TYPE_PLAY;
    {
        auto effect = std::make_shared<JEffectControl>();
        // The effect still finishes after this scope drops the only reference the test holds.
        effect->initEffect(d);
    }  // nobody keeps the control
    EXPECT_EQ(clip->parent(), cell);
    EXPECT_EQ(clip->x(), 12);
    EXPECT_EQ(clip->y(), 34);
    EXPECT_EQ(clip->currentFrame(), 1);
    int lastSeen = 0;
    // At most 20 frames; the frame is recorded before each pump, so lastSeen is the last frame
    // shown while still attached.
    for (int i = 0; i < 20 && clip->parent(); ++i) {
        lastSeen = clip->currentFrame();
        pumpFrames(1);
    }
    EXPECT_EQ(clip->parent(), nullptr);
    EXPECT_EQ(lastSeen, 4) << "on screen up to the frame before its last";
    EXPECT_FALSE(clip->isPlaying());
    // At its end the deploy record also lets go of the clip.
    EXPECT_EQ(d->model, nullptr);
}

TEST_F(EffectTest, TheFadedPhotoEffectCoversTheFrameAndCallsBackOnlyOnceGone) {
    auto layer = ctrl->CtnControl()->effectLayer();
    auto d = std::make_shared<JEffectDeploy>();
    d->effName = JEffectDeploy::EFFECT_PHOTO;
    auto clip = make("Effect_Photo");
    d->model = clip;
    d->ctn = layer;
    d->point = rt::Point::make(0, 0);
    d->showType = JEffectDeploy::SHOW_TYPE_ALPHA;
    int called = 0;
    double alphaAtCall = -1;
    d->onComplete = rt::fn([&] {
        ++called;
        alphaAtCall = clip->alpha();
        EXPECT_EQ(clip->parent(), nullptr) << "removed before the callback";
    });
    std::make_shared<JEffectControl>()->initEffect(d);
    // The photo effect is sized to cover 640x960.
    EXPECT_EQ(clip->width(), 640);
    EXPECT_EQ(clip->height(), 960);
    // Partway through (400) it is still attached and partly faded; after 600 in total, the
    // callback has fired once with alpha 0 and the clip already removed.
    rt::Loop::instance().advance(400);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(clip->parent(), layer);
    EXPECT_LT(clip->alpha(), 1);
    EXPECT_EQ(clip->x(), 0) << "fades in place";
    rt::Loop::instance().advance(200);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(alphaAtCall, 0);
}

TEST_F(EffectTest, ARecordThatNothingWouldEndIsRefused) {
    auto d = std::make_shared<JEffectDeploy>();
    d->model = make("Effect_Buy");
    d->ctn = ctrl->CtnControl()->effectLayer();
    // 7 is neither SHOW_TYPE_PLAY nor SHOW_TYPE_ALPHA: initEffect throws, and the clip is never
    // added to the container.
    d->showType = 7;
    EXPECT_THROW(std::make_shared<JEffectControl>()->initEffect(d), rt::ArgumentError);
    EXPECT_EQ(d->model->parent(), nullptr);
}

}  // namespace
