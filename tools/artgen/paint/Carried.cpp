// Bags (carried at the hands, hip or shoulder) and accessories (worn on the
// face, neck and wrist).
#include <cmath>

#include "paint/Body.h"
#include "paint/Canvas.h"
#include "paint/Item.h"

namespace artgen {

using namespace marbek::art;

namespace {

// Fills the current path with c, then outlines it; fill_preserve keeps the path alive for the
// outline stroke, and new_path clears it so the next shape starts empty.
void solid(cairo_t* cr, uint32_t c, double width = 1.8) {
    setColour(cr, c);
    cairo_fill_preserve(cr);
    outline(cr, c, width);
    cairo_new_path(cr);
}

// Strokes an open smoothed path twice: first 2 px wider in a dark shade, then at width w in c.
// This leaves a 1 px dark edge on each side, and stroke_preserve keeps the path for the second
// pass.
void strap(cairo_t* cr, const Poly& p, uint32_t c, double w) {
    smoothPath(cr, p, false);
    setColour(cr, darken(c, 0.45));
    cairo_set_line_width(cr, w + 2);
    cairo_stroke_preserve(cr);
    setColour(cr, c);
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
}

// A 12 x 8 gold plate centred on (x, y), with a darker 1 px rim.
void clasp(cairo_t* cr, double x, double y) {
    roundRect(cr, x - 6, y - 4, 12, 8, 2);
    setColour(cr, 0xe9c867);
    cairo_fill_preserve(cr);
    setColour(cr, 0xa77a12);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The rounded body box; its x..x + w span is handed on to finishPiece.
void bagBody(cairo_t* cr, const Look& lk, double x, double y, double w, double h, double r) {
    roundRect(cr, x, y, w, h, r);
    finishPiece(cr, lk, x, x + w, true, 0.12);
}

// A pentagon whose sides run down 60% of h before meeting in a point at the bottom centre. For h =
// 30 the corners sit at y + 18 and the tip at y + 30. It is painted 0.12 darker than the item.
void flap(cairo_t* cr, const Look& lk, double x, double y, double w, double h) {
    Poly p = {{x, y}, {x + w, y}, {x + w, y + h * 0.6}, {x + w / 2, y + h}, {x, y + h * 0.6}};
    smoothPath(cr, p, true, 0.2);
    setColour(cr, darken(lk.colour, 0.12));
    cairo_fill_preserve(cr);
    outline(cr, lk.colour, 1.5);
    cairo_new_path(cr);
}

}  // namespace

// Draws the bag chosen by lk.style in the figure's fixed canvas coordinates. Straps go down first
// so the body hides their ends, and a style not listed draws nothing.
void paintBag(cairo_t* cr, const Look& lk) {
    uint32_t c = lk.colour;
    switch (lk.style) {
        case style::Crossbody:
            // The strap runs from the shoulder diagonally to the hip, ending inside the body box
            // drawn next.
            strap(cr, {{156, 244}, {200, 330}, {262, 440}}, darken(c, 0.1), 4);
            bagBody(cr, lk, 240, 432, 60, 46, 10);
            // The flap shares the body's top-left corner and width, so it covers the upper 30 of
            // the body's 46 px. The clasp sits at its centre x, 240 + 30 = 270.
            flap(cr, lk, 240, 432, 60, 30);
            clasp(cr, 270, 458);
            break;
        case style::Handbag:
            // The handle's feet at y 562 fall below the body's top at 550, so the body drawn next
            // covers them.
            strap(cr, {{284, 562}, {286, 514}, {312, 514}, {316, 562}}, darken(c, 0.15), 4);
            bagBody(cr, lk, 266, 550, 72, 56, 10);
            clasp(cr, 302, 566);
            break;
        case style::Backpack:
            strap(cr, {{92, 558}, {96, 510}, {116, 510}, {120, 558}}, darken(c, 0.2), 5);
            bagBody(cr, lk, 64, 546, 84, 96, 20);
            // A front pocket inside the body, with a grey zip line stroked across it.
            roundRect(cr, 78, 594, 56, 38, 10);
            setColour(cr, darken(c, 0.08));
            cairo_fill_preserve(cr);
            outline(cr, c, 1.4);
            cairo_new_path(cr);
            setColour(cr, 0xc9ccd2);
            cairo_set_line_width(cr, 2);
            cairo_move_to(cr, 84, 600);
            cairo_line_to(cr, 128, 600);
            cairo_stroke(cr);
            break;
        case style::Clutch: {
            // Saved restores the translate and rotate when the block closes, so the tilt of -0.2
            // rad reaches only the clutch. Its coordinates are centred on the origin.
            Saved s(cr);
            cairo_translate(cr, 300, 548);
            cairo_rotate(cr, -0.2);
            roundRect(cr, -40, -18, 80, 38, 8);
            finishPiece(cr, lk, -40, 40, true, 0.1);
            flap(cr, lk, -40, -18, 80, 26);
            clasp(cr, 0, 6);
            sparkle(cr, -24, -8, 6, 0xffffff, 0.85);
            break;
        }
        case style::Bucket:
            // Two straps from the shoulder meet the bucket rim near y 412.
            strap(cr, {{154, 246}, {128, 330}, {124, 412}}, darken(c, 0.1), 4);
            strap(cr, {{150, 250}, {156, 330}, {160, 412}}, darken(c, 0.1), 4);
            {
                Poly p = {{110, 410}, {172, 410}, {176, 470}, {166, 482}, {116, 482}, {106, 470}};
                smoothPath(cr, p, true, 0.3);
                finishPiece(cr, lk, 106, 176, true, 0.14);
            }
            // A darker ellipse marks the open rim. The accent curve drawn after it is the
            // drawstring.
            ellipsePath(cr, 141, 412, 32, 7);
            solid(cr, darken(c, 0.25), 1.2);
            setColour(cr, lk.accent);
            cairo_set_line_width(cr, 2);
            cairo_move_to(cr, 118, 422);
            cairo_curve_to(cr, 140, 430, 150, 430, 166, 422);
            cairo_stroke(cr);
            break;
        case style::Basket: {
            // The handle is stroked before the basket so the basket covers its ends. Angles 1.05π
            // to 1.95π give the upper arc because cairo's y axis points down, and new_sub_path
            // stops a line being drawn from any earlier current point.
            setColour(cr, darken(0xd9b26a, 0.2));
            cairo_set_line_width(cr, 5);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 102, 560, 34, M_PI * 1.05, M_PI * 1.95);
            cairo_stroke(cr);
            Poly p = {{62, 556}, {142, 556}, {134, 606}, {70, 606}};
            smoothPath(cr, p, true, 0.2);
            setColour(cr, 0xe3c07c);
            cairo_fill_preserve(cr);
            outline(cr, 0xd9b26a, 1.6);
            cairo_new_path(cr);
            setColour(cr, 0xb88a3c, 0.7);
            cairo_set_line_width(cr, 1.2);
            // The weave is five rows (y 566 to 598, step 8) and seven uprights (x 72 to 132, step
            // 10). They are all built into one path and stroked together below.
            for (double y = 566; y < 604; y += 8) {
                cairo_move_to(cr, 66, y);
                cairo_line_to(cr, 138, y);
            }
            for (double x = 72; x < 136; x += 10) {
                cairo_move_to(cr, x, 558);
                cairo_line_to(cr, x + 1, 604);
            }
            cairo_stroke(cr);
            roundRect(cr, 62, 552, 80, 10, 4);  // a fabric band in the item's colour
            fillFabric(cr, c, lk.accent, lk.pattern);
            outline(cr, c, 1.2);
            cairo_new_path(cr);
            // Three dots at x 84, 100 and 116 on the band; only the middle one takes the accent.
            for (int i = 0; i < 3; ++i) {
                ellipsePath(cr, 84 + i * 16, 552, 7, 7);
                setColour(cr, i == 1 ? lk.accent : lighten(c, 0.2));
                cairo_fill(cr);
            }
            break;
        }
        default: break;
    }
}

// Draws the accessory chosen by lk.style at fixed face, neck or wrist positions. A style not
// listed draws nothing.
void paintAccessory(cairo_t* cr, const Look& lk) {
    uint32_t c = lk.colour;
    switch (lk.style) {
        case style::Glasses: {
            // Each lens is filled with a pale tint at 30% alpha before its frame is stroked. Lens
            // centres are 42 px apart.
            for (double x : {179.0, 221.0}) {
                ellipsePath(cr, x, 154, 15, 14);
                setColour(cr, 0xdff1ff, 0.3);
                cairo_fill_preserve(cr);
                setColour(cr, darken(c, 0.1));
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
            }
            // The bridge and both arms are built as separate sub-paths and stroked in one call.
            cairo_move_to(cr, 194, 152);
            cairo_curve_to(cr, 197, 148, 203, 148, 206, 152);
            cairo_move_to(cr, 164, 150);
            cairo_line_to(cr, 150, 146);
            cairo_move_to(cr, 236, 150);
            cairo_line_to(cr, 250, 146);
            cairo_stroke(cr);
            break;
        }
        case style::Pearls: {
            uint32_t pearl = lighten(c, 0.7);
            // Thirteen pearls, i = 0..12, run from x 176 to 224. The y drop follows a sine,
            // deepest at the middle: t = 0.5 gives y = 258. Each pearl's radial gradient has an
            // off-centre white highlight, and the pattern is released after it is set as the
            // source.
            for (int i = 0; i <= 12; ++i) {
                double t = i / 12.0;
                double x = 176 + 48 * t, y = 232 + 26 * std::sin(M_PI * t);
                ellipsePath(cr, x, y, 4.6, 4.6);
                cairo_pattern_t* g = cairo_pattern_create_radial(x - 1.5, y - 1.5, 0.5, x, y, 4.6);
                addStop(g, 0, 0xffffff);
                addStop(g, 1, pearl);
                cairo_set_source(cr, g);
                cairo_fill_preserve(cr);
                cairo_pattern_destroy(g);
                setColour(cr, darken(pearl, 0.3));
                cairo_set_line_width(cr, 0.7);
                cairo_stroke(cr);
            }
            break;
        }
        case style::Sunglasses: {
            for (double x : {178.0, 222.0}) {
                roundRect(cr, x - 17, 142, 34, 24, 9);
                // The gradient is in user space over the lens height 142..166, darker at the top.
                cairo_pattern_t* g = cairo_pattern_create_linear(0, 142, 0, 166);
                addStop(g, 0, darken(lk.accent, 0.55));
                addStop(g, 1, darken(lk.accent, 0.2));
                cairo_set_source(cr, g);
                cairo_fill_preserve(cr);
                cairo_pattern_destroy(g);
                setColour(cr, c);
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
                setColour(cr, 0xffffff, 0.45);
                cairo_set_line_width(cr, 2);
                // A short white glare stroke near each lens's upper left.
                cairo_move_to(cr, x - 10, 147);
                cairo_line_to(cr, x - 4, 147);
                cairo_stroke(cr);
            }
            setColour(cr, c);
            cairo_set_line_width(cr, 3);
            cairo_move_to(cr, 195, 150);
            cairo_line_to(cr, 205, 150);
            cairo_move_to(cr, 161, 148);
            cairo_line_to(cr, 149, 144);
            cairo_move_to(cr, 239, 148);
            cairo_line_to(cr, 251, 144);
            cairo_stroke(cr);
            break;
        }
        case style::ShellPendant: {
            setColour(cr, darken(c, 0.3));
            cairo_set_line_width(cr, 1.6);
            cairo_move_to(cr, 178, 230);
            cairo_curve_to(cr, 184, 262, 216, 262, 222, 230);
            cairo_stroke(cr);
            // The shell starts at the hinge (200, 278). Seven points on a radius-16 arc (angles
            // 1.1π to 1.9π, shifted 2 px down) fan out above it.
            cairo_move_to(cr, 200, 278);  // scallop shell
            for (int k = 0; k <= 6; ++k) {
                double a = M_PI * (1.1 + 0.8 * k / 6.0);
                cairo_line_to(cr, 200 + 16 * std::cos(a), 278 + 16 * std::sin(a) + 2);
            }
            cairo_close_path(cr);
            solid(cr, c, 1.4);
            setColour(cr, darken(c, 0.3), 0.6);
            cairo_set_line_width(cr, 1);
            // Five ribs, k = 1..5, at radius 14 so they stop just inside the rim.
            for (int k = 1; k < 6; ++k) {
                double a = M_PI * (1.1 + 0.8 * k / 6.0);
                cairo_move_to(cr, 200, 278);
                cairo_line_to(cr, 200 + 14 * std::cos(a), 278 + 14 * std::sin(a) + 2);
            }
            cairo_stroke(cr);
            break;
        }
        case style::Jewels: {
            roundRect(cr, 186, 218, 28, 8, 4);
            solid(cr, darken(c, 0.2), 1);
            // One earring on each side at x 147 and 253: a hook line, then a diamond drop with a
            // glint.
            for (double x : {147.0, 253.0}) {
                cairo_move_to(cr, x, 168);
                cairo_line_to(cr, x, 180);
                setColour(cr, 0xd9a72c);
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
                Poly drop = {{x, 178}, {x + 6, 190}, {x, 198}, {x - 6, 190}};
                polyPath(cr, drop);
                solid(cr, c, 1);
                sparkle(cr, x - 1, 186, 4, 0xffffff, 0.9);
            }
            Poly gem = {{200, 222}, {208, 230}, {200, 240}, {192, 230}};
            polyPath(cr, gem);
            solid(cr, c, 1.2);
            sparkle(cr, 198, 228, 5, 0xffffff, 0.9);
            break;
        }
        // The band, its tails and the knot are always filled with Dots, whatever lk.pattern says.
        case style::SilkScarf: {
            Poly band = {{176, 226}, {200, 240}, {224, 226}, {226, 236}, {200, 252}, {174, 236}};
            smoothPath(cr, band, true, 0.3);
            fillFabric(cr, c, lk.accent, Pattern::Dots);
            outline(cr, c, 1.4);
            cairo_new_path(cr);
            Poly tails = {{204, 244}, {226, 262}, {222, 290}, {210, 270}, {200, 250}, {188, 284}, {180, 262}};
            smoothPath(cr, tails, true, 0.3);
            fillFabric(cr, c, lk.accent, Pattern::Dots);
            outline(cr, c, 1.4);
            cairo_new_path(cr);
            ellipsePath(cr, 202, 246, 8, 7);
            solid(cr, darken(c, 0.1), 1.2);
            break;
        }
        case style::KnitScarf: {
            Poly wrap = {{150, 232}, {200, 250}, {250, 232}, {256, 250}, {200, 272}, {144, 250}};
            smoothPath(cr, wrap, true, 0.3);
            fillFabric(cr, c, lk.accent, Pattern::Knit);
            outline(cr, c, 1.6);
            cairo_new_path(cr);
            Poly end = {{214, 256}, {238, 252}, {244, 390}, {220, 394}};
            smoothPath(cr, end, true, 0.2);
            fillFabric(cr, c, lk.accent, Pattern::Knit);
            outline(cr, c, 1.6);
            cairo_new_path(cr);
            // When the accent equals the colour, a lighter shade is used so the bands stay
            // visible.
            for (double y : {300.0, 340.0}) {  // contrast bands
                Poly b = {{217, y}, {241, y - 2}, {242, y + 10}, {218, y + 12}};
                polyPath(cr, b);
                setColour(cr, lk.accent == c ? lighten(c, 0.4) : lk.accent);
                cairo_fill(cr);
            }
            setColour(cr, darken(c, 0.1));
            cairo_set_line_width(cr, 2.2);
            // Five fringe strands, at x 222 to 242, hang below the scarf end.
            for (double x = 222; x < 244; x += 5) {
                cairo_move_to(cr, x, 392);
                cairo_line_to(cr, x, 408);
            }
            cairo_stroke(cr);
            break;
        }
        case style::Wristband: {
            // Saved undoes the wrist transform at the block's end. The middle stripe uses inkOn
            // with white so it contrasts with the band.
            Saved s(cr);
            cairo_translate(cr, 297, 488);
            cairo_rotate(cr, -0.15);
            roundRect(cr, -13, -9, 26, 18, 6);
            solid(cr, c, 1.4);
            cairo_rectangle(cr, -12, -2, 24, 4);
            setColour(cr, inkOn(c, 0xffffff));
            cairo_fill(cr);
            break;
        }
        default: break;
    }
}

}  // namespace artgen
