#pragma once
// The shop's arithmetic, apart from its display objects: the twelve places of
// the grid, how many pages a category fills, and when a finger that travelled
// over a cell was dragging. Which page a turn lands on and when a lifted
// finger turns the page are the paging's own (barpaging).
#include <string>

#include "game/ui/base/BarPaging.h"
#include "rt/display/GeomData.h"

namespace marbek {

class ShopPages {
public:
    ShopPages() = delete;

    // Places on a page (and category buttons at most): a grid of 4 x 3.
    static constexpr int PAGE_SIZE = 12;
    // How far a button or cell travels to enter or leave: one screen width.
    static constexpr double SLIDE = 640;
    // The tilt (degrees) a button or cell arrives with before it springs upright.
    static constexpr double TILT = 25;
    // Pixels a finger may travel between press and release and still tap.
    static constexpr int DRAG_LIMIT = barpaging::SWIPE_MIN;

    // Place 0..11, row by row: x 95, 245, 395, 545 in rows y 150, 383, 615.
    static rt::PointData gridPoint(int place);

    // Pages needed for `records` items. An empty category still shows one
    // (empty) page, so that the counter never reads "1/0" and a turn has a
    // page to land on.
    static int pageCount(int records);
    // Cells on page `page` (0-based) of a category of `records` items.
    static int cellsOnPage(int page, int records);
    // The counter: "2/5" for page index 1 of 5 pages.
    static std::string pageText(int page, int records);

    // A release over a cell that travelled more than DRAG_LIMIT px (the
    // horizontal distance truncated to whole pixels) was a drag, not a tap.
    // A swipe turns the page from DRAG_LIMIT px on (barpaging::swipeStep):
    // the limits differ by one pixel on purpose, since a release of exactly
    // DRAG_LIMIT px over a cell opens the cell, and the opened dialog then
    // keeps the page from turning.
    static bool isDrag(double dx);
};

}  // namespace marbek
