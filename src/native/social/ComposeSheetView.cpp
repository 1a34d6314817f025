/*
 * Lays out and paints the compose sheet inside a modal box. The constructor measures the header,
 * the optional picture, the message and the link from top to bottom, and stores each part's offset
 * and height relative to the box. draw repaints the parts at those offsets once the base class has
 * placed the box. When space runs short, only the message and the link are cut, so the box keeps
 * room for its buttons.
 */
#include "native/social/ComposeSheetView.h"

#include <algorithm>

namespace marbek::native {

namespace {
constexpr double kPadding = 28;
constexpr double kGap = 16;
constexpr double kImageMaxHeight = 320;
}  // namespace

ComposeSheetView::ComposeSheetView(ComposeContent content) : content_(std::move(content)) {
    auto& layer = rt::NativeViewLayer::instance();
    const int sw = layer.stageWidth(), sh = layer.stageHeight();
    // On an 800-wide stage the box is min(580, 760) = 580 wide and the text 580 - 56 = 524; on a
    // 500-wide stage the box is 460 and the text 404.
    const double boxWidth = std::min(580.0, sw - 40.0);
    const double textWidth = boxWidth - 2 * kPadding;
    header_ = textLayout(content_.service, 30, true, 0x111111, textWidth, rt::FontAlign::Center);
    message_ = textLayout(content_.message, 26, false, 0x222222, textWidth, rt::FontAlign::Left);
    link_ = textLayout(content_.url, 22, false, 0x1A73E8, textWidth, rt::FontAlign::Left);

    double y = kPadding + header_->height() + kGap;
    if (content_.image) {
        const double w = cairo_image_surface_get_width(content_.image.get());
        const double h = cairo_image_surface_get_height(content_.image.get());
        // The scale never exceeds 1, so a picture is only ever shrunk. It fits the text width and
        // at most min(320, a third of the content height). Example: a 1048x600 picture with a 524
        // text width and a 320 cap gives min(1, 0.5, 0.533) = 0.5, so 524x300.
        const double scale = std::min({1.0, textWidth / w, std::min(kImageMaxHeight, maxContentHeight(sh) / 3) / h});
        imageW_ = w * scale;
        imageH_ = h * scale;
        imageY_ = y;
        y += imageH_ + kGap;
    }
    // Long texts are cut so that the buttons always stay on the screen.
    linkH_ = content_.hasURL ? std::min(link_->height(), 120.0) : 0;
    // The room for the message is what is left once the padding and, when there is one, the link
    // and its gap are reserved.
    const double room = maxContentHeight(sh) - y - kPadding - (linkH_ > 0 ? linkH_ + kGap : 0);
    messageY_ = y;
    // The message gets at most room - kGap and is never negative; an empty message takes no space
    // at all, not even a gap.
    messageH_ = content_.message.empty() ? 0 : std::max(0.0, std::min(message_->height(), room - kGap));
    if (messageH_ > 0) y += messageH_ + kGap;
    linkY_ = y;
    if (linkH_ > 0) y += linkH_ + kGap;
    // y already ends with one trailing kGap, so that gap is taken back and the bottom padding is
    // added.
    layoutBox(sw, sh, boxWidth, y + kPadding - kGap, {"Cancel", "Post"});
}

void ComposeSheetView::draw(cairo_t* cr, int stageWidth, int stageHeight) {
    drawBackdrop(cr, stageWidth, stageHeight);
    const double x = box_.x + kPadding;
    const double textWidth = box_.w - 2 * kPadding;
    header_->draw(cr, x, box_.y + kPadding);
    if (content_.image) {
        const double w = cairo_image_surface_get_width(content_.image.get());
        cairo_save(cr);
        cairo_translate(cr, x + (textWidth - imageW_) / 2, box_.y + imageY_);
        // One factor serves both axes because imageW_ and imageH_ came from the same scale.
        cairo_scale(cr, imageW_ / w, imageW_ / w);
        cairo_set_source_surface(cr, content_.image.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    // Only the kept height of a cut text is painted; a part with no height is skipped.
    auto clipped = [&](const rt::FontLayout& text, double y, double height) {
        if (height <= 0) return;
        cairo_save(cr);
        cairo_rectangle(cr, box_.x, box_.y + y, box_.w, height);
        cairo_clip(cr);
        text.draw(cr, x, box_.y + y);
        cairo_restore(cr);
    };
    clipped(*message_, messageY_, messageH_);
    clipped(*link_, linkY_, linkH_);
    drawButtons(cr);
}

}  // namespace marbek::native
