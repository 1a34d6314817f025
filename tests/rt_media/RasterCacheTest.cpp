// The raster cache keeps its entries within its budget: entries not drawn in
// the frame make room for new ones and draw the same when rasterised again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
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

namespace {

rt::MatrixData turnedBy(double degrees) {
    const double r = degrees * 3.14159265358979 / 180, c = std::cos(r), s = std::sin(r);
    return {c, s, -s, c, 21.25, 17.5};
}

// What drawing `paint` at `m` gives on a fresh surface, through the cache
// (with content allowed to turn) or, when the cache declines, directly.
struct TurnedDraw {
    bool cached;
    std::vector<uint32_t> px;
};
TurnedDraw drawTurned(rt::RasterCache& cache, const rt::ScriptObject& owner, const rt::MatrixData& m,
                      const rt::RasterCache::Paint& paint, bool whileTurning) {
    rt::SurfacePtr s = rt::makeImageSurface(kSide, kSide);
    rt::ContextPtr cr(cairo_create(s.get()));
    const bool cached = cache.draw(cr.get(), owner, 1, m, kBounds, 1, false, paint, whileTurning);
    if (!cached) {
        cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
        cairo_set_matrix(cr.get(), &cm);
        paint(cr.get());
    }
    cr.reset();
    return {cached, pixels(s.get())};
}

std::vector<uint32_t> drawnDirectly(const rt::MatrixData& m, const rt::RasterCache::Paint& paint) {
    rt::RasterCache none;
    return drawTurned(none, *rt::Object::make(), m, paint, false).px;
}

int largestChannelDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            most = std::max(most, std::abs(int(a[i] >> shift & 0xFF) - int(b[i] >> shift & 0xFF)));
    return most;
}

}  // namespace

// Content turning from frame to frame is rasterised once, on its second
// frame of turning, and then carried along by the change of its matrix: a
// copy near the exact drawing, whose box is handed out to be drawn again.
// Once it rests it is drawn exactly. Without leave to do so, turning content
// is drawn directly every frame until it rests, as before.
TEST(RasterCache, TurningContentIsCarriedAlongFromOneRasterAndDrawnExactlyAtRest) {
    const auto paint = disc(0.9, 0.2, 0.1);
    const double angles[] = {-12, -8, -5, -2, 0, 0};
    for (const bool whileTurning : {true, false}) {
        SCOPED_TRACE(whileTurning ? "may carry" : "may not carry");
        rt::RasterCache cache;
        auto card = rt::Object::make();
        for (size_t frame = 0; frame < std::size(angles); ++frame) {
            SCOPED_TRACE(frame);
            const rt::MatrixData at = turnedBy(angles[frame]);
            const TurnedDraw d = drawTurned(cache, *card, at, paint, whileTurning);
            std::vector<rt::PixelBox> approximated;
            cache.takeApproximated(approximated);
            cache.endFrame();
            const std::vector<uint32_t> exact = drawnDirectly(at, paint);
            const bool carried = whileTurning && frame >= 2 && frame <= 4;
            EXPECT_EQ(approximated.size(), carried ? 1u : 0u);
            if (carried) {
                EXPECT_TRUE(d.cached);
                EXPECT_LE(largestChannelDifference(d.px, exact), 80)
                    << "near the exact drawing (the previous angle's is over 100 away)";
                // The box handed out holds every pixel the copy painted.
                const rt::PixelBox box = approximated[0];
                for (int y = 0; y < kSide; ++y)
                    for (int x = 0; x < kSide; ++x)
                        if (d.px[size_t(y) * kSide + x] != 0)
                            EXPECT_TRUE(x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1) << x << "," << y;
            } else {
                // Rasterised on the second angle when carrying, else on the
                // second frame at rest; drawn directly otherwise.
                EXPECT_EQ(d.cached, frame == (whileTurning ? 1u : 5u));
            }
            if (!carried) EXPECT_EQ(d.px, exact);
        }
        EXPECT_EQ(cache.carried(), whileTurning ? 3u : 0u);
        EXPECT_EQ(cache.rasterised(), 1u) << "rasterised once for all the turning, or once at rest";
    }
}
