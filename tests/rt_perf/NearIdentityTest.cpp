// A colour transform that changes no 8-bit channel value draws exactly as no
// transform: the same pixels, and no layer of its own. A fade summed from
// twenty steps of 0.05 lands a hair above 1; such a container must draw as an
// opaque one does, while one really translucent still goes through a layer.
#include <gtest/gtest.h>

#include "rt/display/Bitmap.h"
#include "rt/display/BitmapData.h"
#include "rt/display/Graphics.h"
#include "rt/display/Shape.h"
#include "rt/display/Sprite.h"
#include "rt/display/Stage.h"
#include "rt/render/DrawRules.h"
#include "rt/render/Renderer.h"
#include "rt/system/Loop.h"
#include "rt_perf/FramePixels.h"

namespace {

constexpr int kNearW = 32, kNearH = 24;

double summedFade() {
    double a = 0;
    for (int i = 0; i < 20; ++i) a += 0.05;
    return a;
}

struct Frame {
    std::vector<uint32_t> pixels;
    uint64_t layers = 0;
};

// A translucent picture and a shape inside one container, under `ct`.
Frame draw(const rt::ColorTransformData& ct) {
    rt::Loop::instance().resetForTests();
    auto stage = rt::Stage::create(kNearW, kNearH);
    stage->setColor(0x336699);
    auto group = rt::Sprite::make();
    auto pic = rt::Bitmap::make(rt::BitmapData::make(10, 10, true, 0x80FF8040));
    pic->setX(3);
    pic->setY(4);
    auto box = rt::Shape::make();
    box->graphics()->beginFill(0x20C040, 0.75);
    box->graphics()->drawCircle(20, 12, 7);
    group->addChild(pic);
    group->addChild(box);
    group->setColorTransform(ct);
    stage->addChild(group);
    rt::Renderer r;
    r.renderStage(*stage, kNearW, kNearH);
    Frame f{marbek::testing::copyOf(r), r.stats().layers};
    rt::Loop::instance().resetForTests();
    return f;
}

TEST(NearIdentity, TransformsThatRoundAwayDrawAsNoneAndRealOnesDoNot) {
    const Frame plain = draw({});
    struct Case {
        const char* what;
        rt::ColorTransformData ct;
        bool identity;
    };
    rt::ColorTransformData fade;
    fade.alphaMultiplier = summedFade();
    rt::ColorTransformData almost;
    almost.alphaMultiplier = 0.9995;
    almost.redMultiplier = 1.0008;
    almost.blueOffset = 0.3;
    rt::ColorTransformData half;
    half.alphaMultiplier = 0.5;
    rt::ColorTransformData tinted;
    tinted.redOffset = 1;
    const Case cases[] = {
        {"twenty steps of 0.05", fade, true},
        {"within half a step in every channel", almost, true},
        {"half transparent", half, false},
        {"red raised by one", tinted, false},
    };
    ASSERT_NE(fade.alphaMultiplier, 1.0) << "the sum of the steps is expected to miss 1";
    for (const auto& c : cases) {
        EXPECT_EQ(rt::nearIdentity(c.ct), c.identity) << c.what;
        const Frame f = draw(c.ct);
        if (c.identity) {
            EXPECT_EQ(f.pixels, plain.pixels) << c.what;
            EXPECT_EQ(f.layers, plain.layers) << c.what << ": drawn through a layer";
        } else {
            EXPECT_NE(f.pixels, plain.pixels) << c.what;
        }
    }
}

}  // namespace
