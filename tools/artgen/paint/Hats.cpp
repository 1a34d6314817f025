// Headwear, sitting on the crown of the hair.
#include <cmath>

#include "paint/Body.h"
#include "paint/Canvas.h"
#include "paint/Item.h"

namespace artgen {

using namespace marbek::art;

namespace {

// Fills the current path in c, draws the outline at the given width, then clears any path left so
// the next shape starts empty.
void solid(cairo_t* cr, uint32_t c, double width = 1.8) {
    setColour(cr, c);
    cairo_fill_preserve(cr);
    outline(cr, c, width);
    cairo_new_path(cr);
}

// Fills the current path lighter at y0 and darker at y1; callers pass the shape's own top and
// bottom so the whole range shows.
void gradientDome(cairo_t* cr, uint32_t c, double y0, double y1) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(g, 0, lighten(c, 0.2));
    addStop(g, 1, darken(c, 0.12));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    outline(cr, c, 1.8);
    cairo_new_path(cr);
}

// Five petals 72 degrees apart starting straight up, each centred 0.55r out with radius 0.5r,
// filled and outlined as one path, then a yellow centre of radius 0.3r; r 14 gives petal centres
// 7.7 out with radius 7.
void flower(cairo_t* cr, double x, double y, double r, uint32_t petal) {
    for (int k = 0; k < 5; ++k) {
        double a = k * 2 * M_PI / 5 - M_PI / 2;
        ellipsePath(cr, x + r * 0.55 * std::cos(a), y + r * 0.55 * std::sin(a), r * 0.5, r * 0.5);
    }
    setColour(cr, petal);
    cairo_fill_preserve(cr);
    setColour(cr, darken(petal, 0.3));
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    ellipsePath(cr, x, y, r * 0.3, r * 0.3);
    setColour(cr, 0xffd84a);
    cairo_fill(cr);
}

// d mirrors each loop: it leaves the knot, rises and swings out to cx ± 1.1s, then curls back
// under; s 26 at (234, 78) puts the loop tips at x 205.4 and 262.6. Only the left loop gets the
// white highlight.
void bigBow(cairo_t* cr, double cx, double cy, double s, uint32_t c) {
    for (double d : {-1.0, 1.0}) {
        cairo_move_to(cr, cx, cy);
        cairo_curve_to(cr, cx + d * s * 0.5, cy - s * 0.9, cx + d * s * 1.3, cy - s * 0.5, cx + d * s * 1.1, cy + s * 0.1);
        cairo_curve_to(cr, cx + d * s, cy + s * 0.6, cx + d * s * 0.4, cy + s * 0.3, cx, cy);
    }
    solid(cr, c, 1.5);
    ellipsePath(cr, cx, cy, s * 0.25, s * 0.3);
    solid(cr, darken(c, 0.1), 1.2);
    setColour(cr, 0xffffff, 0.4);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, cx - s * 0.8, cy - s * 0.35);
    cairo_curve_to(cr, cx - s * 0.6, cy - s * 0.6, cx - s * 0.4, cy - s * 0.55, cx - s * 0.3, cy - s * 0.35);
    cairo_stroke(cr);
}

}  // namespace

// Styles missing from the switch draw no headwear.
void paintHat(cairo_t* cr, const Look& lk) {
    uint32_t c = lk.colour;
    switch (lk.style) {
        case style::Beret: {
            Saved s(cr);
            // The beret is drawn in local coordinates, moved to (212, 76) and tilted 0.16 radians
            // inside Saved's scope; the 70 by 26 dome spans y -26 to 26, matching the gradient,
            // the band lies at y 14 to 24, and the nub sits on top.
            cairo_translate(cr, 212, 76);
            cairo_rotate(cr, 0.16);
            ellipsePath(cr, 0, 0, 70, 26);
            gradientDome(cr, c, -26, 26);
            roundRect(cr, -48, 14, 96, 10, 5);
            solid(cr, darken(c, 0.15), 1.2);
            ellipsePath(cr, 2, -26, 5, 6);
            solid(cr, darken(c, 0.1), 1);
            break;
        }
        case style::BowHeadband: {
            setColour(cr, c);
            cairo_set_line_width(cr, 8);
            cairo_new_sub_path(cr);
            // Centre (200, 128), radius 60; with cairo's y-down angles, 1.05π to 1.95π is the
            // upper arc over the head, stopping 0.05π short of level on each side.
            cairo_arc(cr, 200, 128, 60, M_PI * 1.05, M_PI * 1.95);
            cairo_stroke(cr);
            bigBow(cr, 234, 78, 26, c);
            break;
        }
        case style::Cap: {
            Poly dome = {{142, 112}, {150, 74}, {200, 54}, {250, 74}, {258, 112}};
            smoothPath(cr, dome, true, 0.45);
            gradientDome(cr, c, 54, 112);
            setColour(cr, darken(c, 0.3), 0.5);
            cairo_set_line_width(cr, 1.3);
            cairo_move_to(cr, 200, 56);
            cairo_line_to(cr, 200, 110);
            cairo_stroke(cr);
            // The brim is centred at x 206, six right of the dome, so it juts out more on one
            // side.
            ellipsePath(cr, 206, 116, 76, 16);
            solid(cr, darken(c, 0.12));
            ellipsePath(cr, 200, 55, 6, 4);
            solid(cr, darken(c, 0.2), 1);
            starPath(cr, 222, 86, 10, 4.5);
            setColour(cr, inkOn(c, lk.accent));
            cairo_fill(cr);
            break;
        }
        case style::SunHat: {
            // The brim is drawn before the crown so the crown covers its middle; its y range 70 to
            // 130 matches the gradient.
            ellipsePath(cr, 200, 100, 124, 30);
            gradientDome(cr, c, 70, 130);
            Poly dome = {{146, 104}, {152, 60}, {200, 44}, {248, 60}, {254, 104}};
            smoothPath(cr, dome, true, 0.45);
            gradientDome(cr, c, 44, 104);
            roundRect(cr, 148, 88, 104, 14, 5);
            solid(cr, lk.accent, 1.3);
            flower(cr, 244, 94, 14, lighten(lk.accent, 0.3));
            // woven texture
            setColour(cr, darken(c, 0.25), 0.3);
            cairo_set_line_width(cr, 1);
            // Weave rings of radius 70, 82, 94, 106 and 118, squashed by 30/124 to the brim's
            // shape and limited to the lower, front half. Restoring before the stroke keeps the
            // squashed path but strokes it with an unscaled width of 1, so lines stay even.
            for (double r = 70; r < 122; r += 12) {
                cairo_new_sub_path(cr);
                cairo_save(cr);
                cairo_translate(cr, 200, 100);
                cairo_scale(cr, 1, 30.0 / 124);
                cairo_arc(cr, 0, 0, r, 0.05 * M_PI, 0.95 * M_PI);
                cairo_restore(cr);
                cairo_stroke(cr);
            }
            break;
        }
        case style::Tiara: {
            Poly p = {{150, 100}, {160, 76}, {172, 88}, {186, 62}, {200, 80}, {214, 62}, {228, 88}, {240, 76},
                      {250, 100}, {226, 94}, {200, 92}, {174, 94}};
            polyPath(cr, p);
            // The gold gradient uses fixed colours; the hat colour c only tints the gems.
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 60, 0, 100);
            addStop(g, 0, 0xfff2b0);
            addStop(g, 1, 0xd9a72c);
            cairo_set_source(cr, g);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(g);
            setColour(cr, 0xa77a12);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            // Three gems, a central one of radius 6 and two of radius 4, each an oval 1.2 times as
            // tall as wide, with a white glint up and left of centre.
            for (auto [x, y, r] : {std::tuple{200.0, 84.0, 6.0}, {174.0, 90.0, 4.0}, {226.0, 90.0, 4.0}}) {
                ellipsePath(cr, x, y, r, r * 1.2);
                setColour(cr, c);
                cairo_fill_preserve(cr);
                setColour(cr, darken(c, 0.4));
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
                ellipsePath(cr, x - r * 0.3, y - r * 0.4, r * 0.3, r * 0.3);
                setColour(cr, 0xffffff, 0.8);
                cairo_fill(cr);
            }
            // Sparkles sit on the two tallest peaks of the outline above.
            sparkle(cr, 186, 62, 7, 0xffffff);
            sparkle(cr, 214, 62, 7, 0xffffff);
            break;
        }
        case style::FlowerCrown: {
            // Nine leaves at angles π to 2π in π/8 steps along a 64 by 26 ellipse around (200,
            // 104), the upper arc, filled as one path; the flowers drawn next cover them.
            for (int i = 0; i < 9; ++i) {  // leaves first
                double a = M_PI * (1.0 + i / 8.0);
                double x = 200 + 64 * std::cos(a), y = 104 + 26 * std::sin(a);
                ellipsePath(cr, x + 6, y + 2, 9, 4);
            }
            setColour(cr, 0x6aa84f);
            cairo_fill(cr);
            for (int i = 0; i < 7; ++i) {
                // Seven flowers from 1.06π to 1.94π on a 62 by 28 ellipse; even i (0, 2, 4, 6)
                // gives four large flowers of size 14 in the hat colour, odd i three of size 11 in
                // the accent.
                double a = M_PI * (1.06 + 0.88 * i / 6.0);
                double x = 200 + 62 * std::cos(a), y = 104 + 28 * std::sin(a);
                flower(cr, x, y, i % 2 ? 11 : 14, i % 2 ? lk.accent : c);
            }
            break;
        }
        case style::Beanie: {
            Poly dome = {{142, 122}, {146, 80}, {200, 52}, {254, 80}, {258, 122}};
            smoothPath(cr, dome, true, 0.45);
            fillFabric(cr, c, lk.accent, Pattern::Knit);
            shadeVolume(cr, 142, 258, 0.12);
            outline(cr, c, 1.8);
            // Clears the dome path after fill, shading and outline so the cuff's rounded rectangle
            // starts alone.
            cairo_new_path(cr);
            roundRect(cr, 138, 108, 124, 22, 8);
            solid(cr, darken(c, 0.1));
            setColour(cr, darken(c, 0.3), 0.5);
            cairo_set_line_width(cr, 1.2);
            // Rib lines at x 146 to 254, every 8 pixels, fourteen in all, collected into one path
            // and stroked once.
            for (double x = 146; x < 256; x += 8) {
                cairo_move_to(cr, x, 112);
                cairo_line_to(cr, x, 126);
            }
            cairo_stroke(cr);
            // Twelve circles of radius 10 on a ring of radius 9 around (200, 44), filled and
            // outlined together as one puff.
            for (int i = 0; i < 12; ++i) {  // pom-pom
                double a = i * M_PI / 6;
                ellipsePath(cr, 200 + 9 * std::cos(a), 44 + 9 * std::sin(a), 10, 10);
            }
            solid(cr, lighten(lk.accent, 0.4), 1);
            break;
        }
        case style::SportBand: {
            Saved s(cr);
            roundRect(cr, 142, 104, 116, 20, 8);
            solid(cr, c);
            // A stripe 4 pixels high at y 112, inset 2 pixels on each side of the band.
            cairo_rectangle(cr, 144, 112, 112, 4);
            setColour(cr, inkOn(c, 0xffffff));
            cairo_fill(cr);
            break;
        }
        default: break;
    }
}

}  // namespace artgen
