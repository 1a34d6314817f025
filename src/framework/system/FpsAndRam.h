#pragma once
// A developer overlay, 70 x 100 pixels, half transparent: frames per second
// against the stage's frame rate, the time of the last frame, the memory in
// use and its maximum, as text and as a scrolling graph. The mouse wheel over
// it changes the stage's frame rate. It works by itself once added to the
// display list and stops all work when removed; the game never shows it.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "rt/display/BitmapData.h"
#include "rt/display/MouseEvent.h"
#include "rt/display/Sprite.h"
#include "rt/display/TextField.h"

namespace marbek {

// The overlay's colours (RGB).
class Colors {
public:
    uint32_t bg = 0x000033;
    uint32_t fps = 0xffff00;
    uint32_t ms = 0x00ff00;
    uint32_t mem = 0x00ffff;
    uint32_t memmax = 0xff0070;
};

class FpsAndRam : public rt::Sprite {
public:
    // Makes the overlay (T: FpsAndRam or a class derived from it).
    template <class T = FpsAndRam>
    static std::shared_ptr<T> create() {
        auto overlay = std::make_shared<T>();
        overlay->wire();
        return overlay;
    }
    FpsAndRam();

    std::string className() const override { return "FpsAndRam"; }

protected:
    static constexpr uint32_t WIDTH = 70;
    static constexpr uint32_t HEIGHT = 100;

    // The texts shown, one line each.
    struct Lines {
        std::string fps = "FPS:";
        std::string ms = "MS:";
        std::string mem = "MEM:";
        std::string memMax = "MAX:";
    };

    uint32_t timer = 0;
    uint32_t fps = 0;
    uint32_t ms = 0;
    uint32_t ms_prev = 0;
    uint32_t fps_graph = 0;
    uint32_t mem_graph = 0;
    uint32_t mem_max_graph = 0;
    Lines xml;
    std::shared_ptr<rt::TextField> text;
    std::shared_ptr<rt::BitmapData> graph;
    rt::RectData rectangle{WIDTH - 1, 0, 1, 50};
    Colors colors;
    double mem = std::numeric_limits<double>::quiet_NaN();
    double mem_max = 0;

    // "#" + the colour in lower-case hexadecimal without leading zeros.
    static std::string hex2css(uint32_t color);

private:
    void wire();
    void init(rt::Event& e);
    void destroy(rt::Event& e);
    void update(rt::Event& e);
    void onClick(rt::MouseEvent& e);
    void show();
    std::string fpsLine() const;
};

}  // namespace marbek
