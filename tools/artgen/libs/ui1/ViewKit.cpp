/*
 * Shared helpers for the ui1 views, and the entry point that builds the whole library. Buttons are
 * made from a single up picture, with ui::pressed supplying the down state, and each button and
 * helper clip is registered under a name from privateName. The public views then place these as
 * named instances. buildUi1Library runs each screen family's builder into one Builder called ui1
 * and returns its library.
 */
#include <cmath>

#include "libs/Libraries.h"
#include "libs/ui1/Views.h"

namespace artgen::views {

std::string buttonSymbol(Builder& b, const std::string& hint, const Surface& up) {
    return b.button(b.privateName(hint), up, ui::pressed(up), 0, 0, false);
}

// The instance name is also the hint passed to privateName, so one string names both the button
// symbol and its placement.
void placeButton(Builder& b, Builder::Layer& l, const std::string& name, const Surface& up, double x, double y) {
    l.symbol(buttonSymbol(b, name, up), x, y, name);
}

// {{}} is a single frame with no placements, so the clip gets one empty frame rather than none.
std::string emptyClip(Builder& b, const std::string& hint) { return b.clip(b.privateName(hint), {{}}, false); }

std::string pictureClip(Builder& b, const std::string& hint, const std::vector<Surface>& frames, double x, double y) {
    std::vector<std::vector<Placement>> fs;
    for (const Surface& f : frames) {
        auto l = b.layer();
        // A null surface still pushes an empty frame, so the clip keeps one frame per vector entry
        // and frame indices match the vector.
        if (f) l.image(f, x, y, "", hint + ".pic");
        fs.push_back(l.take());
    }
    return b.clip(b.privateName(hint), std::move(fs), false);
}

Surface screenBackdrop(const std::string& title, uint32_t tint) {
    const int w = 640, h = 1136;
    Surface s = newSurface(w, h);
    Ctx cr(s);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    addStop(g, 0, lighten(tint, 0.75));
    addStop(g, 1, lighten(tint, 0.45));
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // polka dots and little hearts on the wallpaper
    for (int j = 0; j < h / 48 + 1; ++j)
        for (int i = 0; i < w / 48 + 1; ++i) {
            // Dots sit on a 48-px grid with odd rows shifted 24 px. 1136 / 48 + 1 = 24 rows and
            // 640 / 48 + 1 = 14 columns, so the pattern runs past the bottom and right edges.
            // Every fifth diagonal, where (i + j) % 5 is 0, gets a heart instead of a dot.
            double x = i * 48 + (j % 2) * 24, y = j * 48;
            if ((i + j) % 5 == 0) heartPath(cr, x, y, 12);
            else ellipsePath(cr, x, y, 4, 4);
            setColour(cr, 0xffffff, 0.45);
            cairo_fill(cr);
        }
    // title band with a scalloped lower edge
    cairo_rectangle(cr, 0, 0, w, 64);
    // The gradient spans y 0 to 76, past the 64-px band, so the scallops below it reuse the same
    // pattern and continue its colour downward.
    cairo_pattern_t* tb = cairo_pattern_create_linear(0, 0, 0, 76);
    addStop(tb, 0, lighten(tint, 0.1));
    addStop(tb, 1, tint);
    cairo_set_source(cr, tb);
    cairo_fill(cr);
    // Arcs from 0 to pi sweep below their centre in y-down coordinates, and new_sub_path keeps
    // them from being joined by lines. x goes 0, 32, … 640, so there are 21 half-discs, the last
    // on the right edge.
    for (double x = 0; x < w + 32; x += 32) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, 64, 16, 0, M_PI);
    }
    cairo_set_source(cr, tb);
    cairo_fill(cr);
    cairo_pattern_destroy(tb);
    // One white dot at y 70 under each of the 21 scallop centres.
    for (double x = 0; x < w + 32; x += 32) {
        ellipsePath(cr, x, 70, 3, 3);
        setColour(cr, 0xffffff, 0.9);
        cairo_fill(cr);
    }
    TextLook t;
    t.size = 34;
    t.bold = true;
    t.colour = 0xffffff;
    t.outline = 3.5;
    t.outlineColour = darken(tint, 0.3);
    t.letterSpacing = 4;
    drawText(cr, title, 0, 10, w, t);
    return s;
}

Surface pagePill(uint32_t rim, uint32_t arrows) {
    Surface s = newSurface(160, 52);
    Ctx cr(s);
    roundRect(cr, 2, 2, 156, 46, 23);
    setColour(cr, 0xffffff, 0.85);
    cairo_fill_preserve(cr);
    setColour(cr, rim);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (double d : {-1.0, 1.0}) {  // swipe arrows
        // d = -1 draws a left-pointing chevron at x 20, through x 26, 16, 26. d = +1 draws a
        // right-pointing one at x 140, through x 134, 144, 134.
        double x = d < 0 ? 20 : 140;
        cairo_move_to(cr, x - d * 6, 15);
        cairo_line_to(cr, x + d * 4, 25);
        cairo_line_to(cr, x - d * 6, 35);
        setColour(cr, arrows);
        cairo_set_line_width(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    return s;
}

}  // namespace artgen::views

namespace artgen {

rt::lib::Library buildUi1Library() {
    Builder b("ui1");
    views::addStartView(b);
    views::addGameView(b);
    views::addShopViews(b);
    views::addListViews(b);
    views::addPanelViews(b);
    views::addEffects(b);
    return std::move(b.library());
}

}  // namespace artgen
