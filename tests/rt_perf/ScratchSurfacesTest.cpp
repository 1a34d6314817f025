// Scratch surfaces lend the same pixels again and again, clearing only what
// an earlier lease drew into: every lease starts transparent, and whatever
// is drawn into it comes out as in a surface made fresh.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "rt/render/CairoUtil.h"
#include "rt/render/ScratchSurfaces.h"

namespace {

using Size = std::pair<int, int>;

// Covers the surface with colours that differ in every pixel and channel,
// part translucent, so that any pixel left over from an earlier lease shows.
void scribble(cairo_surface_t* s, int seed) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    rt::ContextPtr cr(cairo_create(s));
    rt::PatternPtr g(cairo_pattern_create_linear(0, 0, w, h));
    cairo_pattern_add_color_stop_rgba(g.get(), 0, 1, 0.2 * (seed % 5), 0, 0.6);
    cairo_pattern_add_color_stop_rgba(g.get(), 1, 0, 1, 0.1 * (seed % 9), 0.9);
    cairo_set_source(cr.get(), g.get());
    cairo_rectangle(cr.get(), 0, 0, w * 0.75, h);
    cairo_fill(cr.get());
    cairo_set_source_rgba(cr.get(), 0.1, 0.3, 0.9, 0.5);
    cairo_arc(cr.get(), w * 0.6, h * 0.4, std::min(w, h) * 0.45, 0, 6.2832);
    cairo_fill(cr.get());
    cairo_surface_flush(s);
}

std::vector<uint32_t> pixelsOf(cairo_surface_t* s) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::vector<uint32_t> out(size_t(w) * size_t(h));
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) std::memcpy(out.data() + size_t(y) * size_t(w), data + size_t(y) * size_t(stride), size_t(w) * 4);
    return out;
}

struct Case {
    const char* what;
    std::vector<Size> leases;  // one after another, each let go before the next
};

TEST(ScratchSurfaces, AReusedSurfaceStartsClearAndDrawsAsAFreshOne) {
    const std::vector<Case> cases = {
        {"the same size again", {{64, 48}, {64, 48}, {64, 48}}},
        {"smaller after larger (the rest of the buffer holds old pixels)", {{200, 150}, {30, 20}, {120, 90}}},
        {"larger after smaller (grown, then reused)", {{20, 10}, {180, 140}, {60, 200}}},
        {"wide, then tall, then wide (rows of other lengths)", {{300, 4}, {4, 300}, {150, 8}, {7, 170}}},
        {"within the minimum capacity", {{100, 100}, {50, 180}, {181, 49}}},
    };
    for (const Case& c : cases) {
        rt::ScratchSurfaces scratch;
        scratch.setMinimumCapacity(200 * 200);
        int seed = 0;
        for (const auto& [w, h] : c.leases) {
            const std::string where = std::string(c.what) + ", " + std::to_string(w) + "x" + std::to_string(h);
            rt::ScratchSurfaces::Lease lease = scratch.acquire(w, h);
            ASSERT_TRUE(lease) << where;
            ASSERT_EQ(cairo_image_surface_get_width(lease.get()), w) << where;
            ASSERT_EQ(cairo_image_surface_get_height(lease.get()), h) << where;
            const std::vector<uint32_t> clear = pixelsOf(lease.get());
            size_t left = 0;
            for (uint32_t p : clear) left += p != 0;
            EXPECT_EQ(left, 0u) << where << ": pixels left from an earlier lease";

            rt::SurfacePtr fresh = rt::makeImageSurface(w, h);
            scribble(lease.get(), seed);
            scribble(fresh.get(), seed);
            EXPECT_EQ(pixelsOf(lease.get()), pixelsOf(fresh.get())) << where;
            ++seed;
        }
    }
}

// Two leases at once get pixels of their own, and a buffer given back comes
// back clear.
TEST(ScratchSurfaces, LeasesHeldTogetherAndBuffersLetGoStayApart) {
    rt::ScratchSurfaces scratch;
    {
        rt::ScratchSurfaces::Lease a = scratch.acquire(40, 40), b = scratch.acquire(40, 40);
        ASSERT_TRUE(a && b);
        EXPECT_NE(cairo_image_surface_get_data(a.get()), cairo_image_surface_get_data(b.get()));
        scribble(a.get(), 1);
        const std::vector<uint32_t> before = pixelsOf(a.get());
        scribble(b.get(), 2);
        EXPECT_EQ(pixelsOf(a.get()), before) << "drawing into one lease changed the other";
    }
    rt::ScratchSurfaces::Lease again = scratch.acquire(40, 40);
    ASSERT_TRUE(again);
    size_t left = 0;
    for (uint32_t p : pixelsOf(again.get())) left += p != 0;
    EXPECT_EQ(left, 0u);
}

}  // namespace
