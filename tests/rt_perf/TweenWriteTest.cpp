// Tweens write the common display properties through their setters directly;
// what lands on the object must be what a write by name gives, and other
// targets and properties still go by name.
#include <gtest/gtest.h>

#include "rt/display/Sprite.h"
#include "rt/system/Loop.h"
#include "tween/EngineReset.h"
#include "tween/ExtendedTween.h"

namespace {

TEST(TweenWrites, DisplayPropertiesLandAsAWriteByNameWould) {
    rt::Loop::instance().resetForTests();
    tween::resetEngineForTests();
    // Values the setters reshape: alpha beyond 1, a turn beyond 180 degrees,
    // a negative scale.
    const std::vector<std::pair<const char*, double>> cases = {
        {"x", 123.25}, {"y", -40.5}, {"alpha", 1.75}, {"rotation", 270}, {"scaleX", -2}, {"scaleY", 0.25}};
    for (const auto& [name, to] : cases) {
        auto tweened = rt::Sprite::make();
        auto byName = rt::Sprite::make();
        tween::ExtendedTween::to(rt::Value(tweened), 0.1, rt::Object::make({{name, to}}));
        rt::Loop::instance().advance(500);
        byName->set(name, rt::Value(to));
        EXPECT_EQ(tweened->get(name).toNumber(), byName->get(name).toNumber()) << name;
        EXPECT_EQ(tweened->matrix().a, byName->matrix().a) << name;
        EXPECT_EQ(tweened->matrix().b, byName->matrix().b) << name;
    }
    // A plain object with an "x" and a display object's other property.
    auto plain = rt::Object::make({{"x", 0}});
    auto sprite = rt::Sprite::make();
    tween::ExtendedTween::to(rt::Value(plain), 0.1, rt::Object::make({{"x", 7}}));
    tween::ExtendedTween::to(rt::Value(sprite), 0.1, rt::Object::make({{"width", 0}}));
    rt::Loop::instance().advance(500);
    EXPECT_EQ(plain->get("x").toNumber(), 7);
    EXPECT_EQ(sprite->width(), 0);
    tween::resetEngineForTests();
    rt::Loop::instance().resetForTests();
}

}  // namespace
