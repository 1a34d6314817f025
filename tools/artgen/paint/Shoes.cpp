// Footwear, drawn on both feet.
#include <cmath>

#include "paint/Body.h"
#include "paint/Canvas.h"
#include "paint/Item.h"

namespace artgen {

using namespace marbek::art;
using namespace body;

namespace {

// A translucent highlight ellipse filled over whatever was drawn before.
void glossy(cairo_t* cr, double x, double y, double rx, double ry) {
    ellipsePath(cr, x, y, rx, ry);
    setColour(cr, 0xffffff, 0.45);
    cairo_fill(cr);
}

// Fills the current path in c, passes it to outline with the same colour and width, then clears
// the path so the next shape starts fresh.
void solid(cairo_t* cr, uint32_t c, double width = 1.6) {
    setColour(cr, c);
    // fill_preserve keeps the path for outline to use.
    cairo_fill_preserve(cr);
    outline(cr, c, width);
    cairo_new_path(cr);
}

// One shoe of the right foot; the left is its mirror.
void shoe(cairo_t* cr, const Look& lk) {
    uint32_t c = lk.colour;
    // Each case draws right-foot geometry in absolute model coordinates; an unknown style draws
    // nothing.
    switch (lk.style) {
        case style::MaryJane: {
            // Toe box from y 770 to 806. The strap across 772..777 is drawn after the body so it
            // lies on top, with a small buckle at its outer end.
            Poly p = {{211, 770}, {233, 770}, {237, 786}, {232, 802}, {222, 806}, {210, 802}, {207, 786}};
            smoothPath(cr, p, true, 0.45);
            solid(cr, c);
            glossy(cr, 226, 792, 4, 3);
            cairo_rectangle(cr, 210, 772, 25, 5);
            solid(cr, darken(c, 0.15), 1);
            ellipsePath(cr, 231, 774, 2.4, 2.4);
            setColour(cr, 0xf0d27a);
            cairo_fill(cr);
            break;
        }
        case style::Sneakers: {
            Poly p = {{208, 752}, {236, 752}, {240, 776}, {240, 798}, {222, 808}, {204, 798}, {204, 776}};
            smoothPath(cr, p, true, 0.4);
            solid(cr, c);
            roundRect(cr, 202, 796, 40, 12, 5);
            solid(cr, 0xfafafa, 1.2);
            // Laces use the colour inkOn picks against the shoe colour; three strokes each slope 2
            // px down.
            setColour(cr, inkOn(c, 0xffffff));
            cairo_set_line_width(cr, 1.8);
            for (double y : {762.0, 771.0, 780.0}) {
                cairo_move_to(cr, 214, y);
                cairo_line_to(cr, 230, y + 2);
            }
            cairo_stroke(cr);
            cairo_move_to(cr, 206, 786);
            cairo_curve_to(cr, 216, 780, 228, 790, 238, 784);
            setColour(cr, lk.accent, 0.9);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            break;
        }
        case style::Heels: {
            // the heel shows at the outer side, the pointed vamp over the toes
            Poly heel = {{234, 778}, {240, 778}, {239, 810}, {236, 810}};
            // The heel block is drawn first so the vamp, filled next, overlaps its top.
            polyPath(cr, heel);
            solid(cr, darken(c, 0.35), 1);
            Poly p = {{211, 774}, {235, 774}, {238, 790}, {224, 814}, {208, 790}};
            smoothPath(cr, p, true, 0.35);
            solid(cr, c);
            glossy(cr, 228, 788, 3.5, 7);
            setColour(cr, darken(c, 0.15));
            cairo_set_line_width(cr, 3);
            cairo_move_to(cr, 212, 762);
            cairo_line_to(cr, 233, 762);
            cairo_move_to(cr, 222, 762);
            cairo_line_to(cr, 222, 775);
            cairo_stroke(cr);
            ellipsePath(cr, 233, 762, 2.5, 2.5);
            setColour(cr, 0xf0d27a);
            cairo_fill(cr);
            break;
        }
        case style::AnkleBoots: {
            // Shaft from y 726 down to the sole at 806. A lighter cuff covers the top edge, and a
            // dark vertical seam runs down the side.
            Poly p = {{209, 726}, {235, 726}, {237, 760}, {240, 790}, {232, 806}, {212, 806}, {205, 790}, {207, 760}};
            smoothPath(cr, p, true, 0.3);
            solid(cr, c);
            roundRect(cr, 207, 722, 30, 10, 3);
            solid(cr, lighten(c, 0.18), 1.2);
            glossy(cr, 226, 790, 4, 4);
            setColour(cr, darken(c, 0.35));
            cairo_set_line_width(cr, 1.2);
            cairo_move_to(cr, 222, 734);
            cairo_line_to(cr, 222, 780);
            cairo_stroke(cr);
            break;
        }
        case style::KneeBoots: {
            const Poly& o = legOuter();
            const Poly& in = legInner();
            Poly p;
            // The knee boot follows the leg: the outer contour is sampled at four heights with x +
            // 4, then come the foot points, then the inner contour back up with x − 4, so the
            // polygon wraps the leg in one loop.
            for (double y : {596.0, 640.0, 700.0, 760.0}) p.push_back({xAt(o, y) + 4, y});
            p.push_back({240, 792});
            p.push_back({230, 808});
            p.push_back({212, 808});
            p.push_back({206, 790});
            for (double y : {760.0, 700.0, 640.0, 596.0}) p.push_back({xAt(in, y) - 4, y});
            smoothPath(cr, p, true, 0.3);
            solid(cr, c);
            // The top band spans the leg at y 596 plus 6 on each side. With the inner edge at xi
            // and the outer at xo it starts at xi − 6 and is xo − xi + 12 wide.
            roundRect(cr, xAt(in, 596) - 6, 588, xAt(o, 596) - xAt(in, 596) + 12, 14, 4);
            solid(cr, darken(c, 0.12), 1.2);
            glossy(cr, 230, 700, 3, 30);
            break;
        }
        case style::Sandals: {
            Poly sole = {{208, 798}, {236, 798}, {238, 804}, {222, 810}, {206, 804}};
            smoothPath(cr, sole, true, 0.4);
            // Sole first, then two straps across it and an ankle strap, with a dot of accent
            // colour on the lower strap.
            solid(cr, darken(c, 0.1));
            setColour(cr, c);
            cairo_set_line_width(cr, 4);
            for (double y : {776.0, 790.0}) {
                cairo_move_to(cr, 209, y);
                cairo_line_to(cr, 235, y);
            }
            cairo_stroke(cr);
            cairo_set_line_width(cr, 3);
            cairo_move_to(cr, 212, 760);
            cairo_line_to(cr, 232, 760);
            cairo_stroke(cr);
            ellipsePath(cr, 222, 776, 5, 4);  // a little flower on the strap
            setColour(cr, lk.accent);
            cairo_fill(cr);
            break;
        }
        default: break;
    }
}

}  // namespace

void paintShoes(cairo_t* cr, const Look& lk) {
    shoe(cr, lk);
    Saved s(cr);
    // Draws the right shoe, then mirrors it about x = kCx. Translating by 2 kCx and scaling x by
    // -1 maps x to 2 kCx − x, so a point at kCx + 22 lands at kCx − 22.
    cairo_translate(cr, 2 * kCx, 0);
    cairo_scale(cr, -1, 1);
    shoe(cr, lk);
}

}  // namespace artgen
