#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rt/core/Trace.h"
#include "rt/display/Display.h"
#include "rt/system/Loop.h"

using namespace rt;

namespace {

// A five-frame timeline labelled "intro" (1), "loop" (3) and "end" (5).
// Key 1 ("bg") is on every frame and moves right on frame 2; key 2 ("star")
// is on frames 2 and 3 only.
struct Fixture {
    int built = 0;
    std::shared_ptr<Timeline> timeline = std::make_shared<Timeline>();

    Fixture() {
        auto make = [this] {
            ++built;
            return std::static_pointer_cast<DisplayObject>(Sprite::make());
        };
        for (int f = 1; f <= 5; ++f) {
            auto& frame = timeline->addFrame();
            frame.place(1, make).named("bg").at({1, 0, 0, 1, f >= 2 ? 10.0 : 0.0, 0});
            if (f == 2 || f == 3) frame.place(2, make).named("star").withAlpha(0.5);
        }
        timeline->addLabel("intro", 1);
        timeline->addLabel("loop", 3);
        timeline->addLabel("end", 5);
    }
};

}  // namespace

TEST(MovieClip, FramesByNumberAreClampedAndLabelsResolve) {
    Fixture fx;
    auto mc = MovieClip::make(fx.timeline);
    EXPECT_EQ(mc->totalFrames(), 5);
    struct Case {
        Value frame;
        int expected;
    };
    const Case cases[] = {{3, 3}, {0, 1}, {-4, 1}, {99, 5}, {2.7, 2}, {"loop", 3}, {"end", 5}, {"4", 4}, {5, 5}};
    for (const auto& c : cases) {
        mc->gotoAndStop(c.frame);
        EXPECT_EQ(mc->currentFrame(), c.expected) << c.frame.toString();
        EXPECT_FALSE(mc->isPlaying());
    }
    EXPECT_THROW(mc->gotoAndStop("nowhere"), ArgumentError);
    EXPECT_THROW(mc->gotoAndPlay(""), ArgumentError);
    EXPECT_EQ(mc->currentFrame(), 5);

    mc->gotoAndStop(4);
    EXPECT_EQ(mc->currentLabel().toString(), "loop");  // nearest label before
    EXPECT_TRUE(mc->currentFrameLabel().isNull());
    mc->gotoAndStop(3);
    EXPECT_EQ(mc->currentFrameLabel().toString(), "loop");
    auto labels = mc->currentLabels();
    ASSERT_EQ(labels->length(), 3u);
    EXPECT_EQ(labels->getIndex(2).get("name").toString(), "end");
    EXPECT_EQ(labels->getIndex(2).get("frame").toInt32(), 5);
    EXPECT_THROW(mc->set("currentFrame", 2), ReferenceError);

    mc->nextFrame();
    EXPECT_EQ(mc->currentFrame(), 4);
    mc->gotoAndStop(5);
    mc->nextFrame();  // stays on the last frame
    EXPECT_EQ(mc->currentFrame(), 5);
    mc->gotoAndStop(1);
    mc->prevFrame();
    EXPECT_EQ(mc->currentFrame(), 1);
}

TEST(MovieClip, ChildrenKeepTheirIdentityWhileTheyStay) {
    Fixture fx;
    auto mc = MovieClip::make(fx.timeline);
    auto bg = mc->child<Sprite>("bg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(mc->get("bg").as<Sprite>(), bg);  // a named child by name
    EXPECT_TRUE(mc->get("star").isUndefined());
    EXPECT_EQ(fx.built, 1);

    mc->gotoAndStop(2);
    EXPECT_EQ(mc->child<Sprite>("bg"), bg);
    EXPECT_EQ(bg->x(), 10);
    auto star = mc->child<Sprite>("star");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->alpha(), 0.5);
    EXPECT_EQ(mc->getChildIndex(star), 1);  // placed above bg
    EXPECT_EQ(fx.built, 2);

    // Script moves a timeline child; a frame that places it the same way leaves it alone.
    bg->setX(77);
    mc->gotoAndStop(3);
    EXPECT_EQ(bg->x(), 77);
    EXPECT_EQ(mc->child<Sprite>("star"), star);

    mc->gotoAndStop(4);  // star leaves
    EXPECT_EQ(mc->child<Sprite>("star"), nullptr);
    EXPECT_EQ(star->parent(), nullptr);
    mc->gotoAndStop(2);  // and comes back as a new object
    EXPECT_NE(mc->child<Sprite>("star"), star);
    EXPECT_EQ(fx.built, 3);

    // Children added by code stay through frame changes; new timeline children go below them.
    auto mine = Sprite::make();
    mc->gotoAndStop(1);
    mc->addChild(mine);
    mc->gotoAndStop(2);
    EXPECT_EQ(mc->getChildIndex(mine), 2);
    EXPECT_EQ(mc->getChildIndex(mc->getChildByName("star")), 1);
}

TEST(MovieClip, FrameScriptsRunWhenTheirFrameIsEntered) {
    Fixture fx;
    auto stage = Stage::create(100, 100);
    auto mc = MovieClip::make(fx.timeline);
    std::vector<int> ran;
    for (int i = 0; i < 5; ++i) mc->addFrameScript(i, fn([&ran, i] { ran.push_back(i + 1); }));
    mc->addFrameScript(4, fn([&] {
        ran.push_back(5);
        mc->stop();  // a clip that stops itself on its last frame
    }));
    mc->gotoAndStop(3);
    mc->gotoAndStop(3);  // already there: nothing runs again
    EXPECT_EQ(ran, (std::vector<int>{3}));
    mc->gotoAndPlay(4);
    stage->addChild(mc);
    stage->advanceTimelines();  // the frame just chosen shows once
    EXPECT_EQ(mc->currentFrame(), 4);
    stage->advanceTimelines();
    stage->advanceTimelines();
    EXPECT_EQ(mc->currentFrame(), 5);
    EXPECT_FALSE(mc->isPlaying());
    EXPECT_EQ(ran, (std::vector<int>{3, 4, 5}));

    // A throwing script is logged and the clip goes on.
    std::vector<std::string> errors;
    auto old = setTraceSink([&](const std::string& l) { errors.push_back(l); });
    mc->addFrameScript(0, fn([]() -> void { throw Error("broken"); }));
    mc->gotoAndStop(1);
    setTraceSink(old);
    EXPECT_EQ(mc->currentFrame(), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken"), std::string::npos);
    rt::Loop::instance().resetForTests();
}

TEST(MovieClip, PlayingClipsAdvanceOneFramePerFrameAndLoop) {
    Fixture fx;
    auto stage = Stage::create(100, 100);
    auto a = MovieClip::make(fx.timeline);
    auto b = MovieClip::make(fx.timeline);
    auto offList = MovieClip::make(fx.timeline);
    stage->addChild(a);
    a->addChild(b);  // nested clips play too
    EXPECT_TRUE(a->isPlaying());
    std::vector<int> seen;
    stage->advanceTimelines();  // just joined the stage: frame 1 shows once
    seen.push_back(a->currentFrame());
    for (int i = 0; i < 6; ++i) {
        stage->advanceTimelines();
        seen.push_back(a->currentFrame());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 1, 2}));
    EXPECT_EQ(b->currentFrame(), 2);
    EXPECT_EQ(offList->currentFrame(), 1);  // off the display list: not moved

    a->stop();
    stage->advanceTimelines();
    EXPECT_EQ(a->currentFrame(), 2);
    a->play();
    stage->advanceTimelines();
    EXPECT_EQ(a->currentFrame(), 3);

    // One-frame clips and clips without a timeline stay put.
    auto still = MovieClip::make();
    stage->addChild(still);
    still->play();
    stage->advanceTimelines();
    stage->advanceTimelines();
    EXPECT_EQ(still->currentFrame(), 1);
    EXPECT_EQ(still->totalFrames(), 1);
    rt::Loop::instance().resetForTests();
}

TEST(MovieClip, AClipRemovedByAnEarlierClipsFrameIsNotAdvanced) {
    Fixture fx;
    auto stage = Stage::create(100, 100);
    auto first = MovieClip::make(fx.timeline);
    auto second = MovieClip::make(fx.timeline);
    stage->addChild(first);
    stage->addChild(second);
    stage->advanceTimelines();  // both just joined
    first->addFrameScript(1, fn([&] { stage->removeChild(second); }));
    stage->advanceTimelines();  // first enters frame 2 and removes second before its turn
    EXPECT_EQ(first->currentFrame(), 2);
    EXPECT_EQ(second->currentFrame(), 1);
    stage->advanceTimelines();
    EXPECT_EQ(second->currentFrame(), 1);
    rt::Loop::instance().resetForTests();
}

// A clip showing one picture per frame (keys 1 and 2 alternate): a bitmap
// that left comes back as the same object only while nothing could tell it
// from a new one.
TEST(MovieClip, APictureThatComesBackIsReusedOnlyWhenUntouched) {
    struct Case {
        std::string what;
        bool sprite;  // the key's child is a sprite, not a bitmap
        std::function<void(const DisplayObjectPtr&, std::vector<std::shared_ptr<void>>&)> touch;
        bool reused;
    };
    const Case cases[] = {
        {"left alone", false, [](const DisplayObjectPtr&, auto&) {}, true},
        {"held by code", false, [](const DisplayObjectPtr& o, auto& held) { held.push_back(o); }, false},
        {"pixels held by code", false,
         [](const DisplayObjectPtr& o, auto& held) { held.push_back(std::static_pointer_cast<Bitmap>(o)->bitmapData()); },
         false},
        {"pixels written", false,
         [](const DisplayObjectPtr& o, auto&) { std::static_pointer_cast<Bitmap>(o)->bitmapData()->setPixel32(0, 0, 0xFF00FF00u); },
         false},
        {"a sprite", true, [](const DisplayObjectPtr&, auto&) {}, false},
        // Changed by code that let go of it: a new one would not show the change.
        {"tinted", false,
         [](const DisplayObjectPtr& o, auto&) {
             ColorTransformData tint;
             tint.setColor(0xFF0000);
             o->setColorTransform(tint);
         },
         false},
        {"blended", false, [](const DisplayObjectPtr& o, auto&) { o->setBlendMode("add"); }, false},
        {"listened to", false,
         [](const DisplayObjectPtr& o, auto&) { o->addEventListener("click", fn([] {})); }, false},
        {"faded by code (the frame sets alpha again)", false, [](const DisplayObjectPtr& o, auto&) { o->setAlpha(0.5); },
         true},
    };
    struct Source : BitmapData::PixelSource {
        BitmapData::SharedPixels px;
        BitmapData::SharedPixels pixels() override { return px; }
    };
    auto source = std::make_shared<Source>();
    source->px = std::make_shared<BitmapData::PixelBuffer>(4, 0xFF336699u);
    for (const auto& c : cases) {
        int built = 0;
        auto make = [&] {
            ++built;
            if (c.sprite) return std::static_pointer_cast<DisplayObject>(Sprite::make());
            return std::static_pointer_cast<DisplayObject>(
                std::make_shared<Bitmap>(BitmapData::showing(2, 2, true, source), "auto", false));
        };
        auto tl = std::make_shared<Timeline>();
        tl->addFrame().place(1, make).at({1, 0, 0, 1, 5, 0});
        tl->addFrame().place(2, make);
        auto mc = MovieClip::make(tl);
        std::vector<std::shared_ptr<void>> held;
        std::weak_ptr<DisplayObject> first = mc->getChildAt(0);  // weak: holding it would count as code holding it
        c.touch(first.lock(), held);
        mc->gotoAndStop(2);
        mc->gotoAndStop(1);
        ASSERT_EQ(mc->numChildren(), 1) << c.what;
        DisplayObjectPtr again = mc->getChildAt(0);
        EXPECT_EQ(again == first.lock(), c.reused) << c.what;
        EXPECT_EQ(built, c.reused ? 2 : 3) << c.what;
        EXPECT_EQ(again->x(), 5) << c.what;  // placed as the frame says
        EXPECT_EQ(again->parentRaw(), mc.get()) << c.what;
        if (!c.sprite) {
            auto bitmap = std::static_pointer_cast<Bitmap>(again);
            EXPECT_EQ(bitmap->bitmapData()->getPixel32(0, 0), 0xFF336699u) << c.what;  // the picture, unwritten
        }
    }
}
