/*
 * Checks that a shape inside a sprite on the stage reports that stage, and that the sprite's width
 * and height come from the shape's rectangle.
 */
#include <gtest/gtest.h>

#include "rt/display/Shape.h"
#include "rt/display/Sprite.h"
#include "rt/display/Stage.h"

TEST(DisplaySmoke, ChildOnStageHasStageAndBounds) {
    auto stage = rt::Stage::create(640, 960);
    auto s = rt::Sprite::make();
    auto sh = rt::Shape::make();
    sh->graphics()->beginFill(0xFF0000);
    sh->graphics()->drawRect(0, 0, 10, 20);
    s->addChild(sh);
    stage->addChild(s);
    EXPECT_EQ(sh->stage(), stage);
    EXPECT_EQ(s->width(), 10);
    EXPECT_EQ(s->height(), 20);
    rt::Stage::reset();
}
