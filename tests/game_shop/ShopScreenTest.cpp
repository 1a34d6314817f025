// The shop on a stage with the real art, driven by taps and swipes as a
// player drives it: categories, pages, turns, the back button and closing.
#include <gtest/gtest.h>

#include <cmath>

#include "ShopFixture.h"
#include "framework/utils/CountTime.h"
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

// The counter and the cells of a category's pages, including a category
// without items, whose empty page must not hold up the shop.
TEST_F(ShopScreen, PagesOfACategory) {
    openShop();
    settle();
    struct Case {
        int category;
        int swipes;  // finger moved left this many times
        const char* counter;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {2, 0, "1/1", {201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212}},  // twelve: one page
        {1, 0, "1/2", {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112}},
        {1, 1, "2/2", {113}},  // the thirteenth alone, on place 1
        {3, 0, "1/1", {}},     // no items: an empty page
        {3, 1, "1/1", {}},     // which turns onto itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("category " + std::to_string(c.category) + ", swipes " + std::to_string(c.swipes));
        pickCategory(c.category);
        ASSERT_TRUE(shop->isShowItem());
        for (int i = 0; i < c.swipes; ++i) swipe(-100);
        EXPECT_EQ(text("pageText"), c.counter);
        EXPECT_EQ(cellIds(), c.ids);
        for (size_t i = 0; i < shop->itemList().size(); ++i) expectOnGrid(*shop->itemList()[i], int(i));
        EXPECT_FALSE(shop->isMoving());
        // Back to the categories: every button returns to its place.
        tap(*clip()->getChildByName("btn_back"));
        settle();
        ASSERT_FALSE(shop->isShowItem());
        EXPECT_EQ(text("pageText"), "");
        for (int n = 1; n <= 4; ++n) expectOnGrid(*button(n), n - 1);
    }
}

// Each cell: the icon centred in its holder, the price on the tab's first
// frame or the owned face on its second, named by its id. A record whose icon
// the art lacks still gets its cell, and the gap is reported.
TEST_F(ShopScreen, CellsShowIconAndPriceOrTheOwnedFace) {
    openShop();
    settle();
    pickCategory(1);
    auto owned = cell(101), priced = cell(102);
    ASSERT_TRUE(owned && priced);
    auto tab = [](const std::shared_ptr<rt::Sprite>& c) { return c->child<rt::MovieClip>("buy"); };
    EXPECT_EQ(tab(owned)->currentFrame(), 2);
    EXPECT_EQ(tab(priced)->currentFrame(), 1);
    EXPECT_EQ(tab(priced)->child<rt::TextField>("moneyText")->text(), std::to_string(priceOf(102)));
    auto holder = priced->child<rt::DisplayObjectContainer>("ctn");
    ASSERT_EQ(holder->numChildren(), 1);
    auto icon = std::dynamic_pointer_cast<rt::Bitmap>(holder->getChildAt(0));
    ASSERT_TRUE(icon);
    EXPECT_GT(icon->width(), 0);
    EXPECT_NEAR(icon->x(), -icon->width() / 2, 0.01);
    EXPECT_NEAR(icon->y(), -icon->height() / 2, 0.01);
    EXPECT_FALSE(priced->mouseChildren());

    tap(*clip()->getChildByName("btn_back"));
    settle();
    TraceCapture trace;
    pickCategory(4);
    swipe(100);  // finger moved right on page 1: the last page, 25..30
    EXPECT_EQ(text("pageText"), "3/3");
    EXPECT_EQ(cellIds(), (std::vector<int>{425, 426, 427, 428, 429, 430}));
    EXPECT_EQ(cell(430)->child<rt::DisplayObjectContainer>("ctn")->numChildren(), 0);
    EXPECT_TRUE(trace.contains("icon")) << trace.text();
    EXPECT_TRUE(trace.contains("430")) << trace.text();
}

// A swipe turns the page from 20 px of travel; over a cell a release within
// 20 px is a tap that opens the cell's dialog (and then no page turns, because
// the dialog is open). Both directions wrap around.
TEST_F(ShopScreen, SwipeThresholdsOnACellAndOnEmptyGround) {
    struct Case {
        const char* what;
        bool onCell;
        double dx;
        const char* counter;  // after the release, starting from page 1 of 2
        bool dialog;
    };
    const Case cases[] = {
        {"21 px right on a cell: previous page, no dialog", true, 21, "2/2", false},
        {"20 px right on a cell: the cell's dialog, no turn", true, 20, "1/2", true},
        {"20 px right on empty ground: previous page", false, 20, "2/2", false},
        {"19 px right on empty ground: nothing", false, 19, "1/2", false},
        {"21 px left on a cell: next page", true, -21, "2/2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != &cases[0]) restart();
        openShop();
        settle();
        pickCategory(1);
        rt::PointData from{GROUND_X, GROUND_Y};
        if (c.onCell) from = centreOf(*cell(105));
        drag(from.x, from.y, from.x + c.dx, from.y);
        settle();
        EXPECT_EQ(text("pageText"), c.counter);
        EXPECT_EQ(JUI_BuyClothingView::isShow, c.dialog);
        EXPECT_EQ(bool(topDialogClip<JUI_BuyClothingView>("btn_yes")), c.dialog);
    }
}

// While a dialog is open no swipe turns the page; once it has closed they do again.
TEST_F(ShopScreen, NoPageTurnWhileADialogIsOpen) {
    openShop();
    settle();
    pickCategory(1);
    tap(*cell(102));  // not owned: the buy dialog
    ASSERT_TRUE(JUI_BuyClothingView::isShow);
    swipe(-200);
    EXPECT_EQ(text("pageText"), "1/2");
    tap(*topDialogClip<JUI_BuyClothingView>("btn_no")->getChildByName("btn_no"));
    ASSERT_FALSE(JUI_BuyClothingView::isShow);

    tap(*cell(101));  // owned: the description card
    ASSERT_TRUE(JUI_DescribeView::isShow);
    // The card closes on any release, also the release of a swipe that began
    // on it; the page under it stays.
    swipe(-200);
    EXPECT_FALSE(JUI_DescribeView::isShow);
    EXPECT_EQ(text("pageText"), "1/2");
    // With the card gone a swipe turns the page.
    swipe(-200);
    EXPECT_EQ(text("pageText"), "2/2");
}

// The page index survives a return to the categories: a category chosen after
// leaving another on page 3 comes in from the left, tilted the other way; one
// chosen after leaving on page 1 comes in from the right.
TEST_F(ShopScreen, BackFromPage3ThenANewCategoryComesInFromTheLeft) {
    openShop();
    settle();
    pickCategory(4);
    swipe(-100);
    swipe(-100);
    ASSERT_EQ(text("pageText"), "3/3");
    tap(*clip()->getChildByName("btn_back"));
    settle();
    // The buttons come back from the left.
    ASSERT_FALSE(shop->isShowItem());

    tap(*button(2));
    // Run until the new page's cells exist, before they move.
    for (int i = 0; i < 60 && !(shop->isShowItem() && !shop->itemList().empty()); ++i) pump();
    ASSERT_EQ(shop->itemList().size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        const auto& c = *shop->itemList()[i];
        EXPECT_NEAR(c.x(), ShopPages::gridPoint(int(i)).x - 640, 0.5) << c.name();
        EXPECT_NEAR(c.rotation(), 25, 0.5) << c.name();
    }
    settle();
    EXPECT_EQ(text("pageText"), "1/1");
    for (size_t i = 0; i < 12; ++i) expectOnGrid(*shop->itemList()[i], int(i));

    tap(*clip()->getChildByName("btn_back"));
    settle();
    tap(*button(1));
    for (int i = 0; i < 60 && !(shop->isShowItem() && !shop->itemList().empty()); ++i) pump();
    ASSERT_FALSE(shop->itemList().empty());
    EXPECT_NEAR(shop->itemList()[0]->x(), ShopPages::gridPoint(0).x + 640, 0.5);
    EXPECT_NEAR(shop->itemList()[0]->rotation(), -25, 0.5);
}

// Cells of a page that left are taken off the display list once they stand
// still; the shop's clip then holds its own children, the buttons and the
// current page only.
TEST_F(ShopScreen, LeavingCellsAreRemovedOnceStill) {
    openShop();
    settle();
    const int bare = clip()->numChildren();  // its own children and the four buttons
    pickCategory(1);
    EXPECT_EQ(clip()->numChildren(), bare + 12);
    swipe(-100);
    EXPECT_EQ(shop->itemRemoveCount(), 0u);
    EXPECT_EQ(clip()->numChildren(), bare + 1);
    for (int n = 1; n <= 12; ++n) EXPECT_FALSE(clip()->getChildByName(std::to_string(100 + n))) << n;
}

// Back from the categories slides the shop out and closes it: the opener's
// function once, the clip off the UI layer, the shop out of the update list
// and off the stage's input, nothing holding it any more.
TEST_F(ShopScreen, BackFromTheCategoriesClosesTheShop) {
    openShop();
    settle();
    const size_t updating = ctrl->frameUpdateListLength();
    auto shopClip = clip();
    tap(*clip()->getChildByName("btn_back"));
    advance(200);
    EXPECT_EQ(closedCalls, 0);  // still sliding out
    EXPECT_GT(shopClip->x(), 0);
    settle();
    EXPECT_EQ(closedCalls, 1);
    EXPECT_FALSE(shopClip->parent());
    EXPECT_EQ(ctrl->frameUpdateListLength(), updating - 1);
    std::weak_ptr<JUI_Shop> weak = shop;
    shop = nullptr;
    EXPECT_TRUE(weak.expired());
    // A press and release on the stage reach nothing of it.
    TraceCapture trace;
    drag(300, 500, 100, 500);
    settle();
    EXPECT_EQ(trace.lines().size(), 0u) << trace.text();
}

// Delayed starts pending when the shop closes (the 500 ms pause before the
// buttons or cells fly in, the 150 ms before a tilt springs back) find the
// shop gone and touch nothing.
TEST_F(ShopScreen, TimersPendingAtCloseLeaveTheShopAlone) {
    struct Case {
        const char* what;
        double runBeforeClose;  // ms after the opening
    };
    const Case cases[] = {
        {"the opening pause", 100},
        {"the springs of the buttons", 560},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != &cases[0]) restart();
        openShop();
        advance(c.runBeforeClose);
        std::vector<std::pair<double, double>> where;
        std::vector<rt::DisplayObjectPtr> buttons;
        for (int n = 1; n <= 4; ++n) buttons.push_back(button(n));
        std::vector<double> tilts;
        for (auto& b : buttons) tilts.push_back(b->rotation());
        TraceCapture trace;
        shop->deleteMe();
        EXPECT_EQ(closedCalls, 1);
        std::weak_ptr<JUI_Shop> weak = shop;
        shop = nullptr;
        EXPECT_TRUE(weak.expired());
        for (auto& b : buttons) where.push_back({b->x(), b->y()});
        settle();
        EXPECT_EQ(trace.lines().size(), 0u) << trace.text();
        for (size_t i = 0; i < buttons.size(); ++i) {
            // no sequence started after the close, and no spring turned a button
            if (c.runBeforeClose < 500) EXPECT_EQ(buttons[i]->x(), where[i].first) << i;
            EXPECT_EQ(buttons[i]->rotation() == 0, tilts[i] == 0) << i;
        }
    }
}

// A page's cells wait 500 ms before they fly in. A back press in that pause
// sends them out at once; the start that was still waiting must not then
// replace the going-back sequence, or the shop would never return to its
// categories. (A slow frame rate makes the going back outlast the pause.)
TEST_F(ShopScreen, AWaitingStartGivesWayToAMoveBegunMeanwhile) {
    rt::Loop::instance().setFrameRate(12);
    openShop();
    settle();
    pickCategory(4);
    drag(GROUND_X, GROUND_Y, GROUND_X - 100, GROUND_Y);
    // Run until page 2's cells exist: they now wait off the right edge.
    for (int i = 0; i < 100 && cellIds().front() != 413; ++i) pump();
    ASSERT_EQ(cellIds().front(), 413);
    tap(*clip()->getChildByName("btn_back"));
    settle();
    EXPECT_FALSE(shop->isShowItem());
    EXPECT_TRUE(shop->itemList().empty());
    for (int n = 1; n <= 4; ++n) expectOnGrid(*button(n), n - 1);
    EXPECT_EQ(shop->itemRemoveCount(), 0u);
    // And the shop goes on: a category opens as usual.
    pickCategory(2);
    EXPECT_EQ(text("pageText"), "1/1");
    for (size_t i = 0; i < shop->itemList().size(); ++i) expectOnGrid(*shop->itemList()[i], int(i));
}

// A button can be tapped while it flies in and later ones have not set off
// yet. Sending the buttons out then would bring the waiting ones onto the
// grid, where they would stand over the item page; the tap is let go, and
// once the buttons are in, a tap opens the category with no button left on
// screen.
TEST_F(ShopScreen, ACategoryTapWhileTheButtonsStillFlyInIsLetGo) {
    rt::Loop::instance().setFrameRate(12);
    openShop();
    const double home1 = ShopPages::gridPoint(0).x;
    for (int i = 0; i < 100 && button(1)->x() > home1 + 400; ++i) pump();
    ASSERT_LT(button(1)->x(), 600);  // on screen, on its way
    ASSERT_GT(button(4)->x(), ShopPages::gridPoint(3).x + 639);  // still waiting
    // A quick tap: press and release reach the stage within one frame.
    const rt::PointData at = centreOf(*button(1));
    quickTap(at.x, at.y);
    pump();
    settle();
    EXPECT_FALSE(shop->isShowItem());
    for (int n = 1; n <= 4; ++n) expectOnGrid(*button(n), n - 1);

    pickCategory(1);
    ASSERT_TRUE(shop->isShowItem());
    for (int n = 1; n <= 4; ++n) EXPECT_LT(button(n)->x(), 0) << n;
}

// Touch devices swipe and tap with touch events, the desktop with the mouse;
// each hears only its own kind.
TEST_F(ShopScreen, SwipesAndTapsOnTouchAndOnTheDesktop) {
    for (const char* d : {"ios", "desktop"}) {
        SCOPED_TRACE(d);
        device = d;
        restart();
        openShop();
        settle();
        pickCategory(1);
        ASSERT_TRUE(shop->isShowItem());
        swipe(-100);
        EXPECT_EQ(text("pageText"), "2/2");
        tap(*cell(113));
        EXPECT_TRUE(JUI_BuyClothingView::isShow);
    }
    // On the desktop, touch input turns no page.
    tap(*topDialogClip<JUI_BuyClothingView>("btn_no")->getChildByName("btn_no"));
    ASSERT_FALSE(JUI_BuyClothingView::isShow);
    stage->setInputMode(rt::Stage::InputMode::Touch);
    swipe(-100);
    EXPECT_EQ(text("pageText"), "2/2");
}
