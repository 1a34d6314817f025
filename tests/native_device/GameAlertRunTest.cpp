// The real program on the phone profiles: the main screen's reset
// confirmation appears over the game, swallows taps beside it, answers its
// first button, and the program still ends cleanly afterwards.
#include <gtest/gtest.h>

#include "support/EndToEnd.h"

namespace {

using marbek::testing::EndToEnd;
using marbek::testing::PixelBox;

// The start button, the login bonus alert's button (a phone's first start of
// the day; on Android the tap lands on the model), then the settings button
// and the reset button it opens.
constexpr const char* kOpenReset =
    "wait 3000\ntap 320 1020\nwait 2500\ntap 320 640\nwait 500\ntap 565 895\nwait 1500\ntap 563 768\nwait 500\n";
// The alert's box and its first button ("确定"), as the stand-in lays out the
// one-line confirmation on a 640-pixel-wide screen.
const PixelBox kAlertBody{60, 470, 580, 590};
constexpr const char* kFirstButton = "tap 185 640\n";
constexpr uint32_t kBoxGrey = 0xF7F7F7;

TEST(GameAlertRun, ResetConfirmationShowsOverTheGameAndAnswersOnBothPhones) {
    for (const char* device : {"ios", "android"}) {
        SCOPED_TRACE(device);
        EndToEnd game;
        const std::string script = std::string(kOpenReset) + "shot open.png\n" + "tap 20 20\nwait 300\n" +
                                   "shot beside.png\n" + kFirstButton + "wait 500\nshot answered.png\nquit\n";
        auto run = game.run(script, {"--device", device, "--screen", "640x1136"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(run.errHas("code:ALERT_CLICK level:1_0")) << run.err;
        const auto& open = run.shot("open.png");
        const auto& beside = run.shot("beside.png");
        const auto& answered = run.shot("answered.png");
        const size_t boxPixels = size_t(kAlertBody.x1 - kAlertBody.x0) * (kAlertBody.y1 - kAlertBody.y0);
        EXPECT_GT(open.countNear(kBoxGrey, 2, kAlertBody), boxPixels / 2) << "the alert is drawn";
        EXPECT_EQ(beside.countChanged(open, 0, kAlertBody), 0u) << "a tap beside the alert leaves it open";
        EXPECT_LT(answered.countNear(kBoxGrey, 2, kAlertBody), boxPixels / 10) << "the alert is gone";
        EXPECT_GT(answered.countChanged(open, 16, PixelBox{200, 100, 440, 460}), 1000u) << "the outfit was reset";
    }
}

}  // namespace
