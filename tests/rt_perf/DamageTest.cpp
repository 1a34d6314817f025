// The renderer draws a changed frame only where it changed (the old and new
// boxes of what changed), skips the stage colour where an opaque picture
// covers it, and draws a container masked by an opaque rectangle straight
// through a clip; every such frame is the one a full drawing gives.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "rt/core/Value.h"
#include "rt/display/Bitmap.h"
#include "rt/display/BitmapData.h"
#include "rt/display/BlurFilter.h"
#include "rt/display/Graphics.h"
#include "rt/display/Shape.h"
#include "rt/display/Sprite.h"
#include "rt/display/Stage.h"
#include "rt/display/TextField.h"
#include "rt/render/Renderer.h"
#include "rt/system/Loop.h"
#include "rt_perf/FramePixels.h"

namespace {

using marbek::testing::copyOf;

uint32_t* framePixel(rt::Renderer& r, int x, int y) {
    const rt::PixelsRef f = r.frame();
    return const_cast<uint32_t*>(f.data) + size_t(y) * (f.strideBytes / 4) + x;
}

std::shared_ptr<rt::Shape> box(uint32_t colour, double w, double h, double alpha = 1) {
    auto s = rt::Shape::make();
    s->graphics()->beginFill(colour, alpha);
    s->graphics()->drawRect(0, 0, w, h);
    return s;
}

// A picture with a gradient, so that a misplaced copy shows.
std::shared_ptr<rt::BitmapData> picture(int w, int h, uint32_t alpha) {
    auto bd = rt::BitmapData::make(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bd->setPixel32(x, y, alpha << 24 | uint32_t(x * 7 % 256) << 16 | uint32_t(y * 5 % 256) << 8 | 0x40);
    return bd;
}

struct Fixture : ::testing::Test {
    void SetUp() override { rt::Loop::instance().resetForTests(); }
    void TearDown() override { rt::Loop::instance().resetForTests(); }
};

using Damage = Fixture;

TEST_F(Damage, AMovedObjectIsDrawnOnlyWhereItWasAndWhereItIs) {
    constexpr int W = 200, H = 150;
    auto stage = rt::Stage::create(W, H);
    stage->setColor(0xDDDDDD);
    auto back = rt::Bitmap::make(picture(W, H, 0x80));  // translucent: the stage colour shows through
    stage->addChild(back);
    auto far = box(0x00AA00, 30, 30);
    far->setX(150);
    far->setY(100);
    stage->addChild(far);
    auto dot = box(0xCC0000, 10, 10);
    dot->setX(20);
    dot->setY(20);
    stage->addChild(dot);

    rt::Renderer r;
    r.renderStage(*stage, W, H);
    EXPECT_EQ(r.stats().drawnPixels, uint64_t(W * H)) << "the first frame is drawn whole";
    // Marks on the kept frame: one far from the change, one inside its box.
    *framePixel(r, 160, 110) = 0xFF123456u;
    *framePixel(r, 5, 5) = 0xFF123456u;
    *framePixel(r, 22, 22) = 0xFF123456u;
    dot->setX(25);
    r.renderStage(*stage, W, H);
    EXPECT_FALSE(r.stats().skipped);
    EXPECT_TRUE(r.stats().cleared);
    // The old and new places with room for anti-aliasing: 15 x 10 and a margin, far from all of it.
    EXPECT_LE(r.stats().drawnPixels, uint64_t(19 * 14 + 64));
    EXPECT_GE(r.stats().drawnPixels, uint64_t(15 * 10));
    EXPECT_EQ(*framePixel(r, 160, 110), 0xFF123456u) << "drawn where nothing changed";
    EXPECT_EQ(*framePixel(r, 5, 5), 0xFF123456u) << "drawn where nothing changed";
    EXPECT_NE(*framePixel(r, 22, 22), 0xFF123456u) << "the old place was not drawn again";

    rt::Renderer full;
    full.renderStage(*stage, W, H);
    auto mended = copyOf(r), whole = copyOf(full);
    mended[size_t(110) * W + 160] = whole[size_t(110) * W + 160];
    mended[size_t(5) * W + 5] = whole[size_t(5) * W + 5];
    EXPECT_EQ(mended, whole);
}

TEST_F(Damage, ObjectsThatChangeTheirOrderAreDrawnAgainWhereTheyOverlap) {
    constexpr int W = 60, H = 40;
    auto stage = rt::Stage::create(W, H);
    auto holder = rt::Sprite::make();
    stage->addChild(holder);
    auto red = box(0xFF0000, 20, 20), blue = box(0x0000FF, 20, 20);
    blue->setX(10);
    holder->addChild(red);
    holder->addChild(blue);
    holder->addChild(box(0x00FF00, 4, 4));
    rt::Renderer r;
    r.renderStage(*stage, W, H);
    EXPECT_EQ(*framePixel(r, 15, 5), 0xFF0000FFu);
    holder->setChildIndex(red, 2);  // nothing moved, but red now lies above blue
    r.renderStage(*stage, W, H);
    EXPECT_EQ(*framePixel(r, 15, 5), 0xFFFF0000u);
    EXPECT_LT(r.stats().drawnPixels, uint64_t(W * H));
}

TEST_F(Damage, TheStageColourIsPaintedOnlyWhereNoOpaquePictureCoversIt) {
    constexpr int W = 64, H = 48;
    auto stage = rt::Stage::create(W, H);
    stage->setColor(0x0000FF);
    auto back = rt::Bitmap::make(picture(W, H, 0xFF));
    stage->addChild(back);
    auto dot = box(0xFFFFFF, 4, 4, 0.5);
    stage->addChild(dot);
    rt::Renderer r;
    r.renderStage(*stage, W, H);
    EXPECT_FALSE(r.stats().cleared) << "the opaque picture covers the whole stage";
    dot->setX(10);
    r.renderStage(*stage, W, H);
    EXPECT_FALSE(r.stats().cleared);
    rt::Renderer full;
    full.renderStage(*stage, W, H);
    EXPECT_EQ(copyOf(r), copyOf(full));
    // One translucent pixel in the picture, and the colour must show there.
    back->bitmapData()->setPixel32(30, 30, 0x00000000);
    r.renderStage(*stage, W, H);
    EXPECT_TRUE(r.stats().cleared);
    EXPECT_EQ(*framePixel(r, 30, 30) & 0xFFFFFFu, 0x0000FFu);
}

TEST_F(Damage, AContainerMaskedByAnOpaqueRectangleIsClippedAsAMaskedLayerWouldBe) {
    constexpr int W = 80, H = 60;
    struct Case {
        const char* what;
        std::function<void(rt::Sprite&)> fill;
    };
    const std::vector<Case> cases = {
        {"plain content", [](rt::Sprite& s) {
             auto a = box(0xFF0000, 70, 50, 0.7);
             a->setX(-5);
             s.addChild(a);
             auto b = rt::Bitmap::make(picture(20, 20, 0xC0));
             b->setX(40);
             b->setY(30);
             s.addChild(b);
         }},
        // An erasing child must erase only within the masked group, never the stage below.
        {"erasing child", [](rt::Sprite& s) {
             s.addChild(box(0xFF0000, 70, 50));
             auto hole = box(0x000000, 20, 20);
             hole->setBlendMode("erase");
             hole->setX(20);
             hole->setY(10);
             s.addChild(hole);
         }},
    };
    // The mask: an opaque bitmap of the rectangle's size, one opaque pixel
    // stretched over it (no smoothing), or a shape (always drawn as a layer).
    enum Mask { kBitmap, kStretchedPixel, kShape };
    for (const auto& c : cases) {
        std::vector<uint32_t> pictures[3];
        for (int kind : {kBitmap, kStretchedPixel, kShape}) {
            const bool shaped = kind == kShape;
            auto stage = rt::Stage::create(W, H);
            stage->setColor(0x00FF00);
            auto holder = rt::Sprite::make();
            holder->setX(3);
            stage->addChild(holder);
            c.fill(*holder);
            std::shared_ptr<rt::DisplayObject> mask;
            if (shaped) {
                mask = box(0xFFFFFF, 50, 30);
            } else if (kind == kStretchedPixel) {
                mask = rt::Bitmap::make(rt::BitmapData::make(1, 1, true, 0xFFFFFFFF));
                mask->setScaleX(50);
                mask->setScaleY(30);
            } else {
                mask = rt::Bitmap::make(rt::BitmapData::make(50, 30, false, 0xFFFFFFFF));
            }
            mask->setX(10);
            mask->setY(12);
            holder->addChild(mask);
            holder->setMask(mask);
            rt::Renderer r;
            r.renderStage(*stage, W, H);
            // The holder needs a layer of its own unless the clip can stand for the mask;
            // the erasing child is a layer in any case.
            const bool erasing = c.what == std::string("erasing child");
            EXPECT_EQ(r.stats().layers, uint64_t(shaped || erasing) + uint64_t(erasing)) << c.what;
            pictures[kind] = copyOf(r);
        }
        EXPECT_EQ(pictures[kBitmap], pictures[kShape]) << c.what;
        EXPECT_EQ(pictures[kStretchedPixel], pictures[kShape]) << c.what;
        EXPECT_EQ(pictures[0][size_t(5) * W + 5], 0xFF00FF00u) << c.what << ": outside the mask";
        if (c.what == std::string("erasing child"))
            EXPECT_EQ(pictures[0][size_t(20) * W + 30], 0xFF00FF00u) << "the hole shows the stage";
    }
}

// Many small random changes to a scene with every way of drawing (leaves,
// translucent leaves, layers with alpha, filters and blend modes, a clipped
// container, text); after each, the damage-limited frame must equal the same
// stage drawn whole.
TEST_F(Damage, DamageLimitedFramesEqualWholeFramesOverRandomChanges) {
  for (unsigned seed : {1234u, 2024u, 31337u}) {
    SCOPED_TRACE(seed);
    constexpr int W = 160, H = 120;
    auto stage = rt::Stage::create(W, H);
    stage->setColor(0x336699);
    std::mt19937 rng(seed);
    auto uniform = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    auto holder = rt::Sprite::make();  // masked by an opaque rectangle
    auto group = rt::Sprite::make();   // translucent: a layer
    group->setAlpha(0.6);
    auto filtered = rt::Sprite::make();
    filtered->setFilters(rt::Value(rt::Array::make({rt::Value(std::make_shared<rt::BlurFilter>(4, 4, 1))})));
    stage->addChild(holder);
    stage->addChild(group);
    stage->addChild(filtered);
    auto mask = rt::Bitmap::make(rt::BitmapData::make(100, 70, false, 0xFFFFFFFF));
    mask->setX(20);
    mask->setY(15);
    holder->addChild(mask);
    holder->setMask(mask);
    // A picture with soft alpha, in a container of its own, masks the filtered sprite.
    auto shapeMask = rt::Sprite::make();
    auto soft = rt::Bitmap::make(picture(90, 60, 0x70));
    soft->setX(30);
    soft->setY(40);
    shapeMask->addChild(soft);
    stage->addChild(shapeMask);
    filtered->setMask(shapeMask);

    std::vector<std::shared_ptr<rt::DisplayObject>> objects;
    std::vector<std::shared_ptr<rt::Sprite>> parents = {holder, group, filtered};
    for (int i = 0; i < 18; ++i) {
        std::shared_ptr<rt::DisplayObject> o;
        switch (i % 4) {
        case 0: o = box(0xFF0000u >> (i % 3 * 8), uniform(4, 20), uniform(4, 20), i % 8 == 0 ? 0.5 : 1); break;
        case 1: o = rt::Bitmap::make(picture(uniform(4, 16), uniform(4, 16), i % 3 == 0 ? 0xFF : 0x90)); break;
        case 2: {
            auto t = rt::TextField::make();
            t->setBoxSize(30, 14);
            t->setText("Ab");
            o = t;
            break;
        }
        default: o = box(0x00FF00, uniform(6, 14), uniform(6, 14)); o->setBlendMode(i % 8 == 3 ? "multiply" : "normal"); break;
        }
        o->setX(uniform(0, W - 10));
        o->setY(uniform(0, H - 10));
        (i < 6 ? std::static_pointer_cast<rt::DisplayObjectContainer>(stage) : parents[size_t(i) % 3])->addChild(o);
        objects.push_back(o);
    }

    // Without the raster cache: a cached copy of a shape may round apart from
    // drawing it (by a level or so at its edges), and the two renderers would
    // fill their caches at different times.
    rt::Renderer r, whole;
    r.setCaching(false);
    whole.setCaching(false);
    r.renderStage(*stage, W, H);
    int partial = 0;
    for (int step = 0; step < 250; ++step) {
        auto& o = objects[size_t(uniform(0, int(objects.size()) - 1))];
        std::string what;
        switch (uniform(0, 8)) {
        case 0: o->setX(o->x() + uniform(-6, 6)); what = "moved"; break;
        case 1: o->setY(o->y() + uniform(-6, 6) + uniform(0, 3) * 0.25); what = "moved by a fraction"; break;
        case 2: o->setVisible(!o->visible()); what = "shown or hidden"; break;
        case 3: o->setAlpha(uniform(2, 10) / 10.0); what = "alpha"; break;
        case 4: {
            auto p = o->parent();
            if (p && p->numChildren() > 1) p->setChildIndex(o, uniform(0, p->numChildren() - 1));
            what = "reordered";
            break;
        }
        case 5:
            if (auto b = std::dynamic_pointer_cast<rt::Bitmap>(o))
                b->bitmapData()->setPixel32(0, 0, 0xFF000000u | uint32_t(uniform(0, 0xFFFFFF)));
            else o->setRotation(uniform(0, 3) * 15);
            what = "pixel or rotation";
            break;
        case 6: {
            auto p = o->parent();
            if (p) {
                p->removeChild(o);
                parents[size_t(uniform(0, 2))]->addChild(o);
            }
            what = "moved to another parent";
            break;
        }
        case 7: soft->setX(soft->x() + uniform(-4, 4)); what = "mask moved"; break;
        default: group->setX(uniform(-3, 3)); what = "group moved"; break;
        }
        r.renderStage(*stage, W, H);
        if (!r.stats().skipped && r.stats().drawnPixels < uint64_t(W * H)) ++partial;
        whole.invalidate();
        whole.renderStage(*stage, W, H);
        ASSERT_EQ(copyOf(r), copyOf(whole)) << "step " << step << ": " << what;
    }
    EXPECT_GT(partial, 100) << "most changes should have been drawn in part";
  }
}

// A text on a card that tilts back to rest is rasterised once while it turns
// and carried along from that raster, not laid out and drawn anew for every
// angle. The copies are near, not exact: the frame after the card has come
// to rest draws the text again, though the stage did not change, and shows
// exactly what a whole drawing shows.
TEST_F(Damage, TurningTextIsCarriedAlongAndDrawnExactlyOnceItRests) {
    constexpr int W = 120, H = 80;
    auto stage = rt::Stage::create(W, H);
    stage->setColor(0xFFFFFF);
    auto card = rt::Sprite::make();
    auto price = rt::TextField::make();
    price->setBoxSize(60, 24);
    price->setText("1200");
    card->addChild(price);
    card->setX(30.5);
    card->setY(20);
    stage->addChild(card);

    rt::Renderer r;
    for (double tilt : {-10.0, -7.0, -4.0, -2.0, -1.0, 0.0}) {
        card->setRotation(tilt);
        r.renderStage(*stage, W, H);
        ASSERT_FALSE(r.stats().skipped);
    }
    EXPECT_EQ(r.cache().rasterised(), 1u) << "rasterised once, on its second angle";
    EXPECT_EQ(r.cache().carried(), 4u) << "every later angle carried from that raster";

    r.renderStage(*stage, W, H);
    EXPECT_FALSE(r.stats().skipped) << "the last copy is mended";
    EXPECT_GT(r.stats().drawnPixels, 0u);
    EXPECT_LT(r.stats().drawnPixels, uint64_t(W * H)) << "only where the copy was";
    rt::Renderer whole;
    whole.renderStage(*stage, W, H);
    EXPECT_EQ(copyOf(r), copyOf(whole));

    r.renderStage(*stage, W, H);
    EXPECT_TRUE(r.stats().skipped) << "at rest nothing more is drawn";
    EXPECT_EQ(r.cache().carried(), 4u);
}

// Pictures on whole pixels, alone or in a translucent layer, cut cleanly at
// the edge of the damage: such damage is drawn as it stands, with no margin
// put back afterwards, and still equals the whole frame. A turned shape
// reaching into the damage brings the margin back.
TEST_F(Damage, DamageOfPicturesOnWholePixelsIsDrawnWithoutAMargin) {
    constexpr int W = 120, H = 90;
    auto stage = rt::Stage::create(W, H);
    stage->setColor(0x446688);
    stage->addChild(rt::Bitmap::make(picture(W, H, 0xFF)));
    auto group = rt::Sprite::make();  // a layer
    group->setAlpha(0.5);
    stage->addChild(group);
    std::vector<std::shared_ptr<rt::Bitmap>> pictures;
    for (int i = 0; i < 6; ++i) {
        auto b = rt::Bitmap::make(picture(10 + i * 3, 8 + i * 2, i % 2 ? 0xFF : 0x90));
        b->setX(8 + i * 17);
        b->setY(6 + i * 11);
        (i % 3 == 2 ? std::static_pointer_cast<rt::DisplayObjectContainer>(group) : stage)->addChild(b);
        pictures.push_back(b);
    }
    auto turned = box(0xFFEE00, 14, 9);
    turned->setRotation(30);

    rt::Renderer r, whole;
    r.renderStage(*stage, W, H);
    std::mt19937 rng(7);
    auto uniform = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE(step);
        // Moved by whole pixels and by fractions (snapped), or shown and hidden.
        auto& b = pictures[size_t(uniform(0, int(pictures.size()) - 1))];
        if (!b->visible() || step % 5 == 4) b->setVisible(!b->visible());
        else b->setX(b->x() + (uniform(0, 1) ? 1 : -1) * (uniform(1, 5) + uniform(0, 3) * 0.25));
        const bool shapeReachesIn = step >= 40;
        if (step == 40) {
            // From here on, a turned shape sits under every change.
            turned->setX(b->x() + 2);
            turned->setY(b->y() - 1);
            stage->addChildAt(turned, 1);
        } else if (shapeReachesIn) {
            turned->setX(b->x() + 2);
            turned->setY(b->y() - 1);
        }
        r.renderStage(*stage, W, H);
        ASSERT_FALSE(r.stats().skipped);
        ASSERT_LT(r.stats().drawnPixels, uint64_t(W * H));
        EXPECT_EQ(r.stats().margins, shapeReachesIn);
        whole.invalidate();
        whole.renderStage(*stage, W, H);
        ASSERT_EQ(copyOf(r), copyOf(whole));
    }
}

// What lies under an opaque picture covering all the damage is not drawn
// again: a screen over the main screen does not draw the main screen below
// it. The frame is still the whole frame, with or without a margin.
TEST_F(Damage, NothingUnderAnOpaquePictureCoveringTheDamageIsDrawn) {
    constexpr int W = 100, H = 80;
    auto stage = rt::Stage::create(W, H);
    stage->setColor(0x224466);
    // Beneath: pictures and shapes, one of them in a translucent layer.
    auto beneath = rt::Sprite::make();
    stage->addChild(beneath);
    auto group = rt::Sprite::make();
    group->setAlpha(0.5);
    group->addChild(box(0x00FF00, 40, 30));
    beneath->addChild(group);
    for (int i = 0; i < 6; ++i) {
        auto b = rt::Bitmap::make(picture(30, 20, 0xA0));
        b->setX(i * 12);
        b->setY(i * 9);
        beneath->addChild(b);
        beneath->addChild(box(0xFF0000, 8, 8));
    }
    auto corner = rt::Bitmap::make(picture(20, 20, 0xC0));  // shows in the rows the cover leaves
    corner->setX(W - 20);
    corner->setY(H - 20);
    beneath->addChild(corner);
    // The screen: an opaque picture over all of the stage but its last rows
    // (inside a sprite, as a screen's picture is), and what moves on it.
    auto screen = rt::Sprite::make();
    stage->addChild(screen);
    auto cover = rt::Bitmap::make(picture(W, H - 10, 0xFF));
    screen->addChild(cover);
    auto dot = rt::Bitmap::make(picture(6, 6, 0xFF));
    auto turned = box(0xFFFF00, 9, 5);
    turned->setRotation(20);
    auto low = rt::Bitmap::make(picture(6, 6, 0xFF));  // in the rows the cover leaves
    low->setX(90);
    low->setY(H - 7);
    screen->addChild(dot);
    screen->addChild(turned);
    screen->addChild(low);

    struct Case {
        const char* what;
        std::function<void()> change;
        bool floored;
    };
    const std::vector<Case> cases = {
        {"a picture moved on the cover", [&] { dot->setX(dot->x() + 3); }, true},
        {"a turned shape moved on the cover (drawn with a margin)", [&] { turned->setX(turned->x() + 2.5); }, true},
        {"a picture moved to the rows the cover leaves", [&] { dot->setY(H - 7); }, false},
        {"back onto the cover", [&] { dot->setY(20); }, false},  // the old place is beyond it
        {"moved on it again", [&] { dot->setX(dot->x() - 4); }, true},
        {"one picture moved on the cover, one far from it beyond",
         [&] {
             dot->setX(4);
             low->setX(low->x() - 2);
         },
         false},
    };
    rt::Renderer r, whole;
    turned->setX(30);
    turned->setY(30);
    dot->setX(10);
    dot->setY(20);
    r.renderStage(*stage, W, H);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        r.renderStage(*stage, W, H);
        ASSERT_LT(r.stats().drawnPixels, uint64_t(W * H));
        EXPECT_EQ(r.stats().floored, c.floored);
        whole.invalidate();
        whole.renderStage(*stage, W, H);
        // The two containers walked, the cover and what lies on it.
        if (c.floored) EXPECT_LE(r.stats().objects, 6u);
        ASSERT_EQ(copyOf(r), copyOf(whole));
    }
    // A whole frame starts at the cover too, when the cover is all of it:
    // the frame is the one drawn with nothing beneath.
    screen->addChildAt(rt::Bitmap::make(picture(W, H, 0xFF)), 0);
    rt::Renderer fresh, alone;
    fresh.renderStage(*stage, W, H);
    EXPECT_TRUE(fresh.stats().floored);
    stage->removeChild(beneath);
    alone.renderStage(*stage, W, H);
    EXPECT_EQ(copyOf(fresh), copyOf(alone));
}

}  // namespace
