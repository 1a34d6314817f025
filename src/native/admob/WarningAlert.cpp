/*
 * Draws a modal warning box on the native-view layer and takes it off again when its button is
 * tapped. showWarningAlert adds a WarningView to the layer. Each draw dims the whole stage,
 * centres a fixed 480 x 260 box with the title, the message and a button strip along its bottom 70
 * units, and records the size it drew at. pointerUp finds the button strip from that recorded
 * size, so a tap anywhere else leaves the box open.
 */
#include "native/admob/WarningAlert.h"

#include <pango/pangocairo.h>

#include <memory>

#include "rt/render/NativeViewLayer.h"

namespace marbek::admob {

namespace {

constexpr double kBoxWidth = 480, kBoxHeight = 260, kButtonHeight = 70;

// Lays the text out word-wrapped and centred within width, with its top-left at x, y; size is an
// absolute font size scaled by PANGO_SCALE. The layout and font are freed after each call.
void drawText(cairo_t* cr, const std::string& text, double x, double y, double width, int size, bool bold) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(bold ? "Sans Bold" : "Sans");
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(layout, text.c_str(), -1);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
}

class WarningView : public rt::NativeView {
public:
    WarningView(std::string title, std::string message, std::string button)
        : title_(std::move(title)), message_(std::move(message)), button_(std::move(button)) {}

    void draw(cairo_t* cr, int w, int h) override {
        w_ = w, h_ = h;
        cairo_save(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
        cairo_paint(cr);
        // On a 1280 x 720 stage the box starts at x 400, y 230, so its button strip spans y 420 to
        // 490.
        const double x = (w - kBoxWidth) / 2, y = (h - kBoxHeight) / 2;
        cairo_set_source_rgb(cr, 0.97, 0.97, 0.97);
        cairo_rectangle(cr, x, y, kBoxWidth, kBoxHeight);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        drawText(cr, title_, x + 20, y + 20, kBoxWidth - 40, 30, true);
        drawText(cr, message_, x + 20, y + 70, kBoxWidth - 40, 24, false);
        cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
        cairo_rectangle(cr, x, y + kBoxHeight - kButtonHeight, kBoxWidth, 1);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.0, 0.45, 0.95);
        drawText(cr, button_, x, y + kBoxHeight - kButtonHeight + 18, kBoxWidth, 28, true);
        cairo_restore(cr);
    }
    bool modal() const override { return true; }
    void pointerUp(double px, double py) override {
        // Before the first draw w_ and h_ are 0, so the layer's stage size stands in for them.
        const int w = w_ ? w_ : rt::NativeViewLayer::instance().stageWidth();
        const int h = h_ ? h_ : rt::NativeViewLayer::instance().stageHeight();
        const double x = (w - kBoxWidth) / 2, y = (h - kBoxHeight) / 2 + kBoxHeight - kButtonHeight;
        if (px >= x && px <= x + kBoxWidth && py >= y && py <= y + kButtonHeight)
            rt::NativeViewLayer::instance().remove(this);
    }

private:
    std::string title_, message_, button_;
    int w_ = 0, h_ = 0;
};

}  // namespace

void showWarningAlert(const std::string& title, const std::string& message, const std::string& button) {
    rt::NativeViewLayer::instance().add(std::make_shared<WarningView>(title, message, button));
}

}  // namespace marbek::admob
