#pragma once
// Base of the stand-ins' modal views (alert, compose sheet): a box over a
// dimmed game with a row of buttons at its foot. It takes every press; a
// button counts as tapped when the press and the release both fall on it, and
// every other press is swallowed. Texts are laid out as plain text, never as
// markup, whatever they hold.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rt/render/FontLayout.h"
#include "rt/render/NativeViewLayer.h"

namespace marbek::native {

struct BoxRect {
    double x = 0, y = 0, w = 0, h = 0;
    bool contains(double px, double py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

class ModalBoxView : public rt::NativeView {
public:
    using ButtonHandler = std::function<void(int index)>;

    bool modal() const override { return true; }
    bool hitTest(double, double) const override { return true; }
    void pointerDown(double x, double y) override;
    void pointerUp(double x, double y) override;

    // Where each button lies (stage coordinates), in button order.
    const std::vector<BoxRect>& buttonRects() const { return buttonRects_; }
    const BoxRect& box() const { return box_; }
    // The index of the button at (x, y), or -1.
    int buttonAt(double x, double y) const;

    void setButtonHandler(ButtonHandler h) { handler_ = std::move(h); }

protected:
    // Lays out the box: `contentHeight` pixels of content above the button row.
    void layoutBox(int stageWidth, int stageHeight, double boxWidth, double contentHeight,
                   const std::vector<std::string>& buttonLabels);
    void drawBackdrop(cairo_t* cr, int stageWidth, int stageHeight) const;
    void drawButtons(cairo_t* cr) const;

    static std::unique_ptr<rt::FontLayout> textLayout(const std::string& text, double size, bool bold,
                                                      uint32_t color, double wrapWidth, rt::FontAlign align);

    static constexpr double kButtonRowHeight = 88;
    // The most content a box can hold on this stage with its buttons on screen.
    static double maxContentHeight(int stageHeight) { return stageHeight - 2 * kScreenMargin - kButtonRowHeight; }
    static constexpr double kScreenMargin = 40;

    BoxRect box_;
    std::vector<BoxRect> buttonRects_;
    std::vector<std::unique_ptr<rt::FontLayout>> buttonLabels_;

private:
    ButtonHandler handler_;
    int pressed_ = -1;
};

}  // namespace marbek::native
