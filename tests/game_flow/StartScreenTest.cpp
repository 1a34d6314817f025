// The start screen on its own: the more-games animations and the start
// interstitial outside review mode, neither in review mode, and the
// "AD_READY" listener that plays the animations once.
#include <gtest/gtest.h>

#include <memory>

#include "GameFixture.h"
#include "framework/system/JDispatcher.h"
#include "framework/system/JEvent.h"
#include "game/flow/JUI_Start.h"
#include "rt/files/Xml.h"
#include "services/ad/JADDatas.h"
#include "services/ad/JAdControl.h"
#include "support/FakeTransport.h"

using namespace marbek;
using namespace marbek::testing;

namespace {

struct StartScreenTest : GameTest {
    // The ad configuration stays unanswered: the start placement waits for it.
    std::unique_ptr<FakeTransport> offline;

    void SetUp() override {
        GameTest::SetUp();
        // The predicate matches requests for NewAdConfig.xml, which stay unanswered while this
        // transport lives.
        offline = std::make_unique<FakeTransport>(
            [](const rt::URLRequest& r) { return r.url.ends_with("/NewAdConfig.xml"); });
        useRealAsset("1_UI.swf");
        useRealAsset("0_UI.swf");
        startSystem();
        ASSERT_TRUE(loadLibrary("1_UI.swf"));
        ASSERT_TRUE(loadLibrary("0_UI.swf"));
    }
    void TearDown() override {
        // The fake transport is released before the base teardown runs.
        offline = nullptr;
        GameTest::TearDown();
    }
    // Feeds JADDatas a single ios entry with reviewMode 1 or 0. It must run before open for the
    // screen to see it.
    static void reviewMode(bool on) {
        JADDatas::initData(rt::XML::parse(std::string("<config><r><platform>ios</platform><reviewMode>") +
                                          (on ? "1" : "0") + "</reviewMode></r></config>"));
    }
    std::shared_ptr<JUI_Start> open() {
        auto screen = openScreen<JUI_Start>(data, view, ctrl, "StartGameView");
        return screen;
    }
    // Playing state of mc and btn_moreGameEff inside btn_moreGame, in that order.
    static std::vector<bool> animations(const JUI_Start& s) {
        auto more = s.model()->child<rt::MovieClip>("btn_moreGame");
        return {more->child<rt::MovieClip>("mc")->isPlaying(), more->child<rt::MovieClip>("btn_moreGameEff")->isPlaying()};
    }
    // Stopping both lets the next AD_READY show whether it restarted them.
    static void stopAnimations(const JUI_Start& s) {
        auto more = s.model()->child<rt::MovieClip>("btn_moreGame");
        more->child<rt::MovieClip>("mc")->stop();
        more->child<rt::MovieClip>("btn_moreGameEff")->stop();
    }
    static void adReady() { JDispatcher::getInstance()->dispatcherEvent(JEvent::AD_READY); }
};

TEST_F(StartScreenTest, OutsideReviewModeTheButtonAnimatesAndTheStartInterstitialIsAskedFor) {
    auto screen = open();
    EXPECT_EQ(animations(*screen), (std::vector<bool>{true, true}));
    // One queued request: the start interstitial, held while the ad configuration is unanswered.
    EXPECT_EQ(ctrl->AdControl()->queuedRequests(), 1u) << "the start interstitial waits for the ad configuration";
    stopAnimations(*screen);
    adReady();
    EXPECT_EQ(animations(*screen), (std::vector<bool>{true, true})) << "played again when the ads are ready";
    stopAnimations(*screen);
    adReady();
    // The second AD_READY restarts nothing, so the listener removed itself after one call.
    EXPECT_EQ(animations(*screen), (std::vector<bool>{false, false})) << "the listener went after its first call";
}

TEST_F(StartScreenTest, InReviewModeNothingAdvertises) {
    reviewMode(true);
    auto screen = open();
    // Review mode: no animation, no queued request, and AD_READY is ignored.
    EXPECT_EQ(animations(*screen), (std::vector<bool>{false, false}));
    EXPECT_EQ(ctrl->AdControl()->queuedRequests(), 0u);
    adReady();
    EXPECT_EQ(animations(*screen), (std::vector<bool>{false, false}));
}

TEST_F(StartScreenTest, ClosingLeavesTheBus) {
    auto screen = open();
    // The child is looked up before closing, because model() is null afterwards.
    auto more = screen->model()->child<rt::MovieClip>("btn_moreGame");
    screen->deleteMe();
    more->child<rt::MovieClip>("mc")->stop();
    // After deleteMe, AD_READY no longer restarts mc, so the screen left the bus.
    adReady();
    EXPECT_FALSE(more->child<rt::MovieClip>("mc")->isPlaying());
}

}  // namespace
