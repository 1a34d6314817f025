// The shop on a stage with the real art, driven by taps and swipes as a
// player drives it: categories, pages, turns, the back button and closing.
#include <gtest/gtest.h>

#include <cmath>

#include "ShopFixture.h"
#include "framework/CountTime.h"
#include "game/ui/shop/ShopPages.h"
#include "rt/display/Bitmap.h"
#include "support/TraceCapture.h"

using namespace marbek;
using namespace marbek::testing;

namespace {

struct ShopScreen : ShopTest {
    // Whether the cell stands on its place of the grid, upright.
    static void expectOnGrid(const rt::DisplayObject& o, int place) {
        const rt::PointData p = ShopPages::gridPoint(place);
        EXPECT_NEAR(o.x(), p.x, 0.5) << o.name();
        EXPECT_NEAR(o.y(), p.y, 0.5) << o.name();
        EXPECT_NEAR(o.rotation(), 0, 0.5) << o.name();
    }
};

}  // namespace

// Only the types that exist get a button; they wait off the right edge,
// tilted, and fly in one a frame after the opening pause.
TEST_F(ShopScreen, CategoryButtonsUpToTheNumberOfTypesFlyInOneAFrame) {
    openShop();
    ASSERT_EQ(JClothingDatas::MAX_CLOTHINGTYPE(), 4);
    for (int n = 1; n <= 4; ++n) {
        ASSERT_TRUE(button(n)) << n;
        EXPECT_NEAR(button(n)->x(), ShopPages::gridPoint(n - 1).x + 640, 0.5);
        EXPECT_NEAR(button(n)->rotation(), -25, 0.5);
    }
    for (int n = 5; n <= 12; ++n) EXPECT_FALSE(button(n)) << n;

    // Count the buttons that have set off, frame by frame: never more than one more a frame.
    auto started = [&] {
        int k = 0;
        for (int n = 1; n <= 4; ++n) k += button(n)->x() < ShopPages::gridPoint(n - 1).x + 639.5;
        return k;
    };
    int before = 0, frames = 0;
    while (before < 4 && frames < 200) {
        pump();
        ++frames;
        const int now = started();
        ASSERT_LE(now - before, 1) << "frame " << frames;
        // in list order: button k sets off before button k + 1
        for (int n = 1; n <= now; ++n) EXPECT_LT(button(n)->x(), ShopPages::gridPoint(n - 1).x + 639.5);
        before = now;
    }
    EXPECT_EQ(before, 4);
    settle();
    for (int n = 1; n <= 4; ++n) expectOnGrid(*button(n), n - 1);
    EXPECT_NEAR(clip()->x(), 0, 0.5);
    EXPECT_EQ(text("pageText"), "");
    EXPECT_EQ(text("moneyText"), std::to_string(ctrl->BagControl()->money()));
}
