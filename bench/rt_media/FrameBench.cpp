// One frame of a busy screen at 640 x 1136: 200 bitmaps (some scaled,
// turned or translucent) and 20 text fields, drawn by the renderer; with the
// raster cache as a running program has it, and without it for comparison.
#include <benchmark/benchmark.h>

#include <cmath>

#include "rt/display/Bitmap.h"
#include "rt/display/BitmapData.h"
#include "rt/display/Sprite.h"
#include "rt/display/Stage.h"
#include "rt/display/TextField.h"
#include "rt/render/Renderer.h"
#include "rt/system/Loop.h"

namespace {

// Resets the loop, then builds the stage the frame benchmarks draw. Eight art bitmaps grow from
// 64x64 to 176x120 (k = 7). Their pixels alternate between opaque and half alpha in diagonal bands
// 16 pixels wide.
std::shared_ptr<rt::Stage> busyStage() {
    rt::Loop::instance().resetForTests();
    auto stage = rt::Stage::create(640, 1136);
    std::vector<std::shared_ptr<rt::BitmapData>> art;
    for (int k = 0; k < 8; ++k) {
        auto bd = rt::BitmapData::make(64 + 16 * k, 64 + 8 * k, true, 0);
        for (int y = 0; y < bd->height(); ++y)
            for (int x = 0; x < bd->width(); ++x)
                bd->setPixel32(x, y, ((x + y) % 32 < 16 ? 0xFF000000u : 0x80000000u) | uint32_t(k * 0x1F3A5C + x * 3 + y));
        art.push_back(bd);
    }
    auto layer = rt::Sprite::make();
    stage->addChild(layer);
    for (int i = 0; i < 200; ++i) {
        // The 200 bitmaps cycle through the eight art sources, so each source is drawn 25 times.
        auto b = rt::Bitmap::make(art[size_t(i % 8)], "auto", i % 3 == 0);
        // Positions scatter over the stage; for example, i = 3 lands at (159, 291).
        b->setX((i * 53) % 600);
        b->setY((i * 97) % 1100);
        // Every fifth bitmap is rotated, every seventh scaled by 1.5 and every fourth made
        // translucent. Bitmaps whose index is a multiple of 140, such as i = 0 and i = 140
        // (rotation 50), get all three.
        if (i % 5 == 0) b->setRotation(i % 90);
        if (i % 7 == 0) b->setScaleX(1.5), b->setScaleY(1.5);
        if (i % 4 == 0) b->setAlpha(0.7);
        layer->addChild(b);
    }
    for (int i = 0; i < 20; ++i) {
        auto t = rt::TextField::make();
        rt::TextFormat f;
        // Font sizes cycle through 20, 26 and 32.
        f.size = 20 + i % 3 * 6;
        f.color = 0x202020 + i * 0x080400;
        t->setDefaultTextFormat(f);
        t->setBoxSize(300, 40);
        t->setText(i % 2 ? "金币 Coins " + std::to_string(i * 100) : "每日奖励 Daily bonus");
        t->setX(20 + (i % 2) * 300);
        // The fields step down by 54 from y = 40, so the last one starts at y = 1066, inside the
        // 1136-high stage.
        t->setY(40 + i * 54);
        stage->addChild(t);
    }
    return stage;
}

void frame(benchmark::State& state, bool caching) {
    auto stage = busyStage();
    rt::Renderer renderer;
    renderer.setCaching(caching);
    // Two untimed renders come first, so the timed frames are drawn from a settled state rather
    // than from first sight.
    renderer.renderStage(*stage, 640, 1136);  // first sight of the text
    renderer.renderStage(*stage, 640, 1136);
    for (auto _ : state) {
        renderer.renderStage(*stage, 640, 1136);
        benchmark::DoNotOptimize(renderer.frame().data);
    }
    // Both counters read the state left by the last timed frame.
    state.counters["layers"] = double(renderer.stats().layers);
    state.counters["cacheMB"] = double(renderer.cache().bytes()) / (1024 * 1024);
    rt::Loop::instance().resetForTests();
}

void BM_Frame200Bitmaps20Texts(benchmark::State& state) { frame(state, true); }
void BM_Frame200Bitmaps20TextsNoCache(benchmark::State& state) { frame(state, false); }

BENCHMARK(BM_Frame200Bitmaps20Texts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame200Bitmaps20TextsNoCache)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
