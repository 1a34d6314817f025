// The contact sheets' renderer draws library shapes as the runtime does,
// gradient fills included, so the sheets show what the game will.
#include <gtest/gtest.h>

#include "rt/files/LibraryFormat.h"
#include "sheet/LibraryRenderer.h"

namespace {

using namespace rt::lib;

uint32_t pixel(const artgen::Surface& s, int x, int y) {
    cairo_surface_flush(s.get());
    const unsigned char* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    return reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x];
}

}  // namespace

TEST(LibraryRenderer, GradientFillsRunAcrossTheirBox) {
    Library lib;
    // red to blue across a 200 x 20 rectangle, the gradient box fitted to it
    const Matrix2D box{200 / 1638.4, 0, 0, 20 / 1638.4, 100, 10};
    lib.addSprite("Strip", {Placement::shapeOf(1, "", {ShapeCommand::beginGradientFill(false, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, box),
                                                      ShapeCommand::drawRect(0, 0, 200, 20), ShapeCommand::endFill()})});
    artgen::LibraryRenderer r(lib);
    artgen::Surface s = artgen::newSurface(200, 20);
    {
        artgen::Ctx cr(s);
        r.draw(cr, "Strip");
    }
    const uint32_t left = pixel(s, 1, 10), middle = pixel(s, 100, 10), right = pixel(s, 198, 10);
    EXPECT_GE((left >> 16) & 0xFF, 250u);
    EXPECT_LE(left & 0xFF, 5u);
    EXPECT_GE(right & 0xFF, 250u);
    EXPECT_LE((right >> 16) & 0xFF, 5u);
    EXPECT_NEAR(double((middle >> 16) & 0xFF), 128, 4);
    EXPECT_EQ(middle >> 24, 0xFFu);
}
