// A player takes task 1 from the main screen's task button, buys a top of the
// task's series in the shop, dresses the model in it and in a hair style of
// the series already owned, submits the task and looks at the achievements;
// then starts the game again. Run headless with a script on a fresh storage
// folder.
#include <gtest/gtest.h>

#include <string>

#include "support/EndToEnd.h"

namespace marbek::testing {
namespace {

// The script's places on the 640 x 1136 screen.
// The login bonus alert of a day's first start takes taps until answered;
// later the same tap lands on the model and does nothing.
constexpr const char* kStart = "tap 320 1020\nwait 2000\ntap 320 640\nwait 500\n";
constexpr const char* kOpenTasks = "tap 192 885\nwait 700\n";
constexpr const char* kOpenAchievements = "tap 316 885\nwait 700\n";
constexpr const char* kBack = "tap 40 35\nwait 700\n";
constexpr const char* kTaskOne = "tap 320 165\nwait 400\n";
constexpr const char* kAccept = "tap 208 658\nwait 400\n";  // and submit: the same place
// The wardrobe, a type's panel, its first and second items, and closing a panel.
constexpr const char* kWardrobe = "tap 600 270\nwait 1000\n";
constexpr const char* kHair = "tap 555 80\nwait 1000\n";
constexpr const char* kTops = "tap 555 230\nwait 1000\n";
constexpr const char* kFirstItem = "tap 555 65\nwait 500\n";
constexpr const char* kSecondItem = "tap 555 215\nwait 500\n";
constexpr const char* kClose = "tap 100 600\nwait 1000\n";
// The shop, its tops, the second top of the first page (2002, 170 coins) and the
// buy button; back twice leaves the shop (from its items to its categories first).
constexpr const char* kBuyTop = "tap 68 885\nwait 1500\ntap 245 150\nwait 1500\ntap 245 175\nwait 800\n"
                                "tap 200 562\nwait 1500\n";

// The first bar's stamp corner and the stars under the stamp (the score), the
// second bar's lock, the first achievement's stamp.
const PixelBox kStampOne{440, 110, 580, 220};
const PixelBox kScoreStars{450, 188, 575, 214};
const PixelBox kLockTwo{460, 250, 560, 350};
const PixelBox kGoalStamp{60, 130, 170, 200};
// A new player's 500 coins, the day's login bonus of 100, the top bought for
// 170 and task 1's reward of 100.
constexpr int kCoins = 500 + 100 - 170 + 100;

TEST(TaskRoad, ATaskTakenDressedForAndSubmittedStaysDoneAfterARestart) {
    EndToEnd game;
    std::string script = std::string("wait 4000\n") + kStart + kOpenAchievements + "shot goals-before.png\n" + kBack +
                         kOpenTasks + "shot tasks-before.png\n" + kTaskOne + "shot accept.png\n" + kAccept + kBack + kBuyTop + kBack +
                         kBack + kWardrobe + kHair + kFirstItem + kClose + kTops + kSecondItem +
                         "shot dressed.png\n" + kClose + kClose + kOpenTasks + kTaskOne + "shot submit.png\n" + kAccept +
                         "shot tasks-after.png\n" + kBack + kOpenAchievements + "shot goals-after.png\nquit\n";
    auto run = game.run(script);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(run.missingShots.empty()) << run.err;

    EXPECT_EQ(taskStatuses(run.save), (std::vector<int>{4, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(run.save.get("LOCAL_DATA_BAG").get("money").toInt32(), kCoins);
    const auto worn = run.save.get("LOCAL_DATA_PLAYER");
    EXPECT_EQ(worn.at(1).toInt32(), 1002);
    EXPECT_EQ(worn.at(2).toInt32(), 2002);

    // The dialog offers accept, later submit, both in the same place.
    EXPECT_GT(run.shot("accept.png").countChanged(run.shot("tasks-before.png"), 40), 50000u);
    EXPECT_GT(run.shot("submit.png").countChanged(run.shot("tasks-before.png"), 40), 50000u);
    // Submitted: the first bar carries its stamp and the second lost its lock.
    const Picture& before = run.shot("tasks-before.png");
    const Picture& after = run.shot("tasks-after.png");
    EXPECT_GT(after.countChanged(before, 40, kStampOne), 1000u);
    EXPECT_GT(after.countChanged(before, 40, kLockTwo), 1000u);
    // The achievement of one task shows as reached.
    EXPECT_GT(run.shot("goals-after.png").countChanged(run.shot("goals-before.png"), 40, kGoalStamp), 500u);

    // A new start reads it all back.
    auto again = game.run(std::string("wait 4000\n") + kStart + kOpenTasks + "shot tasks.png\n" + kBack +
                          kOpenAchievements + "shot goals.png\nquit\n");
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(taskStatuses(again.save), (std::vector<int>{4, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(again.save.get("LOCAL_DATA_BAG").get("money").toInt32(), kCoins);
    EXPECT_GT(again.shot("tasks.png").countChanged(before, 40, kStampOne), 1000u);
    EXPECT_GT(again.shot("tasks.png").countChanged(before, 40, kLockTwo), 1000u);
    // The score is not kept: the stamp shows one star now, two before.
    EXPECT_GT(again.shot("tasks.png").countChanged(after, 40, kScoreStars), 50u);
    EXPECT_LT(again.shot("goals.png").countChanged(run.shot("goals-after.png"), 40, kGoalStamp), 50u);
}

}  // namespace
}  // namespace marbek::testing
