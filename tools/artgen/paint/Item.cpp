/*
 * Dispatches an item to the painter for its type, with round line joins and caps set first. It
 * also provides the shared fabric finish: a patterned or plain fill, volume shading between x0 and
 * x1, an outline, then a cleared path.
 */
#include "paint/Item.h"

#include "paint/Canvas.h"

namespace artgen {

using namespace marbek::art;

void finishPiece(cairo_t* cr, const Look& look, double x0, double x1, bool patterned, double shade) {
    fillFabric(cr, look.colour, look.accent, patterned ? look.pattern : Pattern::Plain);
    shadeVolume(cr, x0, x1, shade);
    outline(cr, look.colour);
    cairo_new_path(cr);
}

void paintItem(cairo_t* cr, const Look& look, int layer) {
    Saved s(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Only hair receives the layer number. Any type not listed draws nothing.
    switch (look.type) {
        case kHair: paintHair(cr, look, layer); break;
        case kTop: paintTop(cr, look); break;
        case kDress: paintDress(cr, look); break;
        case kSkirt: paintSkirt(cr, look); break;
        case kTrousers: paintTrousers(cr, look); break;
        case kShoes: paintShoes(cr, look); break;
        case kHat: paintHat(cr, look); break;
        case kBag: paintBag(cr, look); break;
        case kAccessory: paintAccessory(cr, look); break;
        case kCoat: paintCoat(cr, look); break;
        default: break;
    }
}

}  // namespace artgen
