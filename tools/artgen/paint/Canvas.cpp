/*
 * Shared cairo helpers for the artgen painters: surfaces, colour arithmetic on 0xRRGGBB values,
 * path builders, stock decorations, text with Pango, tiled fabric fills, pixel bounds and
 * cropping, and image output. Colours are 24-bit RGB with alpha given separately. Path builders
 * each open a new sub-path and only add to the current path. The fill helpers fillFabric,
 * shadeVolume and outline use the preserve variants, so a caller can layer several of them on one
 * garment path and then clear it. All text layout goes through one mutex, and encoding reads
 * surface memory only after a flush.
 */
#include "paint/Canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>

#include "rt/files/AtomicFile.h"
#include "rt/pictures/ImageCodec.h"

namespace artgen {

// cairo reports failure through an error surface rather than a null pointer, which is why the
// status is checked. cairo_surface_destroy is handed over as the releaser.
Surface newSurface(int w, int h) {
    Surface s;
    s.w = w;
    s.h = h;
    s.s.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy);
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot create a surface");
    return s;
}

// ---------------------------------------------------------------- colours

static double ch(uint32_t c, int shift) { return ((c >> shift) & 0xff) / 255.0; }

// Mixes channel by channel, rounds, and clamps to 0..255, so t outside 0..1 saturates; any alpha
// byte in the inputs is dropped. Example: mixing black with white at 0.5 gives 127.5, which rounds
// to 128, or 0x808080.
uint32_t mix(uint32_t a, uint32_t b, double t) {
    auto m = [&](int shift) {
        double v = ch(a, shift) * (1 - t) + ch(b, shift) * t;
        return static_cast<uint32_t>(std::clamp(std::lround(v * 255), 0L, 255L)) << shift;
    };
    return m(16) | m(8) | m(0);
}
uint32_t lighten(uint32_t c, double t) { return mix(c, 0xffffff, t); }
uint32_t darken(uint32_t c, double t) { return mix(c, 0x000000, t); }
// Weighted sum of the channels with the Rec. 601 weights, from 0 for black to 1 for white.
double luminance(uint32_t c) { return 0.299 * ch(c, 16) + 0.587 * ch(c, 8) + 0.114 * ch(c, 0); }

// The accent is used only when its brightness differs from the cloth's by more than 0.22;
// otherwise a darker or lighter shade of the cloth is used. Example: white cloth with a 0xffff00
// accent differs by about 0.11, so the result is darken(white, 0.35) = 0xa6a6a6.
uint32_t inkOn(uint32_t colour, uint32_t accent) {
    if (std::fabs(luminance(colour) - luminance(accent)) > 0.22) return accent;
    return luminance(colour) > 0.55 ? darken(colour, 0.35) : lighten(colour, 0.55);
}

void setColour(cairo_t* cr, uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ch(rgb, 16), ch(rgb, 8), ch(rgb, 0), alpha);
}
void addStop(cairo_pattern_t* p, double offset, uint32_t rgb, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, offset, ch(rgb, 16), ch(rgb, 8), ch(rgb, 0), alpha);
}

// ---------------------------------------------------------------- paths

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Clamping the radius keeps the corner arcs from overlapping. Example: w = 20, h = 10, r = 8
    // gives r = 5, a pill shape.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Makes 2 * points vertices, alternating outer and inner radius and spaced pi / points apart. The
// first one is outer and straight up at rot = 0, because y grows downward.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rot) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = rot - M_PI / 2 + i * M_PI / points;
        double r = i % 2 ? inner : outer;
        if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// The point of the heart is at cy + 0.45 s and the dip between the lobes at cy - 0.3 s; two
// mirror-image curves join them.
void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.45);
    cairo_curve_to(cr, cx - s * 0.9, cy - s * 0.15, cx - s * 0.45, cy - s * 0.85, cx, cy - s * 0.3);
    cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.85, cx + s * 0.9, cy - s * 0.15, cx, cy + s * 0.45);
    cairo_close_path(cr);
}

// Four tips at distance r from the centre. The control points sit at r * waist, so a smaller waist
// pinches the sides in harder.
void sparklePath(cairo_t* cr, double cx, double cy, double r, double waist) {
    double w = r * waist;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx + w * 0.3, cy - w, cx + w, cy - w * 0.3, cx + r, cy);
    cairo_curve_to(cr, cx + w, cy + w * 0.3, cx + w * 0.3, cy + w, cx, cy + r);
    cairo_curve_to(cr, cx - w * 0.3, cy + w, cx - w, cy + w * 0.3, cx - r, cy);
    cairo_curve_to(cr, cx - w, cy - w * 0.3, cx - w * 0.3, cy - w, cx, cy - r);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // Zero or negative radii add nothing, since scaling by zero would leave cairo with a matrix it
    // cannot invert.
    if (rx <= 0 || ry <= 0) return;
    // The unit circle is built under the scale, and the matrix is then put back, so later strokes
    // keep their normal width while the path stays an ellipse.
    Saved s(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
}

// ---------------------------------------------------------------- pieces

void glossyPanel(cairo_t* cr, double x, double y, double w, double h, double r, uint32_t top, uint32_t bottom,
                 uint32_t rim, double rimWidth, bool shadow) {
    Saved s(cr);
    if (shadow) {
        // Three copies, each 2 px narrower and shifted down 3.5, 5 and 6.5 px, at 7% black apiece.
        // Where they overlap near the panel, the shadow builds up darker.
        for (int i = 3; i >= 1; --i) {
            roundRect(cr, x + 1, y + 2 + i * 1.5, w - 2, h, r);
            setColour(cr, 0x000000, 0.07);
            cairo_fill(cr);
        }
    }
    roundRect(cr, x, y, w, h, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    addStop(g, 0, top);
    addStop(g, 1, bottom);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    // Stroking uses up the preserved outline; without a rim, the path has to be cleared by hand,
    // or the gloss fill would take it in too.
    if (rimWidth > 0) {
        setColour(cr, rim);
        cairo_set_line_width(cr, rimWidth);
        cairo_stroke(cr);
    } else {
        cairo_new_path(cr);
    }
    // Gloss: a soft light band over the upper half.
    double inset = std::max(rimWidth, 2.0) + 1;
    roundRect(cr, x + inset, y + inset, w - 2 * inset, (h - 2 * inset) * 0.48, std::max(1.0, r - inset));
    cairo_pattern_t* gl = cairo_pattern_create_linear(0, y, 0, y + h * 0.5);
    addStop(gl, 0, 0xffffff, 0.55);
    addStop(gl, 1, 0xffffff, 0.05);
    cairo_set_source(cr, gl);
    cairo_fill(cr);
    cairo_pattern_destroy(gl);
}

void coin(cairo_t* cr, double cx, double cy, double r) {
    Saved s(cr);
    // A darker disc shifted 8% down peeks out below the face and reads as the coin's edge.
    ellipsePath(cr, cx, cy + r * 0.08, r, r);
    setColour(cr, 0xb8860b);
    cairo_fill(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r);
    addStop(g, 0, 0xfff6b0);
    addStop(g, 0.5, 0xffd23e);
    addStop(g, 1, 0xf0a800);
    ellipsePath(cr, cx, cy, r * 0.94, r * 0.94);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    ellipsePath(cr, cx, cy, r * 0.68, r * 0.68);
    setColour(cr, 0xd99a00, 0.9);
    cairo_set_line_width(cr, std::max(1.0, r * 0.1));
    cairo_stroke(cr);
    starPath(cr, cx, cy, r * 0.42, r * 0.18);
    setColour(cr, 0xe59400);
    cairo_fill(cr);
}

void goldStar(cairo_t* cr, double cx, double cy, double r, bool lit) {
    Saved s(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The outline is stroked on a copy shifted slightly down. The fill drawn on top then covers
    // its inner half, leaving a rim that is heavier along the bottom.
    starPath(cr, cx, cy + r * 0.06, r, r * 0.48);
    setColour(cr, lit ? 0xc77800 : 0x9a9aa6);
    cairo_set_line_width(cr, r * 0.22);
    cairo_stroke(cr);
    starPath(cr, cx, cy, r, r * 0.48);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    if (lit) {
        addStop(g, 0, 0xfff3a0);
        addStop(g, 0.55, 0xffcc1e);
        addStop(g, 1, 0xf7a000);
    } else {
        addStop(g, 0, 0xeeeef3);
        addStop(g, 1, 0xc3c3cd);
    }
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    starPath(cr, cx - r * 0.08, cy - r * 0.12, r * 0.45, r * 0.2);
    setColour(cr, 0xffffff, lit ? 0.45 : 0.35);
    cairo_fill(cr);
}

void sparkle(cairo_t* cr, double cx, double cy, double r, uint32_t rgb, double alpha) {
    Saved s(cr);
    // The order is a faint glow, then the coloured four-point shape, then a white core at 55%
    // size.
    softGlow(cr, cx, cy, r * 0.9, rgb, alpha * 0.5);
    sparklePath(cr, cx, cy, r);
    setColour(cr, rgb, alpha);
    cairo_fill(cr);
    sparklePath(cr, cx, cy, r * 0.55);
    setColour(cr, 0xffffff, alpha);
    cairo_fill(cr);
}

// The fill takes in any path already pending along with this disc, so callers come in with an
// empty path.
void softGlow(cairo_t* cr, double cx, double cy, double r, uint32_t rgb, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    addStop(g, 0, rgb, alpha);
    addStop(g, 1, rgb, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// ---------------------------------------------------------------- text

namespace {

// Pango's font map is shared; keep layout creation on one thread at a time.
std::mutex& textMutex() {
    // A function-local static, so it is built once and its first use from several threads is safe.
    static std::mutex m;
    return m;
}

// The caller owns the returned layout and has to g_object_unref it.
PangoLayout* makeLayout(cairo_t* cr, const std::string& text, double w, const TextLook& look) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* fd = pango_font_description_from_string(look.family.c_str());
    // Absolute size is in device units, so look.size is in pixels, not points.
    pango_font_description_set_absolute_size(fd, look.size * PANGO_SCALE);
    pango_font_description_set_weight(fd, look.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    if (look.italic) pango_font_description_set_style(fd, PANGO_STYLE_ITALIC);
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);
    if (look.letterSpacing != 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(static_cast<int>(look.letterSpacing * PANGO_SCALE)));
        // The layout takes its own reference to the attributes, so the local one can be released
        // at once.
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    // Only a positive width enables wrapping; with zero, lines break only at newlines, and
    // alignment applies between those lines.
    if (w > 0) {
        pango_layout_set_width(layout, static_cast<int>(w * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(layout, look.align == Align::Left     ? PANGO_ALIGN_LEFT
                                       : look.align == Align::Center ? PANGO_ALIGN_CENTER
                                                                     : PANGO_ALIGN_RIGHT);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

}  // namespace

double drawText(cairo_t* cr, const std::string& text, double x, double y, double w, const TextLook& look) {
    // The lock covers the whole draw, because drawing a layout also uses the shared font map.
    std::lock_guard<std::mutex> lock(textMutex());
    Saved s(cr);
    PangoLayout* layout = makeLayout(cr, text, w, look);
    int lw, lh;
    pango_layout_get_pixel_size(layout, &lw, &lh);
    if (look.shadow) {
        // The shadow is offset by (1.5, 2.5) at 25% black. With an outline, it is thickened by the
        // same stroke so it matches the outlined glyphs.
        cairo_move_to(cr, x + 1.5, y + 2.5);
        pango_cairo_layout_path(cr, layout);
        setColour(cr, 0x000000, 0.25);
        if (look.outline > 0) {
            // The stroke is centred on the glyph edge, so twice the width puts look.outline pixels
            // outside. The glyphs drawn afterwards cover the inner half.
            cairo_set_line_width(cr, look.outline * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    if (look.outline > 0) {
        cairo_move_to(cr, x, y);
        pango_cairo_layout_path(cr, layout);
        setColour(cr, look.outlineColour);
        cairo_set_line_width(cr, look.outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, x, y);
    setColour(cr, look.colour);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    // Only the laid-out pixel height is returned, so callers can stack lines from y downward.
    return lh;
}

void measureText(const std::string& text, const TextLook& look, double& w, double& h) {
    // A scratch 4 x 4 surface supplies the cairo context a layout needs; nothing is drawn on it.
    // No width is passed, so the size is the unwrapped one.
    Surface tmp = newSurface(4, 4);
    Ctx cr(tmp);
    std::lock_guard<std::mutex> lock(textMutex());
    PangoLayout* layout = makeLayout(cr, text, 0, look);
    int lw, lh;
    pango_layout_get_pixel_size(layout, &lw, &lh);
    g_object_unref(layout);
    w = lw;
    h = lh;
}

// ---------------------------------------------------------------- fabric

namespace {

Surface fabricTile(uint32_t colour, uint32_t accent, Pattern p) {
    uint32_t ink = inkOn(colour, accent);
    // Each tile holds exactly one repeat of its pattern; Plain and any pattern not listed keep 24
    // x 24.
    int tw = 24, th = 24;
    switch (p) {
        case Pattern::Stripes: tw = 8; th = 18; break;
        case Pattern::Dots: tw = th = 22; break;
        case Pattern::Plaid: tw = th = 28; break;
        case Pattern::Floral: tw = th = 30; break;
        case Pattern::Stars: tw = th = 26; break;
        case Pattern::Hearts: tw = th = 26; break;
        case Pattern::Sequins: tw = th = 10; break;
        case Pattern::Knit: tw = 12; th = 14; break;
        case Pattern::Lace: tw = th = 18; break;
        default: break;
    }
    Surface t = newSurface(tw, th);
    Ctx cr(t);
    setColour(cr, colour);
    cairo_paint(cr);
    switch (p) {
        case Pattern::Plain: break;
        case Pattern::Stripes:
            // A 7-row ink band in an 18-row tile gives horizontal stripes: 7 px of ink, then 11 px
            // of cloth.
            cairo_rectangle(cr, 0, 0, tw, 7);
            setColour(cr, ink, 0.9);
            cairo_fill(cr);
            break;
        case Pattern::Dots:
            // The second dot is offset by half the 22 px tile, so repeated tiles give a staggered
            // grid of dots.
            for (auto [x, y] : {std::pair{5.5, 5.5}, std::pair{16.5, 16.5}}) {
                ellipsePath(cr, x, y, 3.3, 3.3);
                setColour(cr, ink, 0.95);
                cairo_fill(cr);
            }
            break;
        case Pattern::Plaid:
            // The two bands are filled one at a time at 32%, so the square where they cross comes
            // out darker, as in a woven check.
            setColour(cr, ink, 0.32);
            cairo_rectangle(cr, 0, 4, tw, 9);
            cairo_fill(cr);
            cairo_rectangle(cr, 4, 0, 9, th);
            cairo_fill(cr);
            setColour(cr, darken(ink, 0.2), 0.55);
            cairo_set_line_width(cr, 1.4);
            cairo_move_to(cr, 0, 20.5);
            cairo_line_to(cr, tw, 20.5);
            cairo_move_to(cr, 20.5, 0);
            cairo_line_to(cr, 20.5, th);
            cairo_stroke(cr);
            break;
        case Pattern::Floral:
            for (auto [x, y] : {std::pair{8.0, 8.0}, std::pair{23.0, 23.0}}) {
                // Five petals at 72 degree steps go into one path and are filled together, so
                // where they overlap no darker spots appear.
                for (int k = 0; k < 5; ++k) {
                    double a = k * 2 * M_PI / 5;
                    ellipsePath(cr, x + 3.2 * std::cos(a), y + 3.2 * std::sin(a), 2.6, 2.6);
                }
                setColour(cr, ink, 0.95);
                cairo_fill(cr);
                ellipsePath(cr, x, y, 1.7, 1.7);
                setColour(cr, 0xffd84a);
                cairo_fill(cr);
            }
            ellipsePath(cr, 22, 9, 2.6, 1.4);
            ellipsePath(cr, 8, 22, 2.6, 1.4);
            setColour(cr, 0x6aa84f, 0.85);
            cairo_fill(cr);
            break;
        case Pattern::Stars:
            starPath(cr, 7, 7, 5, 2.2);
            starPath(cr, 19.5, 19.5, 4, 1.8);
            setColour(cr, ink, 0.95);
            cairo_fill(cr);
            break;
        case Pattern::Hearts:
            heartPath(cr, 7, 8, 8);
            heartPath(cr, 19.5, 20.5, 7);
            setColour(cr, ink, 0.95);
            cairo_fill(cr);
            break;
        case Pattern::Sequins:
            // Light and dark discs alternate along the diagonal of a 10 px tile, each with a small
            // white highlight up and to the left.
            for (auto [x, y, lt] : {std::tuple{2.5, 2.5, true}, std::tuple{7.5, 7.5, false}}) {
                ellipsePath(cr, x, y, 2.3, 2.3);
                setColour(cr, lt ? lighten(colour, 0.45) : darken(colour, 0.15));
                cairo_fill(cr);
                ellipsePath(cr, x - 0.7, y - 0.7, 0.7, 0.7);
                setColour(cr, 0xffffff, 0.9);
                cairo_fill(cr);
            }
            break;
        case Pattern::Knit:
            setColour(cr, darken(colour, 0.18), 0.9);
            cairo_set_line_width(cr, 1.6);
            // Two stacked V strokes in a 12 x 14 tile repeat into columns of knit stitches.
            cairo_move_to(cr, 1, 2);
            cairo_line_to(cr, 6, 7);
            cairo_line_to(cr, 11, 2);
            cairo_move_to(cr, 1, 9);
            cairo_line_to(cr, 6, 14);
            cairo_line_to(cr, 11, 9);
            cairo_stroke(cr);
            break;
        case Pattern::Lace:
            setColour(cr, lighten(colour, 0.6), 0.9);
            for (auto [x, y] : {std::pair{4.5, 4.5}, std::pair{13.5, 13.5}}) {
                cairo_set_line_width(cr, 1.2);
                ellipsePath(cr, x, y, 3, 3);
                cairo_stroke(cr);
                ellipsePath(cr, x, y, 1, 1);
                cairo_fill(cr);
            }
            break;
    }
    return t;
}

}  // namespace

void fillFabric(cairo_t* cr, uint32_t colour, uint32_t accent, Pattern pattern, double scale) {
    Saved s(cr);
    // Plain cloth skips the tile and uses a flat colour.
    if (pattern == Pattern::Plain) {
        setColour(cr, colour);
        cairo_fill_preserve(cr);
        return;
    }
    Surface tile = fabricTile(colour, accent, pattern);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(tile.get());
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t m;
    // The pattern matrix maps user space to tile space, so 1 / scale enlarges the tile. Example:
    // scale = 2 makes a 24 px tile cover 48 units. The tile is anchored at the user origin, not at
    // the shape.
    cairo_matrix_init_scale(&m, 1.0 / scale, 1.0 / scale);
    cairo_pattern_set_matrix(p, &m);
    cairo_set_source(cr, p);
    // The path is kept so shadeVolume and outline can follow on the same outline.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void shadeVolume(cairo_t* cr, double x0, double x1, double strength) {
    Saved s(cr);
    // Horizontal only: dark at x0, clear by 22%, a highlight peaking at 42%, clear again from 60%
    // to 80%, and darkest at x1 at 1.2 times strength, so a garment looks rounded across its
    // width.
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, 0, x1, 0);
    addStop(g, 0, 0x000000, strength);
    addStop(g, 0.22, 0x000000, 0);
    addStop(g, 0.42, 0xffffff, strength * 0.6);
    addStop(g, 0.6, 0xffffff, 0);
    addStop(g, 0.8, 0x000000, 0);
    addStop(g, 1, 0x000000, strength * 1.2);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
}

void outline(cairo_t* cr, uint32_t colour, double width) {
    Saved s(cr);
    // Very light colours, with luminance above 0.8, are darkened 30% rather than 42%, which keeps
    // their edge from looking heavy.
    setColour(cr, darken(colour, luminance(colour) > 0.8 ? 0.3 : 0.42));
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
}

// ---------------------------------------------------------------- pixels

bool opaqueBounds(const Surface& s, int& x, int& y, int& w, int& h) {
    // cairo has to flush pending drawing before its raw memory is read.
    cairo_surface_flush(s.get());
    const unsigned char* d = cairo_image_surface_get_data(s.get());
    int stride = cairo_image_surface_get_stride(s.get());
    int x0 = s.w, y0 = s.h, x1 = -1, y1 = -1;
    for (int j = 0; j < s.h; ++j) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(d + j * stride);
        for (int i = 0; i < s.w; ++i) {
            // ARGB32 keeps alpha in the top byte of each native 32-bit pixel. Values of 6 or below
            // are treated as empty, so the faint fringes of glows and antialiasing don't stretch
            // the box.
            if ((row[i] >> 24) > 6) {
                x0 = std::min(x0, i);
                x1 = std::max(x1, i);
                y0 = std::min(y0, j);
                y1 = std::max(y1, j);
            }
        }
    }
    // A fully empty surface returns false and leaves the outputs untouched.
    if (x1 < 0) return false;
    x = x0;
    y = y0;
    w = x1 - x0 + 1;
    h = y1 - y0 + 1;
    return true;
}

Surface crop(const Surface& s, int x, int y, int w, int h) {
    Surface out = newSurface(w, h);
    Ctx cr(out);
    // Shifting the source by (-x, -y) puts the requested corner at the origin; any part of the box
    // outside the source stays transparent.
    cairo_set_source_surface(cr, s.get(), -x, -y);
    cairo_paint(cr);
    return out;
}

namespace {

// The surface's own memory, encoded without a copy.
rt::PixelsRef pixelsOf(const Surface& s) {
    // Flushes first, for the same reason as opaqueBounds, before the memory is handed to the
    // encoder.
    cairo_surface_flush(s.get());
    return {reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s.get())), s.w, s.h,
            cairo_image_surface_get_stride(s.get())};
}

}  // namespace

// Compression level 4 on zlib's 0..9 scale.
std::vector<uint8_t> encodePng(const Surface& s) {
    // A lighter compression than zlib's default: the libraries hold hundreds of pictures.
    return rt::image::encodePng(pixelsOf(s), 4);
}

void writePng(const Surface& s, const std::string& path) { rt::image::writePngFile(path, pixelsOf(s)); }

void writeJpeg(const Surface& s, const std::string& path, int quality) {
    // The encoded bytes replace the file in one atomic step, like every other file this tool
    // writes.
    rt::replaceFileAtomically(path, rt::image::encodeJpeg(pixelsOf(s), quality));
}

}  // namespace artgen
