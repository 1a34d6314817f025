/*
 * Checks the geometry value types and bitmap filters, both through typed members and through
 * get/set by name. Matrix and colour-transform composition order is pinned by worked numbers,
 * rectangles and points by edge cases, and filters by their defaults, clamps and copy rules. Every
 * value is built locally, so no test depends on another.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "rt/display/Display.h"

using namespace rt;

// scale then translate takes (1, 1) to (2, 3) and then to (12, 3). The later quarter turn maps (x,
// y) to (-y, x), giving (-3, 12), and the inverse brings it back to (1, 1).
TEST(Geometry, MatrixOperationsComposeInOrder) {
    Matrix m;
    m.scale(2, 3);
    m.translate(10, 0);
    auto p = m.transformPoint(Point(1, 1));
    EXPECT_EQ(p->x, 12);
    EXPECT_EQ(p->y, 3);
    m.rotate(M_PI / 2);
    p = m.transformPoint(Point(1, 1));
    EXPECT_NEAR(p->x, -3, 1e-12);
    EXPECT_NEAR(p->y, 12, 1e-12);
    Matrix inv;
    inv.copyFrom(m);
    inv.invert();
    auto back = inv.transformPoint(*p);
    EXPECT_NEAR(back->x, 1, 1e-12);
    EXPECT_NEAR(back->y, 1, 1e-12);
    // An all-zero linear part cannot be inverted; the only requirement is that a is not NaN
    // afterwards.
    Matrix singular(0, 0, 0, 0, 5, 5);
    singular.invert();
    EXPECT_FALSE(std::isnan(singular.a));
    m.set("tx", 7);
    EXPECT_EQ(m.tx, 7);
    EXPECT_EQ(Matrix().toString(), "(a=1, b=0, c=0, d=1, tx=0, ty=0)");
}

// Setting color moves the RGB bytes into the offsets, zeroes the colour multipliers and keeps
// alpha at 1. Reading color rebuilds 0x336699 from the offsets.
TEST(Geometry, ColorTransformColourAndConcat) {
    ColorTransform ct;
    ct.set("color", 0x336699);
    EXPECT_EQ(ct.value.redOffset, 0x33);
    EXPECT_EQ(ct.value.blueOffset, 0x99);
    EXPECT_EQ(ct.value.redMultiplier, 0);
    EXPECT_EQ(ct.value.alphaMultiplier, 1);
    EXPECT_EQ(ct.get("color").toUint32(), 0x336699u);
    ColorTransform half(0.5, 0.5, 0.5, 0.5, 10, 0, 0, 0);
    ColorTransform second(1, 1, 1, 1, 20, 0, 0, 0);
    // 0.5 · (c + 20) + 10 = 0.5c + 20, so the red offset becomes 20 and the red multiplier stays
    // 0.5.
    half.concat(second);  // second applies first: 0.5 * (c + 20) + 10
    EXPECT_EQ(half.value.redOffset, 20);
    EXPECT_EQ(half.value.redMultiplier, 0.5);
}

// The overlap of (0,0,10,10) and (5,5,10,10) is (5,5,5,5), and their union spans (0,0,15,15).
// contains excludes the right edge. Writing left moves x while keeping right at 20, so width
// becomes 15. Normalising (3, 4) to length 10 gives (6, 8). interpolate weights the first point by
// f: 0.25·0 + 0.75·10 = 7.5.
TEST(Geometry, RectangleAndPoint) {
    Rectangle a(0, 0, 10, 10), b(5, 5, 10, 10), far(50, 50, 1, 1);
    EXPECT_TRUE(a.intersection(b)->equals(Rectangle(5, 5, 5, 5)));
    EXPECT_TRUE(a.intersection(far)->isEmpty());
    EXPECT_FALSE(a.intersects(far));
    EXPECT_TRUE(a.unionWith(b)->equals(Rectangle(0, 0, 15, 15)));
    EXPECT_TRUE(a.contains(0, 0));
    EXPECT_FALSE(a.contains(10, 5));
    a.set("right", 20);
    EXPECT_EQ(a.width, 20);
    a.set("left", 5);
    EXPECT_EQ(a.width, 15);
    EXPECT_EQ(a.right(), 20);
    EXPECT_THROW(a.set("depth", 1), ReferenceError);
    Point p(3, 4);
    EXPECT_EQ(p.length(), 5);
    p.normalize(10);
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(Point::interpolate(Point(0, 0), Point(10, 10), 0.25)->x, 7.5);
    EXPECT_EQ(Point(1, 2).toString(), "(x=1, y=2)");
}

TEST(Filters, DefaultsClampsAndCopies) {
    struct Case {
        BitmapFilterPtr filter;
        const char* property;
        double expected;
    };
    const Case defaults[] = {
        {std::make_shared<GlowFilter>(), "color", 0xFF0000},       {std::make_shared<GlowFilter>(), "strength", 2},
        {std::make_shared<GlowFilter>(), "blurX", 6},              {std::make_shared<DropShadowFilter>(), "angle", 45},
        {std::make_shared<DropShadowFilter>(), "distance", 4},     {std::make_shared<BlurFilter>(), "blurY", 4},
        {std::make_shared<BlurFilter>(), "quality", 1},            {std::make_shared<BevelFilter>(), "shadowAlpha", 1},
        {std::make_shared<BevelFilter>(), "highlightColor", 0xFFFFFF},
    };
    for (const auto& c : defaults)
        EXPECT_EQ(c.filter->get(c.property).toNumber(), c.expected) << c.filter->className() << "." << c.property;

    // Writes clamp: alpha to at most 1, blur to at most 255, quality to at most 15. color keeps
    // only the low 24 bits, so 0x12FF00FF becomes 0xFF00FF.
    auto glow = std::make_shared<GlowFilter>();
    glow->set("alpha", 3);
    glow->set("blurX", 1000);
    glow->set("quality", 99);
    glow->set("color", 0x12FF00FF);
    EXPECT_EQ(glow->alpha, 1);
    EXPECT_EQ(glow->blurX, 255);
    EXPECT_EQ(glow->quality, 15);
    EXPECT_EQ(glow->color, 0xFF00FFu);
    EXPECT_EQ(std::make_shared<BevelFilter>()->get("type").toString(), "inner");

    // The colour matrix defaults to 20 entries with 1 first. Reading it gives a detached array, so
    // only assigning it back changes the filter.
    auto cm = std::make_shared<ColorMatrixFilter>();
    auto m = cm->get("matrix").asArray();
    ASSERT_EQ(m->length(), 20u);
    EXPECT_EQ(m->getIndex(0).toNumber(), 1);
    m->setIndex(4, 50);
    EXPECT_EQ(cm->matrix[4], 0);  // a copy until assigned
    cm->set("matrix", Value(m));
    EXPECT_EQ(cm->matrix[4], 50);
    // clone copies the matrix values, so resetting cm afterwards leaves the clone at 50.
    auto clone = std::static_pointer_cast<ColorMatrixFilter>(cm->clone());
    cm->matrix[4] = 0;
    EXPECT_EQ(clone->matrix[4], 50);
}

// Glow and drop shadow by name: every property writes through its clamp and
// reads back, a clone keeps them all, and the glow has none of the shadow's
// own properties.
TEST(Filters, GlowAndShadowPropertiesByName) {
    struct Case {
        const char* property;
        Value written;
        double expected;
        bool shadowOnly;
    };
    const Case cases[] = {
        {"color", 0x12FF00FF, 0xFF00FF, false}, {"alpha", 3, 1, false},         {"alpha", 0.25, 0.25, false},
        {"blurX", 1000, 255, false},           {"blurY", -2, 0, false},         {"strength", 300, 255, false},
        {"strength", 1.5, 1.5, false},         {"quality", 99, 15, false},      {"inner", true, 1, false},
        {"knockout", true, 1, false},          {"distance", -3.5, -3.5, true},  {"angle", 90, 90, true},
        {"hideObject", true, 1, true},
    };
    // Fresh filters per row keep earlier writes from leaking. Booleans read back as 1 through
    // toNumber, and a negative distance is kept unclamped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        auto shadow = std::make_shared<DropShadowFilter>();
        auto glow = std::make_shared<GlowFilter>();
        shadow->set(c.property, c.written);
        EXPECT_EQ(shadow->get(c.property).toNumber(), c.expected);
        EXPECT_EQ(shadow->clone()->get(c.property).toNumber(), c.expected);
        EXPECT_TRUE(shadow->has(c.property));
        // distance, angle and hideObject exist only on the shadow, so the glow must not report
        // them and the write is skipped for it.
        EXPECT_EQ(glow->has(c.property), !c.shadowOnly);
        if (c.shadowOnly) continue;
        glow->set(c.property, c.written);
        EXPECT_EQ(glow->get(c.property).toNumber(), c.expected);
        EXPECT_EQ(glow->clone()->get(c.property).toNumber(), c.expected);
    }
    // A clone is a filter of the same kind, not the shared part alone.
    EXPECT_EQ(std::make_shared<GlowFilter>()->clone()->className(), "GlowFilter");
    EXPECT_EQ(std::make_shared<DropShadowFilter>()->clone()->className(), "DropShadowFilter");
}
