// Buying in the shop as a player does it, in the real program run headless:
// start, open the shop from the main screen, pick the dresses, swipe to page
// 2, buy its first dress, then try the next one with too few coins left. The save file and the screenshots show what the player saw.
#include <gtest/gtest.h>

#include "support/EndToEnd.h"

using marbek::testing::EndToEnd;
using marbek::testing::Picture;
using marbek::testing::PixelBox;

namespace {

bool holds(const rt::Value& bag, int id) {
    auto list = bag.get("list").asArray();
    if (!list) return false;
    for (const auto& v : list->toVector())
        if (v.toInt32() == id) return true;
    return false;
}

}  // namespace

TEST(ShopEndToEnd, BuyingADressAndThenLackingTheCoins) {
    // The game's own data: a new player has 500 coins and the day's login
    // bonus of 100; page 2 of the dresses begins with 3013 (500 coins), then
    // 3014 (300 coins).
    const std::string script =
        "wait 6000\n"
        "tap 320 1020\n"               // start the game
        "wait 3000\n"
        "tap 320 640\n"                // the login bonus alert's button
        "wait 500\n"
        "tap 68 880\n"                 // the main screen's shop button
        "wait 2000\n"
        "shot categories.png\n"
        "tap 395 150\n"                // the third category: dresses
        "wait 2500\n"
        "shot page1.png\n"
        "drag 500 860 200 860 300\n"   // finger to the left: the next page
        "wait 2500\n"
        "shot page2.png\n"
        "tap 95 150\n"                 // 3013, not owned
        "wait 800\n"
        "shot buy.png\n"
        "tap 200 562\n"                // yes
        "wait 150\n"
        "shot bought.png\n"
        "wait 1500\n"
        "tap 245 150\n"                // 3014
        "wait 800\n"
        "shot buy-again.png\n"
        "tap 200 562\n"                // yes, without coins
        "wait 300\n"
        "shot not-enough.png\n"
        "quit\n";
    EndToEnd game;
    auto run = game.run(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(run.missingShots.empty()) << run.missingShots.front();

    // The save holds the dress and the balance after it; not the second one.
    ASSERT_EQ(run.saveError, "");
    const rt::Value bag = run.save.get("LOCAL_DATA_BAG");
    EXPECT_TRUE(holds(bag, 3013)) << bag.get("list").toString();
    EXPECT_FALSE(holds(bag, 3014)) << bag.get("list").toString();
    EXPECT_EQ(bag.get("money").toInt32(), 500 + 100 - 500);

    const PixelBox pageText{240, 755, 400, 805}, firstTab{35, 228, 157, 272}, coins{470, 12, 620, 52},
        sign{125, 448, 515, 498}, grid{0, 60, 640, 750};
    const Picture &categories = run.shot("categories.png"), &page1 = run.shot("page1.png"),
                  &page2 = run.shot("page2.png"), &bought = run.shot("bought.png"),
                  &buyAgain = run.shot("buy-again.png"), &notEnough = run.shot("not-enough.png");
    // The dresses replaced the category buttons; the swipe turned the page.
    EXPECT_GT(page1.countChanged(categories, 24, grid), 50000u);
    EXPECT_GT(page2.countChanged(page1, 24, pageText), 50u);
    EXPECT_GT(page2.countChanged(page1, 24, grid), 50000u);
    // The bought cell turned to its owned face with the effect over its
    // icon, and the coins went down; the rest of the page stayed.
    EXPECT_GT(bought.countChanged(page2, 24, firstTab), 1000u);
    EXPECT_GT(bought.countChanged(page2, 24, PixelBox{25, 80, 165, 220}), 100u);
    EXPECT_GT(bought.countChanged(page2, 24, coins), 50u);
    EXPECT_LT(bought.countChanged(page2, 24, PixelBox{170, 60, 640, 750}), 500u);
    // Without coins the sign shows, and nothing else on the dialog changed.
    EXPECT_GT(notEnough.countChanged(buyAgain, 24, sign), 5000u);
    EXPECT_LT(notEnough.countChanged(buyAgain, 24, PixelBox{0, 0, 640, 440}), 200u);
}

// What was bought is worn: out of the shop, into the wardrobe, the dresses'
// showcase holds the new dress, and a tap puts it on the model and in the save.
TEST(ShopEndToEnd, ABoughtDressIsWornFromTheWardrobe) {
    const std::string script =
        "wait 6000\n"
        "tap 320 1020\n"
        "wait 3000\n"
        "tap 320 640\n"  // the login bonus alert's button
        "wait 500\n"
        "shot before.png\n"
        "tap 68 880\n"
        "wait 2000\n"
        "tap 395 150\n"
        "wait 2500\n"
        "drag 500 860 200 860 300\n"
        "wait 2500\n"
        "tap 95 150\n"                 // 3013
        "wait 800\n"
        "tap 200 562\n"                // bought
        "wait 1500\n"
        "tap 40 35\n"                  // back to the categories
        "wait 2000\n"
        "tap 40 35\n"                  // out of the shop
        "wait 2000\n"
        "tap 598 277\n"                // the wardrobe's hanger button
        "wait 1000\n"
        "tap 555 380\n"                // its third type: dresses
        "wait 1000\n"
        "tap 555 65\n"                 // the one dress owned
        "wait 300\n"
        "tap 100 600\n"                // close the showcase, then the types
        "wait 1000\n"
        "tap 100 600\n"
        "wait 1500\n"
        "shot worn.png\n"
        "quit\n";
    EndToEnd game;
    auto run = game.run(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(run.missingShots.empty()) << run.missingShots.front();
    ASSERT_EQ(run.saveError, "");
    EXPECT_TRUE(holds(run.save.get("LOCAL_DATA_BAG"), 3013));
    const rt::Value worn = run.save.get("LOCAL_DATA_PLAYER");
    ASSERT_TRUE(worn.isArray()) << "no outfit saved";
    EXPECT_EQ(worn.at(3).toInt32(), 3013);
    // The dress reaches down over the legs.
    EXPECT_GT(run.shot("worn.png").countChanged(run.shot("before.png"), 40, PixelBox{200, 580, 440, 820}), 10000u);
}
