// The shop's arithmetic on its own: pages, wrap-around (the paging's, shared
// with the bar lists), the grid and the swipe thresholds.
#include <gtest/gtest.h>

#include "game/ui/shop/ShopPages.h"

using marbek::ShopPages;
namespace barpaging = marbek::barpaging;

TEST(ShopPages, PagesCellsAndCounter) {
    struct Case {
        int records, page;
        int pages, cells;
        const char* counter;
    };
    const Case cases[] = {
        {12, 0, 1, 12, "1/1"},  // a full page is one page
        {13, 0, 2, 12, "1/2"},
        {13, 1, 2, 1, "2/2"},   // the thirteenth item alone on page 2
        {24, 1, 2, 12, "2/2"},
        {25, 2, 3, 1, "3/3"},
        {1, 0, 1, 1, "1/1"},
        {0, 0, 1, 0, "1/1"},    // an empty category: one empty page, never "1/0"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.records) + " records, page " + std::to_string(c.page));
        EXPECT_EQ(ShopPages::pageCount(c.records), c.pages);
        EXPECT_EQ(ShopPages::cellsOnPage(c.page, c.records), c.cells);
        EXPECT_EQ(ShopPages::pageText(c.page, c.records), c.counter);
    }
}

TEST(ShopPages, TurnsWrapAroundTheEnds) {
    struct Case {
        int page, pages, want;
    };
    const Case cases[] = {
        {3, 3, 0},   // past the last page: the first
        {-1, 3, 2},  // before the first: the last
        {1, 3, 1},
        {1, 1, 0},   {-1, 1, 0},  // a single page turns onto itself
        {0, 0, 0},   {-1, 0, 0},  // no pages at all: page 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(barpaging::wrapPage(c.page, c.pages), c.want) << c.page << " of " << c.pages;
}

TEST(ShopPages, GridRowByRow) {
    const rt::PointData first = ShopPages::gridPoint(0), fourth = ShopPages::gridPoint(3),
                        fifth = ShopPages::gridPoint(4), last = ShopPages::gridPoint(11);
    EXPECT_EQ(first.x, 95);
    EXPECT_EQ(first.y, 150);
    EXPECT_EQ(fourth.x, 545);
    EXPECT_EQ(fourth.y, 150);
    EXPECT_EQ(fifth.x, 95);
    EXPECT_EQ(fifth.y, 383);
    EXPECT_EQ(last.x, 545);
    EXPECT_EQ(last.y, 615);
}

// A tap on a cell tolerates up to 20 px of travel; a page turns from 20 px on.
// Distances are cut to whole pixels toward zero first.
TEST(ShopPages, DragAndTurnThresholds) {
    struct Case {
        double dx;
        bool drag, turns;
    };
    const Case cases[] = {
        {19.9, false, false}, {20, false, true},   {20.9, false, true}, {21, true, true},
        {-20, false, true},   {-20.9, false, true}, {-21, true, true},  {0, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShopPages::isDrag(c.dx), c.drag) << c.dx;
        EXPECT_EQ(barpaging::swipeStep(0, c.dx) != 0, c.turns) << c.dx;
    }
}
