#pragma once
// Turns item drawings into pixels: an item's layer cropped for the model
// clip, the item's 132 x 132 icon, and the whole figure in an outfit.
#include <vector>

#include "art/Wardrobe.h"
#include "paint/Canvas.h"

namespace artgen {

// A bitmap and where its top-left corner sits in the model clip.
struct Placed {
    Surface image;
    int x = 0, y = 0;
};

// One layer of an item as the model clip shows it (empty image if nothing is drawn).
Placed renderItemLayer(const marbek::art::ClothingItem& item, int layer);
// The item's icon: the same drawing, fitted on a card.
Surface renderIcon(const marbek::art::ClothingItem& item);
// The figure wearing the given items, at a scale, on a transparent surface
// of 400 x 820 times the scale.
Surface renderOutfit(const std::vector<int>& itemIds, double scale);
// Draws an item (all its layers; hair over a bust) fitted and centred in a box.
void drawItemFitted(cairo_t* cr, const marbek::art::Look& look, double x, double y, double w, double h,
                    double maxScale = 2.4);
// Draws the figure in an outfit onto a context at its current transform.
void drawOutfit(cairo_t* cr, const std::vector<int>& itemIds);

}  // namespace artgen
