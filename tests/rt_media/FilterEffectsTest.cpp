// Filter pixel work: the colour matrix is exact; blur, glow and shadow spread
// the object's alpha where they should.
#include <gtest/gtest.h>

#include <vector>

#include "rt/display/BlurFilter.h"
#include "rt/display/ColorMatrixFilter.h"
#include "rt/display/DropShadowFilter.h"
#include "rt/display/GlowFilter.h"
#include "rt/pictures/ArgbImage.h"
#include "rt/render/FilterEffects.h"

namespace {

// A w by h premultiplied ARGB buffer cleared to transparent, with each row w * 4 bytes long as
// applyFilter expects.
struct Canvas {
    int w, h;
    std::vector<uint32_t> px;
    Canvas(int w, int h) : w(w), h(h), px(size_t(w * h), 0) {}
    uint32_t& at(int x, int y) { return px[size_t(y * w + x)]; }
    void fill(int x0, int y0, int x1, int y1, uint32_t c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) at(x, y) = c;
    }
    void apply(const rt::BitmapFilter& f) { rt::applyFilter(px.data(), w, h, w * 4, f); }
    int alpha(int x, int y) { return int(at(x, y) >> 24); }
};

TEST(FilterEffects, ColorMatrixIsExactOnStraightColour) {
    Canvas c(2, 1);
    c.at(0, 0) = rt::premultiply(255, 10, 20, 30);
    c.at(1, 0) = rt::premultiply(102, 200, 100, 50);  // translucent: worked on straight colour
    rt::ColorMatrixFilter f({0, 0, 1, 0, 5,     // red from blue, plus 5
                             0, 1, 0, 0, 0,     // green kept
                             1, 0, 0, 0, 0,     // blue from red
                             0, 0, 0, 0.5, 0});  // half alpha
    c.apply(f);
    uint8_t a, r, g, b;
    // Worked through: red becomes blue 30 + 5 = 35, green stays 20, blue becomes red 10, and alpha
    // is 255 * 0.5 = 127.5.
    rt::unpremultiply(c.at(0, 0), a, r, g, b);
    EXPECT_EQ(128, a);  // 127.5 rounds away from zero
    EXPECT_NEAR(35, r, 1);
    EXPECT_NEAR(20, g, 1);
    EXPECT_NEAR(10, b, 1);
    rt::unpremultiply(c.at(1, 0), a, r, g, b);
    // 102 * 0.5 = 51. Red is blue 50 + 5 = 55 and blue is red 200. The wider tolerance allows for
    // precision lost when colour is stored premultiplied at such a low alpha.
    EXPECT_EQ(51, a);
    EXPECT_NEAR(55, r, 3);
    EXPECT_NEAR(100, g, 3);
    EXPECT_NEAR(200, b, 3);
}

TEST(FilterEffects, BlurSpreadsAndKeepsPremultipliedOrder) {
    Canvas c(21, 21);
    c.fill(8, 8, 13, 13, 0xffff0000u);
    rt::BlurFilter f(8, 8, 1);
    c.apply(f);
    EXPECT_LT(c.alpha(10, 10), 255);
    // Of the 81 cells in the box, 25 lie in the square: 255 * 25 / 81 is 78 in integer arithmetic,
    // and the check allows 2 either way.
    EXPECT_NEAR(c.alpha(10, 10), 255 * 5 * 5 / 81, 2) << "a 9 x 9 box over the 5 x 5 square";
    // (5,10) is 3 left of the square's edge at x 8, inside the box's reach of 4.
    EXPECT_GT(c.alpha(5, 10), 0) << "spread left";
    // (0,0) is 8 from the square on each axis, beyond that reach.
    EXPECT_EQ(0, c.alpha(0, 0)) << "not beyond the box";
    // The premultiplied rule: the red channel never exceeds alpha.
    for (uint32_t p : c.px) ASSERT_LE((p >> 16) & 0xff, p >> 24) << "colour never exceeds alpha";
}

TEST(FilterEffects, DropShadowFallsBelowRightAndGlowSurrounds) {
    Canvas shadow(30, 30);
    shadow.fill(5, 5, 15, 15, 0xff00ff00u);
    rt::DropShadowFilter ds(6, 45, 0x000000, 1, 0, 0, 1, 1);  // a sharp shadow 6 px along 45 degrees
    shadow.apply(ds);
    EXPECT_EQ(0xff00ff00u, shadow.at(8, 8)) << "the object stays on top";
    // 6 px along 45 degrees is about 4.24 on each axis, so the shadow covers roughly 9 to 19. That
    // puts (17,17) in the shadow but outside the object, which covers 5 to 14.
    EXPECT_EQ(0xff000000u, shadow.at(17, 17)) << "shadow beyond the object, down and right";
    EXPECT_EQ(0u, shadow.at(3, 3));

    Canvas glow(30, 30);
    glow.fill(10, 10, 20, 20, 0xff0000ffu);
    rt::GlowFilter g(0xff0000, 1, 6, 6, 2, 1);
    glow.apply(g);
    EXPECT_EQ(0xff0000ffu, glow.at(15, 15));
    // Each point is 2 px outside one side of the square, which covers 10 to 19.
    for (auto [x, y] : {std::pair{8, 15}, {21, 15}, {15, 8}, {15, 21}}) {
        EXPECT_GT(glow.alpha(x, y), 40) << x << "," << y;
        // The low 16 bits hold green and blue, which must be zero for a red glow.
        EXPECT_EQ(0u, glow.at(x, y) & 0x0000ffffu) << "red only";
    }
    EXPECT_EQ(0, glow.alpha(0, 0));

    // Only the shadow is measured. It moves down and right, so it needs no room on the left and at
    // least 4 px on the right and below for its offset of about 4.24.
    auto pad = rt::filterPadding({ds.clone()});
    EXPECT_EQ(0, pad.left);
    EXPECT_GE(pad.right, 4);
    EXPECT_GE(pad.bottom, 4);
}

}  // namespace
