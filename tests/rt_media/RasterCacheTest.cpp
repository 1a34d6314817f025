// The raster cache keeps its entries within its budget: entries not drawn in
// the frame make room for new ones and draw the same when rasterised again.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "rt/core/Value.h"
#include "rt/render/CairoUtil.h"
#include "rt/render/RasterCache.h"

namespace {

constexpr int kSide = 48;

// Anti-aliased content at a fractional placement, so that a cached copy made
// at the wrong offset or scale would show.
rt::RasterCache::Paint disc(double r, double g, double b) {
    return [r, g, b](cairo_t* cr) {
        cairo_set_source_rgba(cr, r, g, b, 0.8);
        cairo_arc(cr, 10, 10, 9.3, 0, 6.2831853);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, b, r, g);
        cairo_rectangle(cr, 3.5, 12.25, 13, 2.5);
        cairo_fill(cr);
    };
}

const rt::BoundsBox kBounds{0, 0, 20, 20, false};
const rt::MatrixData kAt{1.5, 0, 0, 1.5, 7.25, 5.5};

std::vector<uint32_t> pixels(cairo_surface_t* s) {
    cairo_surface_flush(s);
    std::vector<uint32_t> out(size_t(kSide) * kSide);
    const uint8_t* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < kSide; ++y) std::memcpy(out.data() + size_t(y) * kSide, data + size_t(y) * stride, kSide * 4);
    return out;
}

// What the cache draws of `paint` on a fresh surface, and whether it drew.
struct Drawn {
    bool cached;
    std::vector<uint32_t> px;
};
Drawn drawThrough(rt::RasterCache& cache, const rt::ScriptObject& owner, uint64_t key, const rt::RasterCache::Paint& paint) {
    rt::SurfacePtr s = rt::makeImageSurface(kSide, kSide);
    rt::ContextPtr cr(cairo_create(s.get()));
    const bool cached = cache.draw(cr.get(), owner, key, kAt, kBounds, 1, true, paint);
    cr.reset();
    return {cached, pixels(s.get())};
}

}  // namespace

TEST(RasterCache, EntriesMakeRoomForOneAnotherAndDrawTheSameWhenRasterisedAgain) {
    rt::RasterCache cache;
    auto a = rt::Object::make(), b = rt::Object::make();
    const auto paintA = disc(0.9, 0.2, 0.1), paintB = disc(0.1, 0.3, 0.9);

    const Drawn firstA = drawThrough(cache, *a, 1, paintA);
    ASSERT_TRUE(firstA.cached);
    const int64_t one = cache.bytes();
    ASSERT_GT(one, 0);
    cache.setBudget(one + one / 2);  // room for one entry only
    cache.endFrame();

    // B takes the room of A, which was not drawn in this frame.
    const Drawn firstB = drawThrough(cache, *b, 1, paintB);
    ASSERT_TRUE(firstB.cached);
    EXPECT_LE(cache.bytes(), cache.budget());
    EXPECT_EQ(cache.rasterised(), 2u);
    EXPECT_NE(firstA.px, firstB.px);
    cache.endFrame();

    // A again: rasterised anew, the same pixels as its first time.
    const Drawn againA = drawThrough(cache, *a, 1, paintA);
    ASSERT_TRUE(againA.cached);
    EXPECT_EQ(cache.rasterised(), 3u);
    EXPECT_EQ(againA.px, firstA.px);
    EXPECT_LE(cache.bytes(), cache.budget());

    // In the same frame, A was drawn: B finds no room and is left to be drawn directly.
    EXPECT_FALSE(drawThrough(cache, *b, 1, paintB).cached);
    EXPECT_LE(cache.bytes(), cache.budget());
    cache.endFrame();
    const Drawn againB = drawThrough(cache, *b, 1, paintB);
    ASSERT_TRUE(againB.cached);
    EXPECT_EQ(againB.px, firstB.px);

    // An entry larger than the whole budget is never made.
    cache.setBudget(one / 2);
    cache.endFrame();
    EXPECT_FALSE(drawThrough(cache, *a, 2, paintA).cached);
    EXPECT_LE(cache.bytes(), one);
}
