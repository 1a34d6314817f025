/*
 * Grid and paging arithmetic for the shop, kept apart from display objects; every function is
 * static and its result depends only on its arguments.
 */
#include "game/ui/shop/ShopPages.h"

#include <algorithm>
#include <cstdlib>

#include "rt/core/Value.h"

namespace marbek {

rt::PointData ShopPages::gridPoint(int place) {
    static constexpr double xs[4] = {95, 245, 395, 545};
    static constexpr double ys[3] = {150, 383, 615};
    // Out-of-range places are clamped, so -3 lands on place 0 and 20 on place 11, which gives x
    // 545 and y 615.
    place = std::clamp(place, 0, PAGE_SIZE - 1);
    return {xs[place % 4], ys[place / 4]};
}

int ShopPages::pageCount(int records) {
    if (records <= 0) return 1;
    return records / PAGE_SIZE + (records % PAGE_SIZE != 0 ? 1 : 0);
}

int ShopPages::cellsOnPage(int page, int records) {
    if (page < 0) return 0;
    return std::clamp(records - page * PAGE_SIZE, 0, PAGE_SIZE);
}

std::string ShopPages::pageText(int page, int records) {
    return std::to_string(page + 1) + "/" + std::to_string(pageCount(records));
}

bool ShopPages::isDrag(double dx) { return std::abs(rt::toInt32(dx)) > DRAG_LIMIT; }

}  // namespace marbek
