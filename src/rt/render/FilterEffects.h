#pragma once
// The pixel work of the display list's filters, done on the premultiplied
// ARGB32 pixels of an object drawn on its own:
//   colour matrix   exact, on straight (un-premultiplied) colour
//   blur            box blur, one horizontal and one vertical pass per quality step
//   glow, shadow    the object's alpha, box-blurred, strengthened and coloured,
//                   outside (beneath the object) or inside (over it)
//   bevel           an approximation: the blurred alpha, shifted towards and away
//                   from the light, gives highlight and shadow bands
// Filters reach beyond the object's own pixels; the caller leaves room for
// that (filterPadding) around what it draws.
#include <cstdint>
#include <vector>

#include "rt/display/BitmapFilter.h"

namespace rt {

struct FilterPadding {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool none() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};

// The room the whole list needs around the object's pixels (filters apply in order,
// so their paddings add up).
FilterPadding filterPadding(const std::vector<BitmapFilterPtr>& filters);

// Applies the filters in order, in place.
void applyFilters(uint32_t* pixels, int width, int height, int strideBytes, const std::vector<BitmapFilterPtr>& filters);
void applyFilter(uint32_t* pixels, int width, int height, int strideBytes, const BitmapFilter& filter);

// The half-width of the box a blur amount stands for (0: no blur).
int boxRadius(double blur);

}  // namespace rt
