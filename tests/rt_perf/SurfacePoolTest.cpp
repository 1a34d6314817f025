// The surface pool lends the buffers its surfaces gave back instead of
// making new ones, within the bytes it may keep, and clears what an earlier
// surface drew.
#include <gtest/gtest.h>

#include <vector>

#include "rt/display/Graphics.h"
#include "rt/display/Shape.h"
#include "rt/display/Sprite.h"
#include "rt/display/Stage.h"
#include "rt/render/Renderer.h"
#include "rt/render/SurfacePool.h"
#include "rt/system/BackgroundWork.h"
#include "rt/system/Loop.h"

namespace {

constexpr int kSide = 256;  // 256 KiB: pooled
constexpr size_t kBytes = size_t(kSide) * kSide * 4;

bool clear(const rt::SurfacePool::Lease& l) {
    cairo_surface_flush(l.get());
    const auto* p = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(l.get()));
    const size_t n = size_t(cairo_image_surface_get_width(l.get())) * cairo_image_surface_get_height(l.get());
    for (size_t i = 0; i < n; ++i)
        if (p[i]) return false;
    return true;
}

void fill(const rt::SurfacePool::Lease& l) {
    rt::ContextPtr cr(cairo_create(l.get()));
    cairo_set_source_rgba(cr.get(), 0.2, 0.4, 0.6, 0.8);
    cairo_paint(cr.get());
}

}  // namespace

TEST(SurfacePool, BuffersGivenBackAreLentAgainClearAndNoneIsMadeForAKeptSize) {
    rt::SurfacePool pool;
    {
        auto a = pool.acquire(kSide, kSide);
        fill(a);
    }
    EXPECT_EQ(pool.allocations(), 1u);
    EXPECT_EQ(pool.freeBytes(), kBytes);
    // The same size, and ones down to half of it, come from the buffer given back.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{kSide, kSide}, {kSide / 2, kSide}, {kSide, kSide * 2 / 3}}) {
        auto l = pool.acquire(w, h);
        ASSERT_TRUE(l);
        EXPECT_EQ(cairo_image_surface_get_width(l.get()), w);
        EXPECT_TRUE(clear(l)) << w << "x" << h;
        fill(l);
    }
    EXPECT_EQ(pool.allocations(), 1u);
    // A quarter of it does not take it: kept for long (a cache entry), a
    // small surface would hold the large buffer that the next one needs.
    {
        auto quarter = pool.acquire(kSide, kSide / 4);
        EXPECT_EQ(pool.allocations(), 2u);
        EXPECT_EQ(pool.freeBytes(), kBytes);
    }
    // Two at once need two buffers; a larger size a larger one.
    {
        auto a = pool.acquire(kSide, kSide), b = pool.acquire(kSide, kSide);
        EXPECT_NE(cairo_image_surface_get_data(a.get()), cairo_image_surface_get_data(b.get()));
        auto c = pool.acquire(kSide * 2, kSide);
        EXPECT_EQ(pool.allocations(), 4u);
    }
    // A lease moved elsewhere gives its buffer back once, when its last holder goes.
    {
        auto a = pool.acquire(kSide, kSide);
        rt::SurfacePool::Lease b;
        b = std::move(a);
        EXPECT_FALSE(a);
        EXPECT_TRUE(b);
    }
    EXPECT_EQ(pool.freeBytes(), 4 * kBytes + kBytes / 4);
    EXPECT_EQ(pool.allocations(), 4u);
}

TEST(SurfacePool, KeepsNoMoreThanItsBoundAndPoolsNoSmallSurface) {
    rt::SurfacePool pool;
    pool.setKeptBytes(2 * kBytes);
    {
        auto a = pool.acquire(kSide, kSide), b = pool.acquire(kSide, kSide), c = pool.acquire(kSide, kSide);
        EXPECT_EQ(pool.allocations(), 3u);
    }
    EXPECT_EQ(pool.freeBytes(), 2 * kBytes);
    {
        auto a = pool.acquire(kSide, kSide), b = pool.acquire(kSide, kSide), c = pool.acquire(kSide, kSide);
        EXPECT_EQ(pool.allocations(), 4u) << "two kept buffers lent, one made";
    }
    pool.setKeptBytes(0);
    EXPECT_EQ(pool.freeBytes(), 0u);

    {
        auto small = pool.acquire(20, 20);
        ASSERT_TRUE(small);
        EXPECT_TRUE(clear(small));
    }
    EXPECT_EQ(pool.allocations(), 4u);
    EXPECT_EQ(pool.freeBytes(), 0u);
    // Asked to hold a pooled size, a small surface is pooled too.
    { auto room = pool.acquire(20, 20, kBytes / 4); }
    EXPECT_EQ(pool.allocations(), 5u);
    EXPECT_FALSE(pool.acquire(0, 10));
}

// A layer asks for room to grow; a cache entry for its size alone, and may
// not take a buffer more than twice that. With both kinds given back, the
// layer takes the roomy buffer and leaves the entry its own.
TEST(SurfacePool, ALayerTakesTheRoomyBufferAndLeavesTheExactOne) {
    rt::SurfacePool pool;
    constexpr size_t kRoom = 3 * size_t(kSide) * kSide;
    {
        auto layer = pool.acquire(kSide, kSide, kRoom), entry = pool.acquire(kSide, kSide);
    }
    ASSERT_EQ(pool.allocations(), 2u);
    for (int round = 0; round < 3; ++round) {
        auto layer = pool.acquire(kSide, kSide, kRoom);
        auto entry = pool.acquire(kSide, kSide);
        ASSERT_TRUE(layer && entry);
        EXPECT_EQ(pool.allocations(), 2u) << "round " << round;
    }
    // With only the exact one free, a layer still takes it rather than a new one.
    {
        auto held = pool.acquire(kSide, kSide, kRoom);
        auto layer = pool.acquire(kSide, kSide, kRoom);
        EXPECT_EQ(pool.allocations(), 2u);
    }
}

// A buffer prepared ahead is made at once, reaches the free buffers once its
// pages are in (a task of the loop), and serves the first layer of its size;
// asked again for the same size, the pool prepares none. A pool gone before
// the buffer comes back lets it go.
TEST(SurfacePool, APreparedBufferServesTheFirstLayerOfItsSize) {
    rt::Loop::instance().resetForTests();
    constexpr size_t kRoom = 3 * size_t(kSide) * kSide / 2;
    rt::SurfacePool pool;
    pool.prepare(kRoom, size_t(kSide) * kSide);
    pool.prepare(kRoom, size_t(kSide) * kSide);
    EXPECT_EQ(pool.allocations(), 1u);
    EXPECT_EQ(pool.freeBytes(), 0u) << "lent before its pages are in";
    ASSERT_TRUE(rt::background::waitIdle(60000));
    rt::Loop::instance().pump();
    EXPECT_EQ(pool.freeBytes(), kRoom * 4);
    {
        auto layer = pool.acquire(kSide, kSide, kRoom);
        ASSERT_TRUE(layer);
        EXPECT_TRUE(clear(layer));
        EXPECT_EQ(pool.freeBytes(), 0u);
    }
    EXPECT_EQ(pool.allocations(), 1u);
    // Small sizes are not pooled, so not prepared either.
    pool.prepare(16, 16);
    EXPECT_EQ(pool.allocations(), 1u);

    {
        rt::SurfacePool gone;
        gone.prepare(kRoom, kRoom);
        ASSERT_TRUE(rt::background::waitIdle(60000));
    }
    rt::Loop::instance().pump();  // the answer finds no pool: no use after its end (under the sanitizers)
    rt::Loop::instance().resetForTests();
}

// A screen that draws through pooled layers (a translucent panel of several
// pieces drawn as one layer, a round mask) and rasterised shapes, opened,
// closed and opened again seconds later: the second opening draws in the
// buffers the first one gave back, layers and cached shapes alike.
TEST(SurfacePool, AScreenOpenedAgainMakesNoNewSurface) {
    rt::Loop::instance().resetForTests();
    constexpr int W = 640, H = 1136;
    auto stage = rt::Stage::create(W, H);
    auto box = [](uint32_t colour, double x, double y, double w, double h, double alpha = 1) {
        auto s = rt::Shape::make();
        s->graphics()->beginFill(colour, alpha);
        s->graphics()->drawRect(x, y, w, h);
        return s;
    };
    auto screen = rt::Sprite::make();
    auto panel = rt::Sprite::make();
    panel->addChild(box(0x3366CC, 40, 200, 560, 600));
    panel->addChild(box(0xCC6633, 80, 260, 300, 300));
    panel->setAlpha(0.8);
    screen->addChild(panel);
    auto round = rt::Sprite::make();
    round->addChild(box(0x33CC66, 100, 850, 440, 240));
    auto disc = rt::Shape::make();
    disc->graphics()->beginFill(0xFFFFFF);
    disc->graphics()->drawCircle(320, 970, 110);
    round->setMask(disc);
    screen->addChild(disc);
    screen->addChild(round);

    rt::Renderer renderer;
    rt::SurfacePool& pool = rt::SurfacePool::shared();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            screen->setX(i % 2);  // still sliding: all of it drawn every frame
            renderer.renderStage(*stage, W, H);
        }
    };
    uint64_t layers = 0;
    stage->addChild(screen);
    frames(30);
    layers = renderer.stats().layers;
    stage->removeChild(screen);
    frames(10);
    const uint64_t first = pool.allocations();
    EXPECT_GT(layers, 0u) << "the screen drew no layer";
    EXPECT_GE(renderer.cache().rasterised(), 3u) << "the screen's shapes were not cached";
    frames(600);  // ten seconds on another screen

    stage->addChild(screen);
    frames(30);
    EXPECT_GT(renderer.stats().layers, 0u);
    EXPECT_EQ(pool.allocations(), first);
    rt::Loop::instance().resetForTests();
}
