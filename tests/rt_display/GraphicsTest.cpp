/*
 * Checks Graphics, which records drawing commands and derives bounds, fill hit-tests and a
 * revision counter from that list. Bounds include line width only when asked, and hitFill treats
 * only filled paths as area. The later tests check that Shape and Sprite size and hit-test from
 * their Graphics, and that gradient fills store clamped stops.
 */
#include <gtest/gtest.h>

#include "rt/display/Display.h"

using namespace rt;

// The circle spans 40..60 on both axes. The curve's peak at t = 0.5 is 0.25·100 + 0.5·140 +
// 0.25·100 = 120. A 6-wide line adds 3 around the curve, giving xMin -3 and yMax 123. The circle
// was drawn before lineStyle, so it keeps yMin 40.
TEST(Graphics, BoundsCoverEveryShapeAndStrokesOnlyWhenAsked) {
    Graphics g;
    EXPECT_TRUE(g.bounds(true).empty);
    g.beginFill(0xFF0000);
    g.drawCircle(50, 50, 10);
    g.lineStyle(6, 0);
    g.moveTo(0, 100);
    g.curveTo(20, 140, 40, 100);  // the curve peaks at y = 120
    const BoundsBox& geom = g.bounds(false);
    EXPECT_EQ(geom.xMin, 0);
    EXPECT_EQ(geom.yMin, 40);
    EXPECT_EQ(geom.xMax, 60);
    EXPECT_DOUBLE_EQ(geom.yMax, 120);
    const BoundsBox& stroked = g.bounds(true);
    EXPECT_EQ(stroked.xMin, -3);  // half the line around the stroked curve
    EXPECT_DOUBLE_EQ(stroked.yMax, 123);
    EXPECT_EQ(stroked.yMin, 40);  // the circle has no line
    // clear must raise the revision so that anything keyed on it sees the change.
    const uint64_t before = g.revision();
    g.clear();
    EXPECT_GT(g.revision(), before);
    EXPECT_TRUE(g.bounds(false).empty);
    EXPECT_TRUE(g.commands().empty());
}

// The points probe overlapping same-fill rects, curved edges and corners. (300, 85) is 35 from the
// circle centre and inside, while (335, 85) is about 49.5 away. (3, 203) lies beyond the 20-radius
// corner arc. At y 290 the triangle spans only 245..255.
TEST(Graphics, HitTestsUseTheFilledAreas) {
    Graphics g;
    g.beginFill(1);
    g.drawRect(0, 0, 100, 100);
    g.drawRect(50, 50, 100, 100);  // same fill: the overlap is a hole
    g.endFill();
    g.beginFill(2);
    g.drawCircle(300, 50, 40);
    g.drawEllipse(400, 0, 100, 40);
    g.drawRoundRect(0, 200, 100, 100, 40);
    g.moveTo(200, 200);  // a triangle path
    g.lineTo(300, 200);
    g.lineTo(250, 300);
    g.endFill();
    g.lineStyle(10);
    g.moveTo(0, 400);  // lines without a fill are not filled area
    g.lineTo(100, 400);
    struct Case {
        double x, y;
        bool hit;
    };
    const Case cases[] = {
        {10, 10, true},    {75, 75, false},  {120, 120, true},  {300, 85, true},  {335, 85, false},
        {450, 20, true},   {405, 5, false},  {50, 250, true},   {3, 203, false},  {97, 297, false},
        {250, 220, true},  {210, 290, false}, {50, 400, false}, {600, 600, false},
    };
    for (const auto& c : cases) EXPECT_EQ(g.hitFill(c.x, c.y), c.hit) << c.x << "," << c.y;
}

// (9, 9) lies about 12.7 from the centre: inside the 20 by 20 bounds but outside the circle, so
// only the shape-exact test misses. The sprite's bounds join its 30 by 10 rect with the circle's
// -10..10, giving x -10, width 40 and height 20.
TEST(Graphics, ShapeAndSpriteReadTheirGraphics) {
    auto shape = Shape::make();
    shape->graphics()->beginFill(0);
    shape->graphics()->drawCircle(0, 0, 10);
    EXPECT_EQ(shape->width(), 20);
    EXPECT_TRUE(shape->hitTestPoint(0, 9, true));
    EXPECT_FALSE(shape->hitTestPoint(9, 9, true));  // inside the bounds, outside the circle
    EXPECT_TRUE(shape->hitTestPoint(9, 9, false));

    auto sprite = Sprite::make();
    sprite->graphics()->beginBitmapFill(BitmapData::make(4, 4));
    sprite->graphics()->drawRect(0, 0, 30, 10);
    sprite->addChild(shape);
    RectData r = sprite->boundsIn(sprite.get());
    EXPECT_EQ(r.x, -10);
    EXPECT_EQ(r.width, 40);
    EXPECT_EQ(r.height, 20);
    EXPECT_THROW(sprite->graphics()->beginBitmapFill(nullptr), TypeError);
}

TEST(Graphics, GradientFillsKeepTheirStopsAndFillLikeAnyFill) {
    Graphics g;
    const MatrixData box{0.1, 0, 0, 0.1, 50, 50};
    // the shortest list decides the stops; alphas and ratios are clamped
    g.beginGradientFill("radial", {0x11FF0000, 0x0000FF, 0x00FF00}, {1.5, 0.5}, {0, 300, 128}, &box);
    g.drawRect(0, 0, 100, 100);
    g.endFill();
    // The three commands are the gradient begin, the rect and the end fill.
    ASSERT_EQ(g.commands().size(), 3u);
    const GraphicsCommand& c = g.commands()[0];
    ASSERT_EQ(c.op, GraphicsCommand::Op::BeginGradientFill);
    ASSERT_TRUE(c.gradient);
    EXPECT_TRUE(c.gradient->radial);
    ASSERT_EQ(c.gradient->stops.size(), 2u);
    EXPECT_EQ(c.gradient->stops[0].color, 0xFF0000u);
    EXPECT_EQ(c.gradient->stops[0].alpha, 1.0);
    EXPECT_EQ(c.gradient->stops[1].ratio, 255.0);
    EXPECT_EQ(c.matrix.tx, 50);
    EXPECT_TRUE(g.hitFill(50, 50));
    EXPECT_FALSE(g.hitFill(150, 50));
    // Only known gradient types are accepted; "conic" throws ArgumentError.
    EXPECT_THROW(g.beginGradientFill("conic", {0}, {1}, {0}), ArgumentError);
}
