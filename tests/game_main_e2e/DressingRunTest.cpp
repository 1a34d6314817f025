// A player dresses the model, headless: start, the hanger button, a clothing
// type, an item. The screenshot shows the model wearing it, the save file
// holds the outfit, and a second run on the same storage shows it again.
#include <gtest/gtest.h>

#include <algorithm>

#include "art/Wardrobe.h"
#include "support/EndToEnd.h"

using marbek::testing::EndToEnd;
using marbek::testing::PixelBox;

namespace {

// Taps on the 640 x 1136 screen of the default device.
// On a phone the first start of a day shows the login bonus alert, which
// takes every tap until its button is pressed; on a later start the tap
// lands on the model and does nothing.
constexpr const char* kStart = "wait 7000\ntap 320 1020\nwait 3000\ntap 320 640\nwait 500\n";
constexpr const char* kOpenHairs =
    "tap 598 277\nwait 1000\n"   // the hanger button: the type panel slides in
    "tap 555 80\nwait 1000\n";   // the first type (hair): its showcase slides in
constexpr const char* kPickTopIcon = "tap 555 65\nwait 300\n";
constexpr const char* kCloseWardrobe = "tap 100 600\nwait 1000\ntap 100 600\nwait 1500\n";

// The model's head and hair on the main screen, with the wardrobe closed.
constexpr PixelBox kHair{200, 100, 440, 440};

TEST(DressingRun, AnItemPickedInTheWardrobeIsWornSavedAndWornAgainAfterARestart) {
    // The initial bag holds two hairs; the one not in the starting outfit
    // heads the showcase.
    int otherHair = 0;
    const auto outfit = marbek::art::initialOutfit();
    for (const auto& owned : marbek::art::initialClothing())
        if (owned.type == marbek::art::kHair)
            for (int id : owned.ids)
                if (std::find(outfit.begin(), outfit.end(), id) == outfit.end()) otherHair = id;
    ASSERT_NE(otherHair, 0);

    EndToEnd game;
    auto first = game.run(std::string(kStart) + "shot before.png\n" + kOpenHairs + kPickTopIcon +
                          "shot dressed.png\n" + kCloseWardrobe + "shot closed.png\nquit\n");
    EXPECT_EQ(first.exitCode, 0) << first.err;
    ASSERT_TRUE(first.missingShots.empty()) << first.missingShots.front();
    EXPECT_EQ(first.saveError, "");
    const rt::Value worn = first.save.get("LOCAL_DATA_PLAYER");
    ASSERT_TRUE(worn.isArray()) << "no outfit saved";
    EXPECT_EQ(worn.at(marbek::art::kHair).toInt32(), otherHair);
    for (int id : outfit) {
        const auto* item = marbek::art::findClothing(id);
        ASSERT_TRUE(item);
        if (item->type != marbek::art::kHair) EXPECT_EQ(worn.at(item->type).toInt32(), id) << "type " << item->type;
    }
    // the hair changed on the model, and the wardrobe closed again
    const auto& before = first.shot("before.png");
    const auto& closed = first.shot("closed.png");
    EXPECT_GT(before.countChanged(closed, 40, kHair), size_t(5000));
    EXPECT_GT(before.countChanged(first.shot("dressed.png"), 40, PixelBox{480, 0, 640, 1136}), size_t(20000))
        << "the showcase covers the right edge while open";
    EXPECT_LT(before.countChanged(closed, 40, PixelBox{480, 0, 640, 1136}), size_t(2000))
        << "the right edge is clear once the wardrobe is closed";

    auto second = game.run(std::string(kStart) + "shot restart.png\nquit\n");
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_LT(closed.countChanged(second.shot("restart.png"), 40, kHair), size_t(200))
        << "the restarted game shows the saved outfit";
}

}  // namespace

namespace {

// The options button, then reset: the alert asks first.
constexpr const char* kAskReset = "tap 565 900\nwait 500\ntap 565 770\nwait 500\n";
constexpr const char* kAlertConfirm = "tap 185 640\nwait 500\n";
constexpr const char* kAlertCancel = "tap 455 640\nwait 500\n";

TEST(DressingRun, ResetTakesTheOutfitOffOnlyWhenTheAlertIsConfirmed) {
    EndToEnd game;
    auto kept = game.run(std::string(kStart) + "shot dressed.png\n" + kAskReset + kAlertCancel + "shot kept.png\nquit\n");
    EXPECT_EQ(kept.exitCode, 0) << kept.err;
    ASSERT_TRUE(kept.missingShots.empty()) << kept.missingShots.front();
    EXPECT_TRUE(kept.save.get("LOCAL_DATA_PLAYER").isUndefined()) << "cancel saved an outfit";
    EXPECT_LT(kept.shot("dressed.png").countChanged(kept.shot("kept.png"), 40, kHair), size_t(200));

    auto reset = game.run(std::string(kStart) + kAskReset + kAlertConfirm + "shot reset.png\nquit\n");
    EXPECT_EQ(reset.exitCode, 0) << reset.err;
    const rt::Value worn = reset.save.get("LOCAL_DATA_PLAYER");
    ASSERT_TRUE(worn.isArray()) << "the reset saved no record";
    EXPECT_EQ(worn.asArray()->length(), 0u);
    EXPECT_GT(kept.shot("dressed.png").countChanged(reset.shot("reset.png"), 40, kHair), size_t(5000))
        << "the hair is still on";

    auto after = game.run(std::string(kStart) + "shot restart.png\nquit\n");
    EXPECT_EQ(after.exitCode, 0) << after.err;
    EXPECT_LT(reset.shot("reset.png").countChanged(after.shot("restart.png"), 40, kHair), size_t(200))
        << "the starting outfit came back after a reset";
}

}  // namespace
