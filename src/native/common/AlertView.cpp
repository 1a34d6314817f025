/*
 * Lays out the alert box once, at construction, from the stage size. It then draws the title and
 * message clipped to their laid-out heights, between the backdrop and buttons supplied by
 * ModalBoxView.
 */
#include "native/common/AlertView.h"

#include <algorithm>

namespace marbek::native {

namespace {
constexpr double kPadding = 32;
constexpr double kGap = 14;
}  // namespace

AlertView::AlertView(std::string title, std::string message, std::vector<std::string> buttons)
    : title_(std::move(title)), message_(std::move(message)), buttons_(std::move(buttons)) {
    auto& layer = rt::NativeViewLayer::instance();
    const int sw = layer.stageWidth(), sh = layer.stageHeight();
    // For example, a 400-pixel-wide stage gives a 340-wide box and 276 of text width; wider stages
    // stop at a 540-wide box.
    const double boxWidth = std::min(540.0, sw - 60.0);
    const double textWidth = boxWidth - 2 * kPadding;
    titleText_ = textLayout(title_, 32, true, 0x111111, textWidth, rt::FontAlign::Center);
    messageText_ = textLayout(message_, 26, false, 0x333333, textWidth, rt::FontAlign::Center);
    double content = kPadding;
    titleY_ = content;
    if (!title_.empty()) {
        // The title takes at most a third of the content height allowed for this stage.
        titleHeight_ = std::min(titleText_->height(), maxContentHeight(sh) / 3);
        content += titleHeight_ + kGap;
    }
    // With no title, the message starts right at the top padding.
    messageY_ = content;
    // A message too long for the screen is cut, so that the buttons always stay on it.
    messageHeight_ = std::max(0.0, std::min(message_.empty() ? 0.0 : messageText_->height(),
                                            maxContentHeight(sh) - content - kPadding));
    content += messageHeight_ + kPadding;
    layoutBox(sw, sh, boxWidth, content, buttons_);
}

void AlertView::draw(cairo_t* cr, int stageWidth, int stageHeight) {
    drawBackdrop(cr, stageWidth, stageHeight);
    // Clipping each text to its allotted height keeps a cut message from running into the buttons;
    // a zero height, as for an empty message, draws nothing.
    auto clipped = [&](const rt::FontLayout& text, double y, double height) {
        if (height <= 0) return;
        cairo_save(cr);
        cairo_rectangle(cr, box_.x, box_.y + y, box_.w, height);
        cairo_clip(cr);
        text.draw(cr, box_.x + kPadding, box_.y + y);
        cairo_restore(cr);
    };
    if (!title_.empty()) clipped(*titleText_, titleY_, titleHeight_);
    clipped(*messageText_, messageY_, messageHeight_);
    drawButtons(cr);
}

}  // namespace marbek::native
