#pragma once
// Small renders for pixel checks: a stage of a given size on a fresh runtime,
// drawn by a renderer.
#include <cstdint>
#include <memory>

#include "rt/display/Stage.h"
#include "rt/render/Renderer.h"
#include "support/FreshRuntime.h"

namespace marbek::testing {

struct SmallStage : FreshRuntime {
    std::shared_ptr<rt::Stage> stage;
    rt::Renderer renderer;
    int w, h;

    SmallStage(int w, int h, uint32_t color = 0xFFFFFF) : w(w), h(h) {
        stage = rt::Stage::create(w, h);
        stage->setColor(color);
    }

    void render() { renderer.renderStage(*stage, w, h); }
    // 0xAARRGGBB as drawn (the stage is opaque, so premultiplied equals straight).
    uint32_t at(int x, int y) const {
        rt::PixelsRef f = renderer.frame();
        return f.row(y)[x];
    }
};

inline int channel(uint32_t p, int shift) { return int((p >> shift) & 0xff); }
inline int red(uint32_t p) { return channel(p, 16); }
inline int green(uint32_t p) { return channel(p, 8); }
inline int blue(uint32_t p) { return channel(p, 0); }

}  // namespace marbek::testing
