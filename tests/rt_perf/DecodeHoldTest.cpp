// A frame that would show a library picture not decoded yet can be held: the
// picture decodes on a worker meanwhile, the frame keeps what it held, and
// the frame drawn after is the one a frame drawn at once would have been.
// Only pictures large enough to cost the frame are worth holding it for.
#include <gtest/gtest.h>

#include <string>

#include "rt/display/Bitmap.h"
#include "rt/display/BitmapData.h"
#include "rt/display/Graphics.h"
#include "rt/display/Shape.h"
#include "rt/display/Stage.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/pictures/PictureCache.h"
#include "rt/library/SymbolLibrary.h"
#include "rt/render/Renderer.h"
#include "rt/system/Loop.h"
#include "rt_perf/FramePixels.h"

namespace {

constexpr int kHoldW = 48, kHoldH = 32;
// A picture large enough to hold a frame for (400 x 400), and a small one.
constexpr uint32_t kLargeW = 400, kLargeH = 400, kSmallW = 20, kSmallH = 12;

// Every pixel differs, so a picture drawn wrong or not at all shows.
rt::ArgbImage stripedPicture(uint32_t w, uint32_t h) {
    rt::ArgbImage px = rt::image::solid(w, h, 0);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) px.pixels[y * w + x] = 0xFF000000u | (x * 23 % 256) << 16 | (y * 41 % 256) << 8 | (x ^ y);
    return px;
}

struct DecodeHold : ::testing::Test {
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<rt::SymbolLibrary> library;
    std::shared_ptr<rt::Bitmap> shown;

    void SetUp() override {
        rt::Loop::instance().resetForTests();
        stage = rt::Stage::create(kHoldW, kHoldH);
        rt::lib::Library lib;
        lib.addBitmap("hold_Pic", rt::image::encodePng(stripedPicture(kLargeW, kLargeH)));
        lib.addBitmap("small_Pic", rt::image::encodePng(stripedPicture(kSmallW, kSmallH)));
        const std::vector<uint8_t> file = rt::lib::write(lib);
        library = rt::SymbolLibrary::create(rt::lib::read(file.data(), file.size()), "test");
        stage->setColor(0xFFFFFF);
        auto box = rt::Shape::make();
        box->graphics()->beginFill(0x00FF00, 1);
        box->graphics()->drawRect(0, 0, 6, 6);
        stage->addChild(box);
        shown = rt::Bitmap::make(library->construct("hold_Pic").as<rt::BitmapData>());
        shown->setX(10);
        shown->setY(8);
    }
    void TearDown() override { rt::Loop::instance().resetForTests(); }
    bool decoded() const { return library->picture(0)->decoded(); }
    void heldThenDrawn();
};

TEST_F(DecodeHold, AHeldFrameKeepsItsPictureAndTheNextDrawsTheDecodedOne) {
    // Also when decoded pictures already fill the cache's budget: the frame
    // would decode it anyway, so the worker does.
    for (const int64_t budget : {rt::PictureCache::kDefaultBudget, int64_t(0)}) {
        SCOPED_TRACE("budget " + std::to_string(budget));
        rt::PictureCache::instance().setBudget(budget);
        SetUp();  // a new stage and library: the picture is not decoded yet
        heldThenDrawn();
    }
    rt::PictureCache::instance().setBudget(rt::PictureCache::kDefaultBudget);
}

void DecodeHold::heldThenDrawn() {
    rt::Renderer held, atOnce;
    held.renderStage(*stage, kHoldW, kHoldH, true);
    ASSERT_FALSE(held.stats().held) << "nothing to decode yet";
    const std::vector<uint32_t> before = marbek::testing::copyOf(held);

    stage->addChild(shown);
    ASSERT_FALSE(decoded());
    held.renderStage(*stage, kHoldW, kHoldH, true);
    EXPECT_TRUE(held.stats().held);
    EXPECT_EQ(marbek::testing::copyOf(held), before) << "a held frame keeps the picture it held";
    rt::PictureCache::instance().waitForPrefetches();
    EXPECT_TRUE(decoded()) << "the held frame asked for the decode on a worker";

    held.renderStage(*stage, kHoldW, kHoldH, true);
    EXPECT_FALSE(held.stats().held);
    atOnce.renderStage(*stage, kHoldW, kHoldH);
    EXPECT_EQ(marbek::testing::copyOf(held), marbek::testing::copyOf(atOnce));
    EXPECT_NE(marbek::testing::copyOf(held), before);
}

TEST_F(DecodeHold, AFrameNotAllowedToHoldDecodesAndDraws) {
    rt::Renderer renderer;
    stage->addChild(shown);
    ASSERT_FALSE(decoded());
    renderer.renderStage(*stage, kHoldW, kHoldH);
    EXPECT_FALSE(renderer.stats().held);
    EXPECT_TRUE(decoded());
    const rt::PixelsRef f = renderer.frame();
    // The picture's top left pixel, where the bitmap stands.
    EXPECT_EQ(f.data[size_t(8) * (f.strideBytes / 4) + 10], stripedPicture(kLargeW, kLargeH).pixels[0]);
}

// A small picture decodes on the frame's own thread: the frame that shows it
// first draws it, as a frame-by-frame animation needs on every frame.
TEST_F(DecodeHold, ASmallPictureIsDrawnAtOnceWithoutHoldingTheFrame) {
    auto small = rt::Bitmap::make(library->construct("small_Pic").as<rt::BitmapData>());
    small->setX(10);
    small->setY(8);
    stage->addChild(small);
    ASSERT_FALSE(library->picture(1)->decoded());
    rt::Renderer renderer;
    renderer.renderStage(*stage, kHoldW, kHoldH, true);
    EXPECT_FALSE(renderer.stats().held);
    EXPECT_TRUE(library->picture(1)->decoded());
    const rt::PixelsRef f = renderer.frame();
    EXPECT_EQ(f.data[size_t(8) * (f.strideBytes / 4) + 10], stripedPicture(kSmallW, kSmallH).pixels[0]);
}

// A new screen of many small pictures: the first frame decodes a few itself
// and leaves the rest to the workers, held meanwhile, rather than decode
// them all on its own thread; the frame after shows them all.
TEST_F(DecodeHold, ManySmallPicturesAtOnceHoldTheFrameForTheWorkers) {
    // Each under the size worth holding for; together well over what one frame decodes.
    constexpr uint32_t kTileW = 200, kTileH = 200;
    constexpr int kTiles = 24;
    rt::lib::Library lib;
    for (int i = 0; i < kTiles; ++i)
        lib.addBitmap("tile_" + std::to_string(i), rt::image::encodePng(stripedPicture(kTileW, kTileH)));
    const std::vector<uint8_t> file = rt::lib::write(lib);
    auto tiles = rt::SymbolLibrary::create(rt::lib::read(file.data(), file.size()), "tiles");
    for (int i = 0; i < kTiles; ++i) {
        auto b = rt::Bitmap::make(tiles->construct("tile_" + std::to_string(i)).as<rt::BitmapData>());
        b->setX(i % 6 - 4);
        b->setY(i / 6 - 3);
        stage->addChild(b);
    }
    rt::Renderer held, atOnce;
    held.renderStage(*stage, kHoldW, kHoldH, true);
    EXPECT_TRUE(held.stats().held);
    rt::PictureCache::instance().waitForPrefetches();
    for (int i = 0; i < kTiles; ++i) EXPECT_TRUE(tiles->picture(uint32_t(i))->decoded()) << "tile " << i;
    held.renderStage(*stage, kHoldW, kHoldH, true);
    EXPECT_FALSE(held.stats().held);
    atOnce.renderStage(*stage, kHoldW, kHoldH);
    EXPECT_EQ(marbek::testing::copyOf(held), marbek::testing::copyOf(atOnce));
}

}  // namespace
