// The classification of display objects answers as dynamic_cast
// would, for the runtime's classes and for classes derived from them, each
// asked many times.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rt/display/Bitmap.h"
#include "rt/display/BitmapData.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Shape.h"
#include "rt/display/SimpleButton.h"
#include "rt/display/Sprite.h"
#include "rt/display/Stage.h"
#include "rt/display/TextField.h"
#include "rt/display/DisplayKind.h"

namespace {

// A game's own classes, as a screen's view or a button's art derive them.
struct KindTestView : rt::Sprite {};
// Deriving from MovieClip, this class is expected to answer as MovieClip, as Sprite and as a
// container, as the "game clip" row requires.
struct KindTestClip : rt::MovieClip {};
struct KindTestText : rt::TextField {};

// Each row lists, for one object, which of the seven displayAs queries must give non-null. The
// rows include classes derived outside the runtime, so every answer must follow inheritance and
// not only the exact class.
TEST(DisplayKind, EveryClassIsAnsweredAsByItsBases) {
    // The Bitmap row needs pixel data to show; the 2x2 size takes no part in any check.
    auto bitmapData = rt::BitmapData::make(2, 2, true, 0);
    const struct {
        std::string what;
        std::shared_ptr<rt::DisplayObject> object;
        bool bitmap, shape, text, button, container, sprite, movieClip;
    } cases[] = {
        {"Bitmap", rt::Bitmap::make(bitmapData), true, false, false, false, false, false, false},
        {"Shape", rt::Shape::make(), false, true, false, false, false, false, false},
        {"TextField", rt::TextField::make(), false, false, true, false, false, false, false},
        {"game text", std::make_shared<KindTestText>(), false, false, true, false, false, false, false},
        {"SimpleButton", rt::SimpleButton::make(), false, false, false, true, false, false, false},
        {"Sprite", rt::Sprite::make(), false, false, false, false, true, true, false},
        {"game view", std::make_shared<KindTestView>(), false, false, false, false, true, true, false},
        {"MovieClip", rt::MovieClip::make(), false, false, false, false, true, true, true},
        {"game clip", std::make_shared<KindTestClip>(), false, false, false, false, true, true, true},
        {"Stage", rt::Stage::create(4, 4), false, false, false, false, true, false, false},
    };
    // Both rounds compare against the same expected rows, so an answer remembered from the first
    // round is checked again rather than trusted.
    for (int round = 0; round < 2; ++round)  // the second round answers from what the first learnt
        for (const auto& c : cases) {
            const rt::DisplayObject& o = *c.object;
            EXPECT_EQ(rt::displayAs<rt::Bitmap>(o) != nullptr, c.bitmap) << c.what;
            EXPECT_EQ(rt::displayAs<rt::Shape>(o) != nullptr, c.shape) << c.what;
            EXPECT_EQ(rt::displayAs<rt::TextField>(o) != nullptr, c.text) << c.what;
            EXPECT_EQ(rt::displayAs<rt::SimpleButton>(o) != nullptr, c.button) << c.what;
            EXPECT_EQ(rt::displayAs<rt::DisplayObjectContainer>(o) != nullptr, c.container) << c.what;
            EXPECT_EQ(rt::displayAs<rt::Sprite>(o) != nullptr, c.sprite) << c.what;
            EXPECT_EQ(rt::displayAs<rt::MovieClip>(o) != nullptr, c.movieClip) << c.what;
            // For containers the returned pointer must equal dynamic_cast's own result, not just
            // be non-null. This catches an answer that points at the wrong address for the base.
            if (c.container) EXPECT_EQ(rt::displayAs<rt::DisplayObjectContainer>(o), dynamic_cast<const rt::DisplayObjectContainer*>(&o)) << c.what;
        }
}

}  // namespace
