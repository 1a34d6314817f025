/*
 * Checks display-object properties, transforms, filters and geometry on small trees of sprites and
 * shapes. Values are written either by name through set/get or through typed setters, then read
 * back, decomposed into matrices, copied out or measured in another object's space. Transform and
 * filter reads hand out copies that change nothing until assigned back. Tests that create a Stage
 * end by resetting the shared Loop, so nothing they queued reaches later tests.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "rt/display/Display.h"
#include "rt/system/Loop.h"

using namespace rt;

namespace {

// With no lineStyle, the shape's bounds are exactly the w by h rectangle at (x, y), which the
// width and bounds expectations rely on.
ShapePtr box(double w, double h, double x = 0, double y = 0) {
    auto s = Shape::make();
    s->graphics()->beginFill(0x336699);
    s->graphics()->drawRect(x, y, w, h);
    return s;
}

}  // namespace

// Each name is written and then read back by the same name. Only rotation may differ, because it
// wraps into -180..180: 190 gives -170, -190 gives 170, 540 gives 180, and -180 stays -180.
TEST(DisplayObjectProperties, NumbersWrittenByNameReadBackExactly) {
    auto s = Sprite::make();
    s->addChild(box(37, 11));
    struct Case {
        const char* name;
        double written, expected;
    };
    const Case cases[] = {
        {"x", 12.345, 12.345},       // not snapped to twentieths
        {"y", -0.01, -0.01},
        {"scaleX", -1.5, -1.5},      // a mirror survives
        {"scaleY", 0.3, 0.3},
        {"alpha", 0.37, 0.37},       // not quantised
        {"rotation", 45.5, 45.5},
        {"rotation", 190, -170},     // normalised into -180..180
        {"rotation", -190, 170},
        {"rotation", 540, 180},
        {"rotation", -180, -180},
        {"width", 100.3, 100.3},     // sizes come back exactly as written
        {"height", 7.77, 7.77},
    };
    for (const auto& c : cases) {
        // Resetting rotation first makes every row start unrotated, so the width and height rows
        // measure an unrotated box.
        s->set("rotation", 0);
        s->set(c.name, c.written);
        EXPECT_EQ(s->get(c.name).toNumber(), c.expected) << c.name << " = " << c.written;
    }
}

// The 40-wide box at scaleX 2 is 80 wide. setWidth(10) solves scaleX as 10 / 40 = 0.25. After a
// quarter turn, width is the box height 20 times scaleY 1, and height is 40 * 0.25 = 10.
TEST(DisplayObjectProperties, WidthAndHeightComeFromBoundsAndScale) {
    auto s = Sprite::make();
    s->addChild(box(40, 20));
    s->setScaleX(2);
    EXPECT_EQ(s->width(), 80);
    s->setWidth(10);
    EXPECT_DOUBLE_EQ(s->scaleX(), 0.25);
    s->setRotation(90);
    EXPECT_NEAR(s->width(), 20, 1e-9);  // the rotated box: its height is now across
    EXPECT_NEAR(s->height(), 10, 1e-9);
    // An empty sprite has zero-sized bounds, so there is no scale to solve for: scaleX stays 1 and
    // width stays 0.
    auto empty = Sprite::make();
    empty->setWidth(50);  // nothing to scale
    EXPECT_EQ(empty->scaleX(), 1);
    EXPECT_EQ(empty->width(), 0);
}

TEST(DisplayObjectProperties, AutomaticNamesAndSealedOrDynamic) {
    auto a = Sprite::make();
    auto b = Shape::make();
    // rfind with start 0 returns 0 only when the name begins with "instance".
    ASSERT_EQ(a->name().rfind("instance", 0), 0u);
    ASSERT_EQ(b->name().rfind("instance", 0), 0u);
    EXPECT_NE(a->name(), b->name());

    // A Sprite accepts no new names and no writes to numChildren, which is read-only. A null name
    // is a type error, whereas a MovieClip below takes new properties and still answers for its
    // built-in ones.
    EXPECT_THROW(a->set("custom", 1), ReferenceError);
    EXPECT_THROW(a->set("numChildren", 3), ReferenceError);
    EXPECT_THROW(a->set("name", Value::null()), TypeError);
    auto clip = MovieClip::make();
    clip->set("custom", 5);
    EXPECT_EQ(clip->get("custom").toInt32(), 5);
    EXPECT_TRUE(clip->has("currentFrame"));
    EXPECT_TRUE(clip->has("x"));
}

// The parent looks the name up in its live child list, so removing the child makes the same name
// read as undefined.
TEST(DisplayObjectProperties, NamedChildIsAPropertyOfItsParent) {
    auto parent = Sprite::make();
    auto child = MovieClip::make();
    child->set("name", "btn_yes");
    parent->addChild(child);
    EXPECT_EQ(parent->get("btn_yes").as<MovieClip>(), child);
    EXPECT_TRUE(parent->has("btn_yes"));
    EXPECT_TRUE(parent->get("btn_no").isUndefined());
    parent->removeChild(child);
    EXPECT_TRUE(parent->get("btn_yes").isUndefined());
}

// With scaleX 2 and a 90 degree turn: a = 2·cos 90 = 0, b = 2·sin 90 = 2, c = -1·sin 90 = -1, d =
// 0. Exact zeros require quarter turns to avoid floating-point sine and cosine.
TEST(DisplayObjectTransform, MatrixAndPropertiesAgree) {
    auto s = Sprite::make();
    s->setX(10);
    s->setY(20);
    s->setScaleX(2);
    s->setRotation(90);
    const MatrixData& m = s->matrix();
    EXPECT_EQ(m.a, 0);  // quarter turns are exact
    EXPECT_EQ(m.b, 2);
    EXPECT_EQ(m.c, -1);
    EXPECT_EQ(m.d, 0);
    EXPECT_EQ(m.tx, 10);

    auto t = Sprite::make();
    // Decomposed, scaleX is the length of (a, b) = 3, rotation is atan2(b, a) = atan2(-3, 0) =
    // -90, and scaleY is the length of (c, d) = 0.5.
    t->setMatrix({0, -3, 0.5, 0, 4, 5});  // rotation -90, scales 3 and 0.5
    EXPECT_NEAR(t->rotation(), -90, 1e-12);
    EXPECT_NEAR(t->scaleX(), 3, 1e-12);
    EXPECT_NEAR(t->scaleY(), 0.5, 1e-12);
    EXPECT_EQ(t->x(), 4);

    auto mirrored = Sprite::make();
    // d = -1 could also be read as a half turn plus a mirror. The expectation requires a mirror in
    // y with rotation 0.
    mirrored->setMatrix({1, 0, 0, -1, 0, 0});
    EXPECT_EQ(mirrored->scaleY(), -1);
    EXPECT_EQ(mirrored->rotation(), 0);
}

// Color transforms and matrices read through Transform are copies that take effect only when
// assigned back. setColor(0xFF8000) sets the red offset to 255, the green offset to 128, and the
// colour multipliers to 0.
TEST(DisplayObjectTransform, TransformHandsOutCopiesAndTakesAssignments) {
    auto s = Sprite::make();
    auto ct = s->transform()->colorTransform();
    ct->setColor(0xFF8000);
    EXPECT_TRUE(s->colorTransform().isIdentity());  // a copy: nothing changed yet
    auto tr = s->get("transform").as<Transform>();
    tr->set("colorTransform", Value(ct));
    EXPECT_EQ(s->colorTransform().redOffset, 255);
    EXPECT_EQ(s->colorTransform().greenOffset, 128);
    EXPECT_EQ(s->colorTransform().redMultiplier, 0);
    // setColor leaves the alpha multiplier at 1, so alpha reads unchanged.
    EXPECT_EQ(s->alpha(), 1);  // a tint leaves transparency alone

    auto m = tr->matrix();
    m->translate(5, 6);
    EXPECT_EQ(s->x(), 0);
    tr->setMatrix(*m);
    EXPECT_EQ(s->x(), 5);
    EXPECT_EQ(s->y(), 6);
    // alpha is the colour transform's alpha multiplier
    s->setAlpha(0.5);
    EXPECT_EQ(s->transform()->colorTransform()->value.alphaMultiplier, 0.5);
}

// Assigning filters copies each one in, and reading them hands out fresh copies. A non-filter
// element throws ArgumentError, and null clears the list.
TEST(DisplayObjectTransform, FiltersAreCopiedOutAndIn) {
    auto s = Sprite::make();
    auto glow = std::make_shared<GlowFilter>();
    s->set("filters", Value(Array::make({Value(glow)})));
    glow->blurX = 30;  // the list holds its own copy
    auto list = s->get("filters").asArray();
    ASSERT_EQ(list->length(), 1u);
    auto got = list->getIndex(0).as<GlowFilter>();
    ASSERT_TRUE(got);
    // 6 is GlowFilter's default blurX, so the 30 written after assignment never reached the stored
    // copy.
    EXPECT_EQ(got->blurX, 6);
    got->set("blurX", 12);
    EXPECT_EQ(std::static_pointer_cast<GlowFilter>(s->filterList()[0])->blurX, 6);  // until assigned back
    s->set("filters", Value(list));
    EXPECT_EQ(std::static_pointer_cast<GlowFilter>(s->filterList()[0])->blurX, 12);
    EXPECT_THROW(s->set("filters", Value(Array::make({Value(5)}))), ArgumentError);
    s->set("filters", Value::null());
    EXPECT_TRUE(s->filterList().empty());
}

// outer sits at x 100 with scaleX 2, and inner at y 10 holds a rect from -5 to 5 by 0 to 5 with a
// 4-wide line. With the stroke: x = (-5 - 2)·2 + 100 = 86, width = (10 + 4)·2 = 28, y = 10 - 2 =
// 8. Without it: x = 90, width 20.
TEST(DisplayObjectGeometry, BoundsAndCoordinatesThroughNestedMatrices) {
    auto stage = Stage::create(640, 960);
    auto outer = Sprite::make();
    outer->setX(100);
    outer->setScaleX(2);
    auto inner = Sprite::make();
    inner->setY(10);
    auto shape = Shape::make();
    shape->graphics()->lineStyle(4);
    shape->graphics()->beginFill(0);
    shape->graphics()->drawRect(-5, 0, 10, 5);
    inner->addChild(shape);
    outer->addChild(inner);
    stage->addChild(outer);

    RectData inStage = outer->boundsIn(stage.get());
    EXPECT_EQ(inStage.x, 86);  // (-5 - half the line) * 2 + 100
    EXPECT_EQ(inStage.width, 28);
    EXPECT_EQ(inStage.y, 8);
    RectData rect = outer->boundsIn(stage.get(), false);
    EXPECT_EQ(rect.x, 90);
    EXPECT_EQ(rect.width, 20);
    RectData own = inner->boundsIn(inner.get(), false);
    EXPECT_EQ(own.y, 0);
    EXPECT_EQ(own.height, 5);

    // (1, 1) in inner is (1, 11) in outer and (1·2 + 100, 11) = (102, 11) on stage, and
    // globalToLocal must invert this exactly.
    PointData g = inner->localToGlobal({1, 1});
    EXPECT_EQ(g.x, 102);
    EXPECT_EQ(g.y, 11);
    PointData back = inner->globalToLocal(g);
    EXPECT_EQ(back.x, 1);
    EXPECT_EQ(back.y, 1);
    // Stage point (95, 12) is (-2.5, 2) in the shape, inside the rect. At y 30 the local y is 20,
    // below it.
    EXPECT_TRUE(shape->hitTestPoint(95, 12, true));
    EXPECT_FALSE(shape->hitTestPoint(95, 30, true));
    rt::Loop::instance().resetForTests();
}

// stage and root stay null until the chain reaches a stage. root is the stage's direct child on
// that chain, and the stage is its own root. Pointer x 80 reads as 80 - 50 = 30 in the child.
TEST(DisplayObjectGeometry, RootStageAndMouseFollowTheTree) {
    auto stage = Stage::create(640, 960);
    auto top = Sprite::make();
    auto child = Sprite::make();
    top->addChild(child);
    EXPECT_EQ(child->stage(), nullptr);
    EXPECT_EQ(child->root(), nullptr);
    stage->addChild(top);
    EXPECT_EQ(child->stage(), stage);
    EXPECT_EQ(child->root(), top);
    EXPECT_EQ(stage->root(), stage);
    child->setX(50);
    stage->pointerMove(80, 30);
    // Pointer positions are applied only here, so mouseX reads the moved position only after this
    // call.
    stage->processInput();
    EXPECT_EQ(child->mouseX(), 30);
    EXPECT_EQ(child->get("mouseY").toNumber(), 30);
    EXPECT_EQ(stage->get("mouseX").toNumber(), 80);
    rt::Loop::instance().resetForTests();
}
