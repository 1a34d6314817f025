// Library pictures are decoded when first read, kept under the cache's
// budget, and decoded again after being let go of; pixels a game wrote into
// belong to its bitmap and survive any budget.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "rt/display/Bitmap.h"
#include "rt/display/BitmapData.h"
#include "rt/display/MovieClip.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/pictures/PictureCache.h"
#include "rt/library/SymbolLibrary.h"

namespace {

using rt::BitmapData;
using rt::PictureCache;

// A picture whose every pixel differs, translucent ones included, so a
// wrong row, offset or premultiplication shows.
rt::ArgbImage gradient(uint32_t w, uint32_t h) {
    rt::ArgbImage px = rt::image::solid(w, h, 0);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            // Alpha runs from 0x40 up to 0xFF and never reaches zero, so most pixels are
            // translucent; for example x=1, y=0 gives 0x40 + 37 = 0x65.
            const uint32_t a = 0x40 + (x * 37 + y * 11) % 0xC0;
            // The pixel is built unpremultiplied, with alpha in the top byte, and then
            // premultiplied, so the colour channels already carry the alpha scaling.
            px.pixels[y * w + x] = BitmapData::premultiply(a << 24 | (x * 29 % 256) << 16 | (y * 53 % 256) << 8 | (x ^ y));
        }
    return px;
}

struct PictureLibrary : ::testing::Test {
    void SetUp() override {
        rt::lib::Library lib;
        // Pictures are numbered in the order they are added: pc_Wide is picture(0) and pc_Tall is
        // picture(1), as the tests below assume.
        lib.addBitmap("pc_Wide", rt::image::encodePng(gradient(23, 7)));
        lib.addBitmap("pc_Tall", rt::image::encodePng(gradient(5, 19)));
        lib.addClip("pc_Shows", {rt::lib::Frame{{}, {rt::lib::Placement::instance(1, "wide", "pc_Wide")}, false}});
        const std::vector<uint8_t> file = rt::lib::write(lib);
        // The library is written to a file and read back so that the eager reference decodes
        // exactly the bytes the symbol library will later parse.
        const rt::lib::Library model = rt::lib::read(file.data(), file.size());
        for (const auto& img : model.images) eager.push_back(rt::image::decode(img.bytes.data(), img.bytes.size()).pixels);
        // A second read gives the symbol library a model of its own, apart from the one used for
        // the eager decodes.
        library = rt::SymbolLibrary::create(rt::lib::read(file.data(), file.size()), "test");
        // The cache is one shared instance for the whole process, so its budget is saved here and
        // restored in TearDown to keep each test from changing the next one's budget.
        savedBudget = cache().budget();
    }
    void TearDown() override { cache().setBudget(savedBudget); }

    static PictureCache& cache() { return PictureCache::instance(); }
    std::shared_ptr<BitmapData> make(const char* symbol) { return library->construct(symbol).as<BitmapData>(); }
    static rt::PixelBuffer pixelsOf(const BitmapData& b) {
        const uint32_t* p = b.data();
        // The size_t cast keeps width times height from being multiplied in 32 bits.
        return {p, p + size_t(b.width()) * b.height()};
    }

    std::vector<rt::PixelBuffer> eager;  // each image decoded at once, as the library used to
    std::shared_ptr<rt::SymbolLibrary> library;
    int64_t savedBudget = 0;
};

TEST_F(PictureLibrary, APictureIsDecodedOnItsFirstReadAndEqualsAnEagerDecode) {
    auto wide = make("pc_Wide"), tall = make("pc_Tall");
    // Only constructing the bitmaps must not decode anything.
    EXPECT_FALSE(library->picture(0)->decoded()) << "making a bitmap decodes nothing";
    EXPECT_FALSE(library->picture(1)->decoded());
    EXPECT_EQ(pixelsOf(*tall), eager[1]);
    EXPECT_TRUE(library->picture(1)->decoded());
    EXPECT_FALSE(library->picture(0)->decoded()) << "only the picture read was decoded";
    EXPECT_EQ(wide->getPixel32(22, 6), BitmapData::unpremultiply(eager[0][6 * 23 + 22]));
    EXPECT_EQ(pixelsOf(*wide), eager[0]);
    // Every bitmap of the picture reads its one decoded copy.
    EXPECT_EQ(std::as_const(*make("pc_Wide")).data(), std::as_const(*wide).data());
}

TEST_F(PictureLibrary, APictureLetGoOfUnderASmallBudgetReadsTheSameWhenDecodedAgain) {
    auto wide = make("pc_Wide"), tall = make("pc_Tall");
    // At four bytes per pixel the wide picture takes 644 bytes and the tall one 380, so the two
    // together (1024) go over the budget.
    cache().setBudget(23 * 7 * 4);  // room for the wide picture only
    EXPECT_EQ(pixelsOf(*wide), eager[0]);
    EXPECT_EQ(pixelsOf(*tall), eager[1]);
    cache().endFrame();
    EXPECT_TRUE(library->picture(0)->decoded() && library->picture(1)->decoded())
        << "pictures read in the frame just ended are kept whatever the budget";

    // Only the tall picture is read in this frame, so at the next endFrame the wide one is the
    // least recently read and is let go of.
    EXPECT_EQ(pixelsOf(*tall), eager[1]);
    cache().endFrame();
    EXPECT_FALSE(library->picture(0)->decoded()) << "the picture read longest ago is let go of";
    EXPECT_TRUE(library->picture(1)->decoded());

    // The tall picture has not been read since the last endFrame, so a zero budget lets it go too.
    cache().setBudget(0);
    cache().endFrame();
    EXPECT_FALSE(library->picture(1)->decoded());
    // Reading again decodes each picture afresh and must give the same pixels as before.
    EXPECT_EQ(pixelsOf(*wide), eager[0]);
    EXPECT_EQ(pixelsOf(*tall), eager[1]);
    EXPECT_EQ(wide->getPixel32(3, 2), BitmapData::unpremultiply(eager[0][2 * 23 + 3]));
}

TEST_F(PictureLibrary, PixelsTheGameWroteAreNeverLetGo) {
    // Each write touches pixel (1,1), which is index 23+1 in the 23-pixel-wide picture: fillRect
    // covers 0..2 and copyPixels places its 2x2 block at (1,1).
    const std::vector<std::pair<const char*, std::function<void(BitmapData&)>>> writes = {
        {"setPixel32", [](BitmapData& b) { b.setPixel32(1, 1, 0xFFFF0000); }},
        {"setPixel", [](BitmapData& b) { b.setPixel(1, 1, 0xFF0000); }},
        {"fillRect", [](BitmapData& b) { b.fillRect({0, 0, 3, 3}, 0xFFFF0000); }},
        {"copyPixels", [](BitmapData& b) {
             auto red = BitmapData::make(2, 2, true, 0xFFFF0000);
             b.copyPixels(*red, {0, 0, 2, 2}, {1, 1});
         }},
        {"raw write", [](BitmapData& b) {
             b.data()[23 + 1] = 0xFFFF0000u;
             b.markChanged();
         }},
    };
    for (const auto& [what, write] : writes) {
        // The budget is set to zero on every pass, so nothing is kept by the cache except what a
        // read pins.
        cache().setBudget(0);
        auto written = make("pc_Wide"), untouched = make("pc_Wide");
        write(*written);
        const rt::PixelBuffer after = pixelsOf(*written);
        EXPECT_NE(after[23 + 1], eager[0][23 + 1]) << what << ": the write took effect";
        EXPECT_FALSE(written->source()) << what << ": the written bitmap holds pixels of its own";
        // The first endFrame keeps the picture read in this frame at 113; the second one, with
        // nothing read in between, lets it go.
        cache().endFrame();
        cache().endFrame();
        EXPECT_FALSE(library->picture(0)->decoded()) << what << ": the picture itself may go";
        EXPECT_EQ(pixelsOf(*written), after) << what << ": the written pixels stay";
        EXPECT_EQ(pixelsOf(*untouched), eager[0]) << what << ": the other bitmap reads the picture";
    }
}

TEST_F(PictureLibrary, APlacedBitmapIsDecodedAheadOnAWorker) {
    pixelsOf(*make("pc_Tall"));  // a frame reads pictures: decodes run ahead
    auto clip = library->construct("pc_Shows").as<rt::MovieClip>();
    ASSERT_TRUE(std::dynamic_pointer_cast<rt::Bitmap>(clip->getChildAt(0)));
    // This waits for the worker decodes, so that decoded() shows the prefetch and not a later
    // read.
    cache().waitForPrefetches();
    EXPECT_TRUE(library->picture(0)->decoded()) << "decoded before anything read it";
    auto shown = std::dynamic_pointer_cast<rt::Bitmap>(clip->getChildAt(0))->bitmapData();
    EXPECT_EQ(pixelsOf(*shown), eager[0]);
}

TEST_F(PictureLibrary, AWrittenCloneLeavesThePictureAndAnUnwrittenCloneReadsIt) {
    auto wide = make("pc_Wide");
    auto copy = wide->clone();
    // Until a clone is written, it and the original share one source picture.
    EXPECT_EQ(copy->source(), wide->source()) << "a clone reads the same picture";
    copy->setPixel32(0, 0, 0xFF00FF00);
    // Writing to the clone moves only the clone onto pixels of its own, so the original still
    // reads the picture.
    EXPECT_EQ(pixelsOf(*wide), eager[0]);
    EXPECT_EQ(copy->getPixel32(0, 0), 0xFF00FF00u);
}

}  // namespace
