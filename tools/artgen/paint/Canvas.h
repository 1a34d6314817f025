#pragma once
// Small drawing kit over cairo and pango: surfaces, colours, the shapes the
// game's art is made of (rounded panels, stars, hearts, coins, sparkles),
// text with outlines, fabric patterns and image encoding.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "art/Wardrobe.h"

namespace artgen {

using marbek::art::Pattern;

// An image surface (premultiplied ARGB32) with shared ownership.
struct Surface {
    std::shared_ptr<cairo_surface_t> s;
    int w = 0, h = 0;
    cairo_surface_t* get() const { return s.get(); }
    explicit operator bool() const { return bool(s); }
};

Surface newSurface(int w, int h);

// A drawing context on a surface, destroyed with this object.
class Ctx {
public:
    explicit Ctx(const Surface& s) : cr_(cairo_create(s.get())) {}
    ~Ctx() { cairo_destroy(cr_); }
    Ctx(const Ctx&) = delete;
    Ctx& operator=(const Ctx&) = delete;
    operator cairo_t*() const { return cr_; }

private:
    cairo_t* cr_;
};

// Saves the cairo state for a scope.
class Saved {
public:
    explicit Saved(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
    ~Saved() { cairo_restore(cr_); }

private:
    cairo_t* cr_;
};

// ---- colours (0xRRGGBB)
uint32_t mix(uint32_t a, uint32_t b, double t);  // t = 0 gives a
uint32_t lighten(uint32_t c, double t);
uint32_t darken(uint32_t c, double t);
double luminance(uint32_t c);
// An ink that shows on the colour: the accent when it contrasts, else a shade.
uint32_t inkOn(uint32_t colour, uint32_t accent);
void setColour(cairo_t* cr, uint32_t rgb, double alpha = 1.0);
void addStop(cairo_pattern_t* p, double offset, uint32_t rgb, double alpha = 1.0);

// ---- paths
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5, double rot = 0);
void heartPath(cairo_t* cr, double cx, double cy, double size);
void sparklePath(cairo_t* cr, double cx, double cy, double r, double waist = 0.18);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);

// ---- ready-made pieces
// A glossy rounded panel: vertical gradient, light rim, soft shadow.
void glossyPanel(cairo_t* cr, double x, double y, double w, double h, double r, uint32_t top, uint32_t bottom,
                 uint32_t rim, double rimWidth = 3, bool shadow = true);
void coin(cairo_t* cr, double cx, double cy, double r);
void goldStar(cairo_t* cr, double cx, double cy, double r, bool lit = true);
void sparkle(cairo_t* cr, double cx, double cy, double r, uint32_t rgb, double alpha = 1.0);
void softGlow(cairo_t* cr, double cx, double cy, double r, uint32_t rgb, double alpha);

// ---- text (pango, "WenQuanYi Micro Hei" unless a family is given)
enum class Align { Left, Center, Right };
struct TextLook {
    double size = 24;
    uint32_t colour = 0x333333;
    bool bold = false;
    Align align = Align::Center;
    double outline = 0;           // outline width in pixels, 0 for none
    uint32_t outlineColour = 0xffffff;
    bool shadow = false;
    std::string family = "WenQuanYi Micro Hei";
    bool italic = false;
    double letterSpacing = 0;     // in pixels
};
// Draws text in the box (x, y, w); returns the height used. Lines wrap at w.
double drawText(cairo_t* cr, const std::string& text, double x, double y, double w, const TextLook& look);
// The size a single line of text takes.
void measureText(const std::string& text, const TextLook& look, double& w, double& h);

// ---- fabric
// Fills the current path with a fabric colour and pattern (keeps the path).
void fillFabric(cairo_t* cr, uint32_t colour, uint32_t accent, Pattern pattern, double scale = 1.0);
// Side shading and a soft highlight over the current path (keeps the path).
void shadeVolume(cairo_t* cr, double x0, double x1, double strength = 0.16);
// Strokes the current path in a darker shade of the colour.
void outline(cairo_t* cr, uint32_t colour, double width = 2.0);

// ---- pixels
// The box of pixels whose alpha is above a threshold; false when empty.
bool opaqueBounds(const Surface& s, int& x, int& y, int& w, int& h);
Surface crop(const Surface& s, int x, int y, int w, int h);
// Through the runtime's codec; a file is replaced whole or not at all.
std::vector<uint8_t> encodePng(const Surface& s);  // fast, for the libraries
void writePng(const Surface& s, const std::string& path);
void writeJpeg(const Surface& s, const std::string& path, int quality);

}  // namespace artgen
