#pragma once
// The pictures of the simulated ad networks, as native views (drawn above the
// stage by rt::NativeViewLayer, in stage pixels).
//
//  InterstitialView  full screen and modal: a picture in the network's own
//                    colours with its name, and a close button at the top
//                    right. A tap on the close button calls onClose; a tap
//                    anywhere else on the picture calls onTapAd.
//  BannerView        a strip in the network's colours with its name, at a
//                    frame given in pixels; a tap on it calls onTapAd. Taps
//                    beside it go to the game.
#include <functional>
#include <string>

#include "rt/render/NativeViewLayer.h"

namespace marbek::adnet {

// The colour of a network's ads (0xRRGGBB), the same for a name on every run.
uint32_t networkColour(const std::string& network);

class InterstitialView : public rt::NativeView {
public:
    // The screen size places the close button until the first drawing tells the real one.
    InterstitialView(std::string network, int screenWidth, int screenHeight, std::function<void()> onClose,
                     std::function<void()> onTapAd);

    void draw(cairo_t* cr, int stageWidth, int stageHeight) override;
    bool hitTest(double, double) const override { return true; }
    bool modal() const override { return true; }
    void pointerDown(double x, double y) override;
    void pointerUp(double x, double y) override;

    // The close button's centre and radius in stage pixels, for a stage of that size.
    struct Circle {
        double x, y, r;
    };
    static Circle closeButton(int stageWidth, int stageHeight);

private:
    bool onCloseButton(double x, double y) const;

    std::string network_;
    std::function<void()> onClose_, onTapAd_;
    int lastWidth_ = 0, lastHeight_ = 0;
    bool pressed_ = false, pressedClose_ = false;
};

class BannerView : public rt::NativeView {
public:
    struct Frame {
        double x = 0, y = 0, width = 0, height = 0;
    };
    BannerView(std::string network, std::function<Frame()> frame, std::function<void()> onTapAd);

    void draw(cairo_t* cr, int stageWidth, int stageHeight) override;
    bool hitTest(double x, double y) const override;
    void pointerDown(double x, double y) override { pressed_ = hitTest(x, y); }
    void pointerUp(double x, double y) override;

private:
    std::string network_;
    std::function<Frame()> frame_;
    std::function<void()> onTapAd_;
    bool pressed_ = false;
};

}  // namespace marbek::adnet
