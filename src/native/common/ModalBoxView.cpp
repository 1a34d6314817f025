/*
 * Lays out and draws a centered box with a row of equal-width buttons along its bottom, and turns
 * pointer presses into button taps. A subclass calls layoutBox with its content height and button
 * labels. drawBackdrop paints the dim layer and the box, and drawButtons paints the row.
 * pointerDown remembers which button is under the press, and pointerUp fires the handler only when
 * the release lands on that same button.
 */
#include "native/common/ModalBoxView.h"

#include <algorithm>
#include <cmath>

#include "rt/render/CairoUtil.h"

namespace marbek::native {

namespace {

// Traces four quarter-circle corners clockwise, starting at the top right; cairo_arc joins each
// arc to the previous point with a straight edge.
void roundedRect(cairo_t* cr, const BoxRect& r, double radius) {
    const double x = r.x, y = r.y, w = r.w, h = r.h;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

}  // namespace

// Each call builds a new layout owned by the caller; the font is always the runtime's _sans.
std::unique_ptr<rt::FontLayout> ModalBoxView::textLayout(const std::string& text, double size, bool bold,
                                                         uint32_t color, double wrapWidth, rt::FontAlign align) {
    rt::FontLayoutRequest rq;
    rq.text = text;
    rq.style.font = "_sans";
    rq.style.size = size;
    rq.style.bold = bold;
    rq.style.color = color;
    rq.paragraph.align = align;
    rq.wrapWidth = wrapWidth;
    return std::make_unique<rt::FontLayout>(rq);
}

void ModalBoxView::layoutBox(int stageWidth, int stageHeight, double boxWidth, double contentHeight,
                             const std::vector<std::string>& labels) {
    const double h = contentHeight + kButtonRowHeight;
    // The origin is rounded to whole pixels. Example: on a 750 by 1334 stage, a box 600 wide with
    // 300 of content is 388 high and sits at x 75, y 473.
    box_ = BoxRect{std::round((stageWidth - boxWidth) / 2), std::round((stageHeight - h) / 2), boxWidth, h};
    buttonRects_.clear();
    buttonLabels_.clear();
    // At least 1, so the width division never divides by zero; with no labels, the loop makes no
    // buttons anyway.
    const size_t n = std::max<size_t>(1, labels.size());
    const double w = boxWidth / static_cast<double>(n);
    for (size_t i = 0; i < labels.size(); ++i) {
        buttonRects_.push_back(BoxRect{box_.x + w * static_cast<double>(i), box_.y + contentHeight, w, kButtonRowHeight});
        // Only the last of two or more buttons is bold, so a lone button stays regular. Labels are
        // blue, size 30, and wrapped 8 pixels inside each side of their button.
        buttonLabels_.push_back(textLayout(labels[i], 30, i + 1 == labels.size() && labels.size() > 1, 0x1A73E8,
                                           w - 16, rt::FontAlign::Center));
    }
}

void ModalBoxView::drawBackdrop(cairo_t* cr, int stageWidth, int stageHeight) const {
    cairo_rectangle(cr, 0, 0, stageWidth, stageHeight);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_fill(cr);
    // The box is filled over the dimmed stage, so the box itself shows no dimming.
    roundedRect(cr, box_, 18);
    cairo_set_source_rgba(cr, 0.97, 0.97, 0.97, 0.98);
    cairo_fill(cr);
}

void ModalBoxView::drawButtons(cairo_t* cr) const {
    cairo_set_line_width(cr, 1.5);
    rt::setSourceRgb(cr, 0xC8C8CC, 1);
    for (size_t i = 0; i < buttonRects_.size(); ++i) {
        const BoxRect& r = buttonRects_[i];
        // The pressed button gets a light wash first; the stroke colour is then set again because
        // the wash replaced the source.
        if (static_cast<int>(i) == pressed_) {
            cairo_rectangle(cr, r.x, r.y, r.w, r.h);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.08);
            cairo_fill(cr);
            rt::setSourceRgb(cr, 0xC8C8CC, 1);
        }
        // The 0.75 offset keeps the 1.5-wide line inside the button's top edge; every button
        // except the first also draws a divider on its left.
        cairo_move_to(cr, r.x, r.y + 0.75);
        cairo_line_to(cr, r.x + r.w, r.y + 0.75);
        if (i > 0) {
            cairo_move_to(cr, r.x + 0.75, r.y);
            cairo_line_to(cr, r.x + 0.75, r.y + r.h);
        }
        cairo_stroke(cr);
        const rt::FontLayout& label = *buttonLabels_[i];
        label.draw(cr, r.x + 8, r.y + (r.h - label.height()) / 2);
    }
}

int ModalBoxView::buttonAt(double x, double y) const {
    for (size_t i = 0; i < buttonRects_.size(); ++i)
        if (buttonRects_[i].contains(x, y)) return static_cast<int>(i);
    return -1;
}

// A press outside every button stores -1, so its release can fire nothing.
void ModalBoxView::pointerDown(double x, double y) { pressed_ = buttonAt(x, y); }

void ModalBoxView::pointerUp(double x, double y) {
    // pressed_ is cleared before the handler runs, so the handler starts from a state with no
    // pressed button.
    const int pressed = pressed_;
    pressed_ = -1;
    if (pressed >= 0 && buttonAt(x, y) == pressed && handler_) handler_(pressed);
}

}  // namespace marbek::native
