/*
 * Runs the overlay. The constructor sets up the text field, and wire() ties joining and leaving
 * the stage to init() and destroy(). init() draws the background and the graph bitmap and starts
 * the frame and wheel listeners. Each frame, update() counts frames and times the last one. Once a
 * second it samples memory, scrolls the graph one pixel and plots four points. show() rebuilds the
 * four coloured lines from the shared counters and texts.
 */
#include "framework/system/FpsAndRam.h"

#include <algorithm>
#include <cstdio>

#include "rt/display/Stage.h"
#include "rt/display/TextFormat.h"
#include "rt/system/Clock.h"
#include "rt/system/System.h"

namespace marbek {

namespace {

// The graph's heights are whole pixels; a negative one wraps like the
// runtime's uint and so falls outside the graph.
uint32_t toPixels(double v) { return rt::toUint32(v); }

}  // namespace

FpsAndRam::FpsAndRam() {
    text = std::make_shared<rt::TextField>();
    rt::TextFormat format("_sans", 9, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, -2);
    text->setDefaultTextFormat(format);
    text->setWidth(WIDTH);
    text->setHeight(50);
    text->setCondenseWhite(true);
    text->setSelectable(false);
    text->setMouseEnabled(false);
    setAlpha(0.5);
}

void FpsAndRam::wire() {
    // shared_from_this() needs the object to be owned by a shared_ptr already, which is why
    // create() calls wire() only after make_shared.
    auto self = std::static_pointer_cast<FpsAndRam>(shared_from_this());
    addEventListener(rt::Event::ADDED_TO_STAGE, rt::method(self, &FpsAndRam::init), false, 0, true);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, rt::method(self, &FpsAndRam::destroy), false, 0, true);
}

// No leading zeros, so the ms colour 0x00ff00 becomes "#ff00".
std::string FpsAndRam::hex2css(uint32_t color) { return "#" + rt::numberToString(color, 16); }

void FpsAndRam::init(rt::Event&) {
    auto& g = graphics();
    g->beginFill(colors.bg);
    g->drawRect(0, 0, WIDTH, HEIGHT);
    g->endFill();
    addChild(text);

    // The graph covers the lower half only, WIDTH x 50. The shift matrix moves the bitmap's origin
    // to y = 50, so its top row lines up with the rectangle drawn from y = 50.
    graph = rt::BitmapData::make(WIDTH, 50, false, 0xFF000000 | colors.bg);
    const rt::MatrixData shift{1, 0, 0, 1, 0, 50};
    g->beginBitmapFill(graph, &shift, true, false);
    g->drawRect(0, 50, WIDTH, 50);
    g->endFill();

    // These listeners exist only while the overlay is on the stage; destroy() takes them off
    // again.
    addEventListener(rt::Event::ENTER_FRAME, RT_METHOD(FpsAndRam, update));
    addEventListener(rt::MouseEvent::MOUSE_WHEEL, RT_METHOD(FpsAndRam, onClick));
}

void FpsAndRam::destroy(rt::Event&) {
    graphics()->clear();
    removeChildren();
    // Nulling the graph also makes update() skip its once-a-second block.
    if (graph) graph->dispose();
    graph = nullptr;
    removeEventListener(rt::MouseEvent::MOUSE_WHEEL, RT_METHOD(FpsAndRam, onClick));
    removeEventListener(rt::Event::ENTER_FRAME, RT_METHOD(FpsAndRam, update));
}

// For example "FPS: 57 / 60"; with no stage the rate shows as 0.
std::string FpsAndRam::fpsLine() const {
    auto s = stage();
    return "FPS: " + std::to_string(fps) + " / " + rt::numberToString(s ? s->frameRate() : 0);
}

void FpsAndRam::update(rt::Event&) {
    timer = static_cast<uint32_t>(rt::getTimer());
    // The subtraction is done in double so it cannot wrap around in the first second. For example,
    // timer 800 gives -200 > 0, which is false, while timer 1500 with ms_prev 0 passes.
    if (static_cast<double>(timer) - 1000 > ms_prev && graph) {
        ms_prev = timer;
        char fixed[64];
        // 0.000000954 is about 1/1048576, so this turns bytes into MiB, rounded to three decimals
        // through the text. For example, 104857600 bytes gives 100.034.
        std::snprintf(fixed, sizeof fixed, "%.3f", rt::System::totalMemoryNumber() * 0.000000954);
        mem = rt::stringToNumber(fixed);
        mem_max = std::max(mem_max, mem);

        const double h = graph->height();
        auto s = stage();
        const double rate = s ? s->frameRate() : 0;
        // The frames counted in the last second, scaled to the graph height. For example, 30 fps
        // at a rate of 60 with h = 50 gives 25 pixels.
        fps_graph = toPixels(std::min(h, (fps / rate) * h));
        // A fourth root compresses the memory scale. For example, mem 100 gives the fourth root of
        // 500000, about 26.6, minus 2, which is 24 pixels.
        mem_graph = toPixels(std::min(h, std::sqrt(std::sqrt(mem * 5000))) - 2);
        mem_max_graph = toPixels(std::min(h, std::sqrt(std::sqrt(mem_max * 5000))) - 2);

        // The rightmost column (rectangle: x 69, width 1) is cleared after the scroll and before
        // the new points go into it.
        graph->scroll(-1, 0);
        graph->fillRect(rectangle, 0xFF000000 | colors.bg);
        const int x = graph->width() - 1;
        const int height = graph->height();
        graph->setPixel(x, height - static_cast<int64_t>(fps_graph), colors.fps);
        // The frame time is halved, so 33 ms plots 16 pixels up from the bottom.
        graph->setPixel(x, height - static_cast<int64_t>((timer - ms) >> 1), colors.ms);
        graph->setPixel(x, height - static_cast<int64_t>(mem_graph), colors.mem);
        graph->setPixel(x, height - static_cast<int64_t>(mem_max_graph), colors.memmax);

        xml.fps = fpsLine();
        xml.mem = "MEM: " + rt::numberToString(mem);
        xml.memMax = "MAX: " + rt::numberToString(mem_max);
        // The counter restarts here, so the next sample covers only the second that follows.
        fps = 0;
    }
    ++fps;
    // This is the time since the previous frame, updated every frame rather than once a second.
    xml.ms = "MS: " + std::to_string(timer - ms);
    ms = timer;
    show();
}

void FpsAndRam::onClick(rt::MouseEvent& e) {
    auto s = stage();
    if (!s) return;
    int step = 0;
    // Wheel deltas of ±3 and ±6 change the frame rate by ±1 and ±2. Any other delta leaves the
    // rate unchanged but still refreshes the line.
    switch (e.delta) {
    case -3: step = -1; break;
    case -6: step = -2; break;
    case 3: step = 1; break;
    case 6: step = 2; break;
    default: break;
    }
    if (step) s->setFrameRate(s->frameRate() + step);
    xml.fps = fpsLine();
    show();
}

void FpsAndRam::show() {
    auto line = [](uint32_t color, const std::string& t) {
        return "<font color='" + hex2css(color) + "'>" + t + "</font>";
    };
    text->setHtmlText(line(colors.fps, xml.fps) + "<br>" + line(colors.ms, xml.ms) + "<br>" +
                      line(colors.mem, xml.mem) + "<br>" + line(colors.memmax, xml.memMax));
}

}  // namespace marbek
