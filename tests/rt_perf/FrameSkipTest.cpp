// The renderer keeps the last picture when nothing on the stage changed, and
// draws again, correctly, as soon as anything that shows has changed.
#include <gtest/gtest.h>

#include <functional>

#include "rt/display/Bitmap.h"
#include "rt/display/BitmapData.h"
#include "rt/display/Graphics.h"
#include "rt/display/Shape.h"
#include "rt/display/Sprite.h"
#include "rt/display/Stage.h"
#include "rt/display/TextField.h"
#include "rt/render/NativeViewLayer.h"
#include "rt/render/Renderer.h"
#include "rt_perf/FramePixels.h"
#include "support/FreshRuntime.h"

namespace {

constexpr int kW = 40, kH = 30;

uint32_t pixel(const rt::Renderer& r, int x, int y) {
    const rt::PixelsRef f = r.frame();
    return f.data[size_t(y) * (f.strideBytes / 4) + x] | 0;
}

struct Scene : marbek::testing::FreshRuntime {
    std::shared_ptr<rt::Stage> stage = rt::Stage::create(kW, kH);
    std::shared_ptr<rt::Sprite> layer = rt::Sprite::make();
    std::shared_ptr<rt::BitmapData> pic = rt::BitmapData::make(4, 4, true, 0xFFFF0000);
    std::shared_ptr<rt::Bitmap> bitmap = rt::Bitmap::make(pic);
    std::shared_ptr<rt::Shape> box = rt::Shape::make();
    std::shared_ptr<rt::TextField> text = rt::TextField::make();

    Scene() {
        stage->setColor(0xFFFFFF);
        stage->addChild(layer);
        layer->addChild(bitmap);
        bitmap->setX(2);
        bitmap->setY(2);
        box->graphics()->beginFill(0x0000FF, 1);
        box->graphics()->drawRect(0, 0, 5, 5);
        box->setX(20);
        box->setY(2);
        layer->addChild(box);
        text->setBoxSize(30, 12);
        text->setX(2);
        text->setY(14);
        layer->addChild(text);
    }
};

using marbek::testing::copyOf;

TEST(FrameSkip, AnUnchangedFrameDrawsNothingAndKeepsThePicture) {
    Scene s;
    rt::Renderer r;
    r.renderStage(*s.stage, kW, kH);
    EXPECT_FALSE(r.stats().skipped);
    EXPECT_GT(r.stats().objects, 0u);
    const auto before = copyOf(r);
    // Scribble over the kept frame: a skipped frame must not touch it, so the
    // scribble stays (this is what "draws nothing" means in pixels).
    const_cast<uint32_t*>(r.frame().data)[0] = 0xFF123456u;
    r.renderStage(*s.stage, kW, kH);
    EXPECT_TRUE(r.stats().skipped);
    EXPECT_EQ(r.stats().objects, 0u);
    EXPECT_EQ(pixel(r, 0, 0), 0xFF123456u);
    const_cast<uint32_t*>(r.frame().data)[0] = before[0];
    EXPECT_EQ(copyOf(r), before);
    // invalidate() (someone drew over the frame) makes the next one draw in full.
    r.invalidate();
    r.renderStage(*s.stage, kW, kH);
    EXPECT_FALSE(r.stats().skipped);
    EXPECT_EQ(copyOf(r), before);
}

TEST(FrameSkip, EveryKindOfChangeIsDrawnAgainAndSeenInThePixels) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        int x, y;  // a pixel that must differ afterwards
    };
    const std::vector<Case> cases = {
        {"moved", [](Scene& s) { s.bitmap->setX(8); }, 9, 3},
        {"made translucent", [](Scene& s) { s.bitmap->setAlpha(0.5); }, 3, 3},
        {"hidden", [](Scene& s) { s.box->setVisible(false); }, 21, 3},
        {"parent moved", [](Scene& s) { s.layer->setY(10); }, 3, 12},
        {"pixel written", [](Scene& s) { s.pic->setPixel32(1, 1, 0xFF00FF00); }, 3, 3},
        {"pixels drawn into", [](Scene& s) {
             auto dot = rt::Shape::make();
             dot->graphics()->beginFill(0x00FF00, 1);
             dot->graphics()->drawRect(0, 0, 4, 4);
             s.pic->draw(dot);
         }, 3, 3},
        {"bitmap data replaced", [](Scene& s) { s.bitmap->setBitmapData(rt::BitmapData::make(4, 4, true, 0xFF00FF00)); }, 3, 3},
        {"graphics redrawn", [](Scene& s) {
             s.box->graphics()->clear();
             s.box->graphics()->beginFill(0x00FF00, 1);
             s.box->graphics()->drawRect(0, 0, 5, 5);
         }, 21, 3},
        {"text set", [](Scene& s) { s.text->setText("WWWW"); }, -1, -1},
        {"child removed", [](Scene& s) { s.layer->removeChild(s.box); }, 21, 3},
        {"child added", [](Scene& s) {
             auto b = rt::Bitmap::make(rt::BitmapData::make(3, 3, true, 0xFF00FF00));
             b->setX(30);
             b->setY(20);
             s.stage->addChild(b);
         }, 31, 21},
        {"colour transformed", [](Scene& s) { s.box->setColorTransform({0, 0, 0, 1, 255, 0, 0, 0}); }, 21, 3},
        {"blend mode", [](Scene& s) { s.box->setBlendMode("erase"); }, 21, 3},
        {"stage colour", [](Scene& s) { s.stage->setColor(0x000000); }, 35, 28},
    };
    for (const auto& c : cases) {
        Scene s;
        rt::Renderer r;
        r.renderStage(*s.stage, kW, kH);
        r.renderStage(*s.stage, kW, kH);
        ASSERT_TRUE(r.stats().skipped) << c.what;
        const auto before = copyOf(r);
        c.change(s);
        r.renderStage(*s.stage, kW, kH);
        EXPECT_FALSE(r.stats().skipped) << c.what;
        const auto after = copyOf(r);
        if (c.x >= 0) EXPECT_NE(after[size_t(c.y) * kW + c.x], before[size_t(c.y) * kW + c.x]) << c.what;
        else EXPECT_NE(after, before) << c.what;
        // What was drawn is what a renderer that never skips draws.
        rt::Renderer full;
        full.renderStage(*s.stage, kW, kH);
        EXPECT_EQ(after, copyOf(full)) << c.what;
        // ...and the frame after it, unchanged again, is skipped.
        r.renderStage(*s.stage, kW, kH);
        EXPECT_TRUE(r.stats().skipped) << c.what;
    }
}

TEST(FrameSkip, NativeViewsOverTheFrameAreNeverKeptOrDrawnTwice) {
    Scene s;
    rt::Renderer r;
    auto frame = [&] {
        r.renderStage(*s.stage, kW, kH);
        rt::NativeViewLayer::instance().drawOnto(r.frameSurface(), kW, kH);
    };
    frame();
    frame();
    const auto plain = copyOf(r);
    // A half-transparent view: drawn twice over a kept frame it would darken.
    auto view = rt::makeNativeView({[](cairo_t* cr, int, int) {
                                        cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
                                        cairo_paint(cr);
                                    },
                                    nullptr, nullptr, false});
    rt::NativeViewLayer::instance().add(view);
    frame();
    EXPECT_FALSE(r.stats().skipped);
    const auto covered = copyOf(r);
    EXPECT_NE(covered, plain);
    frame();
    EXPECT_EQ(copyOf(r), covered) << "the view was drawn over itself";
    rt::NativeViewLayer::instance().remove(view);
    frame();
    EXPECT_FALSE(r.stats().skipped);
    EXPECT_EQ(copyOf(r), plain) << "the view was left behind";
    frame();
    EXPECT_TRUE(r.stats().skipped);
    rt::NativeViewLayer::instance().clear();
}

// The renderer keeps what it drew alive until it has drawn the next frames,
// and no longer: what left the stage is let go of two frames later at most,
// whether it was drawn among others or last, and though the second frame is
// skipped.
TEST(FrameSkip, WhatLeftTheStageIsLetGoOfWithinTwoFrames) {
    for (const bool last : {false, true}) {
        SCOPED_TRACE(last ? "drawn last" : "drawn among others");
        Scene s;
        rt::Renderer r;
        auto pic = rt::BitmapData::make(3, 3, true, 0xFF00FF00);
        auto gone = rt::Bitmap::make(pic);
        gone->setX(10);
        gone->setY(10);
        if (last) s.layer->addChild(gone);
        else s.layer->addChildAt(gone, 0);
        const std::weak_ptr<rt::Bitmap> goneRef = gone;
        const std::weak_ptr<rt::BitmapData> picRef = pic;
        r.renderStage(*s.stage, kW, kH);
        r.renderStage(*s.stage, kW, kH);
        s.layer->removeChild(gone);
        gone.reset();
        pic.reset();
        r.renderStage(*s.stage, kW, kH);
        EXPECT_FALSE(r.stats().skipped) << "the bitmap went";
        r.renderStage(*s.stage, kW, kH);
        EXPECT_TRUE(r.stats().skipped);
        EXPECT_TRUE(goneRef.expired());
        EXPECT_TRUE(picRef.expired());
        EXPECT_EQ(pixel(r, 11, 11), 0xFFFFFFFFu) << "the stage's colour where it was";
    }
}

// A library picture's pixels are asked of its source, under the picture
// cache's lock, once per frame for every picture on show: the frame that
// finds nothing changed asks once, not once for its key and again for
// whether it is opaque. New pixels from the source (the picture let go of
// and decoded again) still draw the frame again.
TEST(FrameSkip, AnUnchangedFrameAsksALibraryPictureForItsPixelsOnce) {
    struct Source : rt::BitmapData::PixelSource {
        rt::BitmapData::SharedPixels px;
        int reads = 0;
        rt::BitmapData::SharedPixels pixels() override {
            ++reads;
            return px;
        }
    };
    Scene s;
    auto source = std::make_shared<Source>();
    source->px = std::make_shared<rt::BitmapData::PixelBuffer>(size_t(6 * 6), 0xFF00FF00u);
    auto shown = rt::Bitmap::make(rt::BitmapData::showing(6, 6, true, source));
    shown->setX(30);
    shown->setY(20);
    s.layer->addChild(shown);
    rt::Renderer r;
    r.renderStage(*s.stage, kW, kH);
    r.renderStage(*s.stage, kW, kH);
    ASSERT_TRUE(r.stats().skipped);
    source->reads = 0;
    r.renderStage(*s.stage, kW, kH);
    EXPECT_TRUE(r.stats().skipped);
    EXPECT_EQ(source->reads, 1);

    source->px = std::make_shared<rt::BitmapData::PixelBuffer>(size_t(6 * 6), 0xFF0000FFu);
    r.renderStage(*s.stage, kW, kH);
    EXPECT_FALSE(r.stats().skipped) << "the source's pixels changed";
    EXPECT_EQ(pixel(r, 32, 22), 0xFF0000FFu);
}

}  // namespace
