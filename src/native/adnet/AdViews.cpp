#include "native/adnet/AdViews.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace marbek::adnet {

namespace {

void setRgb(cairo_t* cr, uint32_t rgb, double alpha = 1) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                          alpha);
}

uint32_t mix(uint32_t a, uint32_t b, double t) {
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

// Text centred on (cx, cy), bold, at a pixel size.
void centredText(cairo_t* cr, const std::string& text, double cx, double cy, double size) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_show_text(cr, text.c_str());
    // Showing text leaves a current point; the next arc would draw a line from it.
    cairo_new_path(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

std::string upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

uint32_t networkColour(const std::string& network) {
    // A fixed hash of the name picks one of a few strong hues, so two networks
    // shown one after the other look different.
    static const uint32_t kHues[] = {0x2F6FDB, 0xD9452B, 0x1E9E6A, 0x8E44AD, 0xE08E0B, 0x0F8FA8};
    uint32_t h = 2166136261u;
    for (unsigned char c : network) h = (h ^ static_cast<uint32_t>(std::tolower(c))) * 16777619u;
    return kHues[h % (sizeof kHues / sizeof kHues[0])];
}

// ---- interstitial

InterstitialView::InterstitialView(std::string network, int screenWidth, int screenHeight,
                                   std::function<void()> onClose, std::function<void()> onTapAd)
    : network_(std::move(network)),
      onClose_(std::move(onClose)),
      onTapAd_(std::move(onTapAd)),
      lastWidth_(screenWidth),
      lastHeight_(screenHeight) {}

InterstitialView::Circle InterstitialView::closeButton(int w, int h) {
    const double unit = std::min(w, h) / 16.0;
    return {w - unit * 1.4, unit * 1.4, unit * 0.8};
}

bool InterstitialView::onCloseButton(double x, double y) const {
    const Circle c = closeButton(lastWidth_, lastHeight_);
    // A little more than the drawn circle, as fingers are wider than pixels.
    return std::hypot(x - c.x, y - c.y) <= c.r * 1.4;
}

void InterstitialView::draw(cairo_t* cr, int w, int h) {
    lastWidth_ = w;
    lastHeight_ = h;
    const uint32_t colour = networkColour(network_);
    cairo_save(cr);
    // Backdrop: the network's colour, darker towards the bottom.
    cairo_pattern_t* bg = cairo_pattern_create_linear(0, 0, 0, h);
    const uint32_t top = mix(colour, 0xFFFFFF, 0.25), bottom = mix(colour, 0x000000, 0.45);
    cairo_pattern_add_color_stop_rgb(bg, 0, ((top >> 16) & 0xFF) / 255.0, ((top >> 8) & 0xFF) / 255.0,
                                     (top & 0xFF) / 255.0);
    cairo_pattern_add_color_stop_rgb(bg, 1, ((bottom >> 16) & 0xFF) / 255.0, ((bottom >> 8) & 0xFF) / 255.0,
                                     (bottom & 0xFF) / 255.0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, bg);
    cairo_fill(cr);
    cairo_pattern_destroy(bg);

    // The advertised "product": a card with rings and a play button.
    const double unit = std::min(w, h) / 16.0;
    const double cardX = unit * 1.5, cardY = h * 0.22, cardW = w - unit * 3, cardH = h * 0.42;
    roundedRect(cr, cardX, cardY, cardW, cardH, unit);
    setRgb(cr, 0xFFFFFF, 0.92);
    cairo_fill(cr);
    for (int i = 3; i >= 1; --i) {
        cairo_arc(cr, w / 2.0, cardY + cardH * 0.45, unit * 1.3 * i, 0, 2 * M_PI);
        setRgb(cr, mix(colour, 0xFFFFFF, 0.2 * i));
        cairo_fill(cr);
    }
    const double px = w / 2.0, py = cardY + cardH * 0.45, pr = unit * 1.1;
    cairo_move_to(cr, px - pr * 0.5, py - pr * 0.8);
    cairo_line_to(cr, px + pr * 0.9, py);
    cairo_line_to(cr, px - pr * 0.5, py + pr * 0.8);
    cairo_close_path(cr);
    setRgb(cr, 0xFFFFFF);
    cairo_fill(cr);
    setRgb(cr, mix(colour, 0x000000, 0.3));
    centredText(cr, "Play now!", w / 2.0, cardY + cardH * 0.88, unit * 0.9);

    // The network's name, and the "Ad" mark every ad carries.
    setRgb(cr, 0xFFFFFF);
    centredText(cr, upper(network_), w / 2.0, h * 0.12, unit * 1.8);
    centredText(cr, "Simulated ad network", w / 2.0, h * 0.75, unit * 0.7);
    roundedRect(cr, unit * 0.6, unit * 0.6, unit * 1.6, unit * 0.9, unit * 0.2);
    setRgb(cr, 0x000000, 0.45);
    cairo_fill(cr);
    setRgb(cr, 0xFFFFFF);
    centredText(cr, "Ad", unit * 1.4, unit * 1.05, unit * 0.55);

    // Close button: a dark disc with a white cross.
    const Circle c = closeButton(w, h);
    cairo_arc(cr, c.x, c.y, c.r, 0, 2 * M_PI);
    setRgb(cr, 0x000000, 0.6);
    cairo_fill_preserve(cr);
    setRgb(cr, 0xFFFFFF);
    cairo_set_line_width(cr, std::max(1.0, c.r * 0.12));
    cairo_stroke(cr);
    const double k = c.r * 0.42;
    cairo_set_line_width(cr, std::max(1.5, c.r * 0.18));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, c.x - k, c.y - k);
    cairo_line_to(cr, c.x + k, c.y + k);
    cairo_move_to(cr, c.x + k, c.y - k);
    cairo_line_to(cr, c.x - k, c.y + k);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void InterstitialView::pointerDown(double x, double y) {
    pressed_ = true;
    pressedClose_ = onCloseButton(x, y);
}

void InterstitialView::pointerUp(double x, double y) {
    if (!pressed_) return;
    pressed_ = false;
    const bool onClose = onCloseButton(x, y);
    // A press that starts on the close button and ends off it does nothing,
    // as with any button; so does one that slides onto it.
    if (pressedClose_ && onClose) {
        if (onClose_) onClose_();
    } else if (!pressedClose_ && !onClose) {
        if (onTapAd_) onTapAd_();
    }
}

// ---- banner

BannerView::BannerView(std::string network, std::function<Frame()> frame, std::function<void()> onTapAd)
    : network_(std::move(network)), frame_(std::move(frame)), onTapAd_(std::move(onTapAd)) {}

bool BannerView::hitTest(double x, double y) const {
    const Frame f = frame_();
    return x >= f.x && x < f.x + f.width && y >= f.y && y < f.y + f.height;
}

void BannerView::pointerUp(double x, double y) {
    const bool tapped = pressed_ && hitTest(x, y);
    pressed_ = false;
    if (tapped && onTapAd_) onTapAd_();
}

void BannerView::draw(cairo_t* cr, int, int) {
    const Frame f = frame_();
    if (f.width <= 0 || f.height <= 0) return;
    const uint32_t colour = networkColour(network_);
    cairo_save(cr);
    cairo_rectangle(cr, f.x, f.y, f.width, f.height);
    setRgb(cr, colour);
    cairo_fill(cr);
    // A lighter band along the top edge, so the strip reads as a bar.
    cairo_rectangle(cr, f.x, f.y, f.width, std::max(1.0, f.height * 0.08));
    setRgb(cr, mix(colour, 0xFFFFFF, 0.5));
    cairo_fill(cr);
    const double size = f.height * 0.42;
    setRgb(cr, 0xFFFFFF);
    centredText(cr, upper(network_) + " - Ad", f.x + f.width / 2, f.y + f.height / 2, size);
    cairo_restore(cr);
}

}  // namespace marbek::adnet
