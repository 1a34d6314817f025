#pragma once
// One routine per clothing item: it draws the item in the model clip's space,
// so the same drawing lands on the model and, scaled, on the item's icon.
#include <cairo.h>

#include "art/Wardrobe.h"

namespace artgen {

using marbek::art::Look;

// Draws layer `layer` (1-based; see modelLayerNames) of the item.
void paintItem(cairo_t* cr, const Look& look, int layer);

// Per family (each in its own file).
void paintTop(cairo_t* cr, const Look& look);
void paintDress(cairo_t* cr, const Look& look);
void paintSkirt(cairo_t* cr, const Look& look);
void paintTrousers(cairo_t* cr, const Look& look);
void paintCoat(cairo_t* cr, const Look& look);
void paintHair(cairo_t* cr, const Look& look, int layer);
void paintShoes(cairo_t* cr, const Look& look);
void paintHat(cairo_t* cr, const Look& look);
void paintBag(cairo_t* cr, const Look& look);
void paintAccessory(cairo_t* cr, const Look& look);

// Shared finishing of a fabric piece: fill with the pattern, shade, outline;
// clears the path.
void finishPiece(cairo_t* cr, const Look& look, double x0, double x1, bool patterned = true, double shade = 0.16);

}  // namespace artgen
