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
    const double boxWidth = std::min(540.0, sw - 60.0);
    const double textWidth = boxWidth - 2 * kPadding;
    titleText_ = textLayout(title_, 32, true, 0x111111, textWidth, rt::FontAlign::Center);
    messageText_ = textLayout(message_, 26, false, 0x333333, textWidth, rt::FontAlign::Center);
    double content = kPadding;
    titleY_ = content;
    if (!title_.empty()) content += titleText_->height() + kGap;
    messageY_ = content;
    if (!message_.empty()) content += messageText_->height();
    content += kPadding;
    layoutBox(sw, sh, boxWidth, content, buttons_);
}

void AlertView::draw(cairo_t* cr, int stageWidth, int stageHeight) {
    drawBackdrop(cr, stageWidth, stageHeight);
    if (!title_.empty())
        titleText_->draw(cr, box_.x + kPadding, box_.y + titleY_);
    if (!message_.empty()) messageText_->draw(cr, box_.x + kPadding, box_.y + messageY_);
    drawButtons(cr);
}

}  // namespace marbek::native
