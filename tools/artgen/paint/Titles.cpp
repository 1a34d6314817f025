/*
 * Paints the game's title artwork as cairo surfaces: the start screen in a tall or short layout,
 * the banner strip, the splash logo and the close button. Each public painter creates its own
 * surface and context, fills a background, then layers decorations from the file-local helpers,
 * with later calls painting over earlier ones. lettering sets the big name text, bokeh scatters
 * glows, hearts and sparkles from a seeded generator so every run gives the same picture, and
 * floatingCard shows a clothing look in a round card through drawItemFitted. titleOutfit picks the
 * catalogue items that drawOutfit paints on the model.
 */
#include "paint/Titles.h"

#include <pango/pangocairo.h>

#include <cmath>

#include "art/Wardrobe.h"
#include "paint/UiKit.h"
#include "paint/Wearing.h"

namespace artgen {

using namespace marbek::art;

namespace {

// The name in large lettering: a candy gradient inside a white outline and a soft shadow.
void lettering(cairo_t* cr, const char* text, const char* family, double size, double cx, double y, uint32_t top,
               uint32_t bottom, double outlineW, bool italic) {
    // Builds a bold layout at an absolute pixel size; the font description can be freed right
    // after it is set because the layout keeps its own copy.
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* fd = pango_font_description_from_string(family);
    pango_font_description_set_absolute_size(fd, size * PANGO_SCALE);
    pango_font_description_set_weight(fd, PANGO_WEIGHT_BOLD);
    if (italic) pango_font_description_set_style(fd, PANGO_STYLE_ITALIC);
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);
    pango_layout_set_text(layout, text, -1);
    int w, h;
    pango_layout_get_pixel_size(layout, &w, &h);
    // The measured pixel width centres the text on cx, while y is the top of the text box; for
    // example, a 300 px wide word with cx 320 starts at x 170.
    double x = cx - w / 2.0;
    Saved s(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // shadow
    cairo_move_to(cr, x + 3, y + 6);
    pango_cairo_layout_path(cr, layout);
    setColour(cr, 0x6b1a4a, 0.35);
    // The stroke is centred on the glyph edge, so a width of outlineW*2 reaches outlineW pixels
    // outside the letters; stroke_preserve keeps the path so the same shape is then filled.
    cairo_set_line_width(cr, outlineW * 2);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    // outline
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout);
    setColour(cr, 0xffffff);
    // The white outline uses the same width and is kept as the path for the gradient fill below.
    cairo_set_line_width(cr, outlineW * 2);
    cairo_stroke_preserve(cr);
    // The ramp runs from 15% to 85% of the layout height, so the colour change spans the letter
    // bodies rather than the empty top and bottom of the line box.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y + h * 0.15, 0, y + h * 0.85);
    addStop(g, 0, top);
    addStop(g, 1, bottom);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    // A thin rim, darkened 0.3 from the bottom colour, is stroked on the path still preserved from
    // the fill.
    setColour(cr, darken(bottom, 0.3));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // gloss line across the upper half
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout);
    // Clipping to the glyph path keeps the gloss band (20% to 42% of the height) on the letters;
    // the clip is not reset before the function ends.
    cairo_clip(cr);
    cairo_rectangle(cr, x, y + h * 0.2, w, h * 0.22);
    setColour(cr, 0xffffff, 0.35);
    cairo_fill(cr);
    // The layout is released only here because all three passes reuse it.
    g_object_unref(layout);
}

// A linear congruential generator with a fixed seed makes the scatter repeatable; each rnd() takes
// the top 24 bits of the 32-bit state, giving a value in [0, 1). Every call advances the shared
// state, so changing a loop count or the order of rnd() calls moves every later shape.
void bokeh(cairo_t* cr, int w, int h, uint32_t seed) {
    uint32_t s = seed;
    auto rnd = [&]() {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / double(1 << 24);
    };
    // 26 glows with radius 10 to 50; when i is a multiple of 3 the second tint is used, otherwise
    // white.
    for (int i = 0; i < 26; ++i) {
        double x = rnd() * w, y = rnd() * h, r = 10 + rnd() * 40;
        softGlow(cr, x, y, r, i % 3 ? 0xffffff : 0xffd0e6, 0.35);
    }
    // 14 translucent hearts of size 12 to 28 come next, then 16 sparkles of size 6 to 16.
    for (int i = 0; i < 14; ++i) {
        double x = rnd() * w, y = rnd() * h;
        heartPath(cr, x, y, 12 + rnd() * 16);
        setColour(cr, 0xffffff, 0.35);
        cairo_fill(cr);
    }
    for (int i = 0; i < 16; ++i) sparkle(cr, rnd() * w, rnd() * h, 6 + rnd() * 10, 0xffffff, 0.8);
}

void dreamyBackground(cairo_t* cr, int w, int h) {
    // The radial gradient is centred at 45% of the height and runs from radius 40 out to 0.75h;
    // the rectangle covers the whole surface, so the result is opaque.
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2.0, h * 0.45, 40, w / 2.0, h * 0.45, h * 0.75);
    addStop(g, 0, 0xfff0f7);
    addStop(g, 0.5, 0xffc6de);
    addStop(g, 1, 0xc9a6f5);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // soft diagonal stripes
    Saved s(cr);
    // Stripes are drawn in a frame rotated by -0.5 rad, 28 wide every 70; starting at -h, running
    // to w+h and making each stripe 3h tall keeps the rotated band covering every corner.
    cairo_rotate(cr, -0.5);
    for (double x = -h; x < w + h; x += 70) {
        cairo_rectangle(cr, x, -h, 28, 3 * h);
        setColour(cr, 0xffffff, 0.12);
        cairo_fill(cr);
    }
}

// Draws around the origin after translating to (cx, cy) and rotating by tilt: a glow of radius
// 0.75*size, a white disc of diameter size with a 3 px rim, and the item fitted into a centred box
// 66% of size wide.
void floatingCard(cairo_t* cr, const Look& look, double cx, double cy, double size, double tilt) {
    Saved s(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, tilt);
    softGlow(cr, 0, 0, size * 0.75, 0xffffff, 0.7);
    ellipsePath(cr, 0, 0, size / 2, size / 2);
    setColour(cr, 0xffffff, 0.85);
    cairo_fill_preserve(cr);
    setColour(cr, 0xff9cc0);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    drawItemFitted(cr, look, -size * 0.33, -size * 0.33, size * 0.66, size * 0.66);
}

// Builds a Look from its parts; the pattern defaults to Plain.
Look look(int type, int style, uint32_t c, uint32_t accent, Pattern p = Pattern::Plain) {
    Look l;
    l.type = type;
    l.style = style;
    l.colour = c;
    l.accent = accent;
    l.pattern = p;
    return l;
}

}  // namespace

std::vector<int> titleOutfit() {
    // A princess look: twin tails, a pink princess dress, a tiara, heels and pearls.
    std::vector<int> ids;
    // For each slot, the first catalogue item of that type and style from the given series wins.
    // Failing that, the first of that type and style from any series wins. If neither exists the
    // slot is left out, so the result can hold fewer than five ids.
    auto pick = [&](int type, int style, int series) {
        for (const ClothingItem& it : clothingItems())
            if (it.type == type && it.look.style == style && it.series == series) {
                ids.push_back(it.id);
                return;
            }
        for (const ClothingItem& it : clothingItems())
            if (it.type == type && it.look.style == style) {
                ids.push_back(it.id);
                return;
            }
    };
    // The order of ids matters only among items of one type, because drawOutfit paints in the
    // model's layer order.
    pick(kHair, style::SideCurls, 0);
    pick(kDress, style::PrincessDress, 2);
    pick(kHat, style::Tiara, 5);
    pick(kShoes, style::Heels, 2);
    pick(kAccessory, style::Pearls, 2);
    return ids;
}

Surface paintTitlePicture(int h) {
    // The width is fixed at 640; an h above 1000 selects the tall layout, which moves the floor,
    // cards, name and ribbon down and draws the model larger (0.86 instead of 0.74).
    const int w = 640;
    Surface s = newSurface(w, h);
    Ctx cr(s);
    // Painting goes back to front: background, bokeh, floor glow, spotlight, cards, model, name,
    // ribbon.
    dreamyBackground(cr, w, h);
    bokeh(cr, w, h, 42);
    bool tall = h > 1000;
    // a spotlight and a little stage for the model
    double floorY = tall ? 930 : 790;
    {
        Saved sv(cr);
        cairo_translate(cr, w / 2.0, floorY);
        // Scaling y by 0.25 squashes the floor glow into an ellipse four times wider than tall
        // (230 across, 57.5 down); the scale ends with the block.
        cairo_scale(cr, 1, 0.25);
        softGlow(cr, 0, 0, 230, 0xffffff, 0.9);
    }
    // The spotlight is centred 300 px above the floor line.
    softGlow(cr, w / 2.0, floorY - 300, 300, 0xffffff, 0.45);
    // items floating around
    floatingCard(cr, look(kBag, style::Handbag, 0xff8fb3, 0xffffff, Pattern::Dots), 92, tall ? 430 : 360, 104, -0.2);
    floatingCard(cr, look(kShoes, style::Heels, 0xe84a7f, 0xffffff), 548, tall ? 480 : 400, 96, 0.18);
    floatingCard(cr, look(kHat, style::SunHat, 0xfff0c8, 0xff7aa8), 556, tall ? 700 : 590, 92, -0.12);
    floatingCard(cr, look(kDress, style::TieredDress, 0xb58cf2, 0xffffff, Pattern::Dots), 86, tall ? 660 : 560, 96,
                 0.15);
    // the model
    double scale = tall ? 0.86 : 0.74;
    {
        Saved sv(cr);
        // Maps model point (200, 806) onto the floor centre, where 200 is half the 400-unit model
        // width used by renderOutfit. In the tall case the translation is (320-172, 930-693.16) =
        // (148, 236.84), followed by scale 0.86.
        cairo_translate(cr, w / 2.0 - 200 * scale, floorY - 806 * scale);
        cairo_scale(cr, scale, scale);
        drawOutfit(cr, titleOutfit());
    }
    // the name
    lettering(cr, "Marbek", "DejaVu Serif", 104, w / 2.0, tall ? 52 : 28, 0xff8fc0, 0xc8308a, 7, true);
    // ribbon returns a surface 8 px taller than the 58 requested; it is centred horizontally using
    // its own width rib.w.
    Surface rib = ui::ribbon("玛贝克换装", 330, 58, ui::kCandyLavender);
    cairo_set_source_surface(cr, rib.get(), (w - rib.w) / 2.0, tall ? 186 : 158);
    cairo_paint(cr);
    return s;
}

Surface paintBanner() {
    const int w = 640, h = 176;
    // Paints a vertical gradient, then lace along the top, bokeh with seed 7, the name on the left
    // at x 170, a white outlined caption in a 260-wide box from x 40, and three item cards on the
    // right.
    Surface s = newSurface(w, h);
    Ctx cr(s);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    addStop(g, 0, 0xffd6e7);
    addStop(g, 1, 0xf7a6c8);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // lace along the top edge
    for (double x = 0; x < w + 20; x += 24) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, 6, 13, 0, 2 * M_PI);
    }
    setColour(cr, 0xffffff);
    cairo_fill(cr);
    // Each scallop then gets a small hole in the lower gradient colour, filled one at a time.
    for (double x = 0; x < w + 20; x += 24) {
        ellipsePath(cr, x, 8, 4, 4);
        setColour(cr, 0xf7a6c8);
        cairo_fill(cr);
    }
    bokeh(cr, w, h, 7);
    lettering(cr, "Marbek", "DejaVu Serif", 58, 170, 34, 0xff8fc0, 0xc8308a, 5, true);
    TextLook t;
    t.size = 24;
    t.bold = true;
    t.colour = 0xffffff;
    t.outline = 3;
    t.outlineColour = 0xd9508a;
    drawText(cr, "每天都有新搭配", 40, 112, 260, t);
    floatingCard(cr, look(kDress, style::PrincessDress, 0xffb3cc, 0xffffff, Pattern::Dots), 380, 92, 104, -0.12);
    floatingCard(cr, look(kShoes, style::MaryJane, 0xe84a7f, 0xffffff), 480, 84, 90, 0.1);
    floatingCard(cr, look(kBag, style::Handbag, 0xb58cf2, 0xffffff), 574, 94, 96, -0.08);
    return s;
}

Surface paintSplash(int w, int h) {
    Surface s = newSurface(w, h);
    Ctx cr(s);
    // The radial background runs from the centre to 0.7 of the larger side and covers the whole
    // surface, keeping it opaque.
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2.0, h / 2.0, 20, w / 2.0, h / 2.0, std::max(w, h) * 0.7);
    addStop(g, 0, 0xffffff);
    addStop(g, 1, 0xffe4ef);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The badge sits 60 px above the centre; the name goes below it at cy+130 and the caption at
    // cy+250 in a box spanning the full width.
    double cx = w / 2.0, cy = h / 2.0 - 60;
    // the badge: a heart-topped hanger in a ring
    ellipsePath(cr, cx, cy, 110, 110);
    // The gradient spans exactly the badge diameter, from cy-110 to cy+110.
    cairo_pattern_t* bg = cairo_pattern_create_linear(0, cy - 110, 0, cy + 110);
    addStop(bg, 0, 0xffa3c4);
    addStop(bg, 1, 0xe8508a);
    cairo_set_source(cr, bg);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(bg);
    setColour(cr, 0xffffff);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    // The hanger is 130 units wide and drawn 18 px below the badge centre, with the heart above it
    // at cy-42.
    ui::pictogram(cr, ui::Picto::Hanger, cx, cy + 18, 130, 0xffffff);
    heartPath(cr, cx, cy - 42, 40);
    setColour(cr, 0xffffff);
    cairo_fill(cr);
    lettering(cr, "Marbek", "DejaVu Serif", 84, cx, cy + 130, 0xff8fc0, 0xc8308a, 6, true);
    TextLook t;
    t.size = 28;
    t.bold = true;
    t.colour = 0xc8308a;
    drawText(cr, "玛贝克换装", 0, cy + 250, w, t);
    return s;
}

Surface paintCloseButton(int size) {
    Surface s = newSurface(size, size);
    Ctx cr(s);
    // r = size/2 - 3 leaves room for the shadow 2 px lower: for size 60, r is 27 and the shadow
    // spans y 5 to 59 inside the 60 px surface. The rim width and cross size scale with size (6%
    // and 60%).
    double r = size / 2.0 - 3;
    ellipsePath(cr, size / 2.0, size / 2.0 + 2, r, r);
    setColour(cr, 0x000000, 0.25);
    cairo_fill(cr);
    ellipsePath(cr, size / 2.0, size / 2.0, r, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, size);
    addStop(g, 0, 0xff8fb3);
    addStop(g, 1, 0xe04a7f);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColour(cr, 0xffffff);
    cairo_set_line_width(cr, size * 0.06);
    cairo_stroke(cr);
    ui::pictogram(cr, ui::Picto::Cross, size / 2.0, size / 2.0, size * 0.6, 0xffffff);
    return s;
}

}  // namespace artgen
