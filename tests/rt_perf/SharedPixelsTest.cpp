// Bitmaps made from a library's picture share its decoded pixels; a write
// into one of them must copy first and leave the library's picture and every
// other bitmap as they were.
#include <gtest/gtest.h>

#include <utility>

#include "rt/display/Bitmap.h"
#include "rt/display/BitmapData.h"
#include "rt/display/Shape.h"
#include "rt/display/Graphics.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/pictures/PictureCache.h"
#include "rt/library/SymbolLibrary.h"
#include "rt/render/DrawRules.h"
#include "rt/system/Loop.h"

namespace {

using rt::BitmapData;

// Writes the library to bytes and reads it back before building symbols, so the picture and the
// clip come out as a loaded file's would. The clip has one frame that places an instance of the
// 8x6 picture.
std::shared_ptr<rt::SymbolLibrary> pictureLibrary() {
    rt::lib::Library lib;
    lib.addBitmap("perf_Pic", rt::image::encodePng(rt::image::solid(8, 6, 0xFF2040C0)));
    lib.addClip("perf_Flip", {rt::lib::Frame{{}, {rt::lib::Placement::instance(1, "pic", "perf_Pic")}, false}});
    return rt::SymbolLibrary::create(rt::lib::read(rt::lib::write(lib).data(), rt::lib::write(lib).size()), "test");
}

// Each call constructs a new bitmap of the picture, so a write can be checked against a bitmap
// made before it and one made after it.
std::shared_ptr<BitmapData> fresh(rt::SymbolLibrary& library) {
    return library.construct("perf_Pic").as<BitmapData>();
}

TEST(SharedPixels, EveryKindOfWriteLeavesTheLibraryPictureUnchanged) {
    rt::Loop::instance().resetForTests();
    auto library = pictureLibrary();
    // Every write below reaches pixel (1,1), the pixel the loop checks. Covering each kind of
    // write checks that each of them copies the shared pixels first.
    const std::vector<std::pair<const char*, std::function<void(BitmapData&)>>> writes = {
        {"setPixel32", [](BitmapData& b) { b.setPixel32(1, 1, 0xFFFF0000); }},
        {"setPixel", [](BitmapData& b) { b.setPixel(1, 1, 0xFF0000); }},
        {"fillRect", [](BitmapData& b) { b.fillRect({0, 0, 3, 3}, 0xFFFF0000); }},
        {"colorTransform", [](BitmapData& b) { b.colorTransform({0, 0, 8, 6}, {0, 1, 1, 1, 255, 0, 0, 0}); }},
        {"scroll", [](BitmapData& b) { b.fillRect({0, 0, 1, 1}, 0xFFFF0000); b.scroll(1, 1); }},
        {"copyPixels from itself", [](BitmapData& b) {
             // The red pixel at (0,0) moves one step down and right with the 2x2 block, so (1,1)
             // turns red. Source and destination are the same bitmap, so this copy reads and
             // writes one buffer.
             b.setPixel32(0, 0, 0xFFFF0000);
             b.copyPixels(b, {0, 0, 2, 2}, {1, 1});
         }},
        {"draw", [](BitmapData& b) {
             auto s = rt::Shape::make();
             s->graphics()->beginFill(0xFF0000, 1);
             s->graphics()->drawRect(0, 0, 4, 4);
             b.draw(s);
         }},
        {"raw write", [](BitmapData& b) {
             // Index 9 in an 8-wide picture is row 1, column 1. This write goes through the
             // non-const data(), so that path must unshare by itself, without any pixel method.
             b.data()[9] = 0xFFFF0000u;
             b.markChanged();
         }},
    };
    for (const auto& [what, write] : writes) {
        auto a = fresh(*library), b = fresh(*library);
        // Reads through the const data(), so asking for the pointer is not taken as a write that
        // would make a copy.
        ASSERT_EQ(std::as_const(*a).data(), std::as_const(*b).data()) << what << ": two bitmaps of one picture share its pixels";
        write(*a);
        EXPECT_NE(a->getPixel32(1, 1), 0xFF2040C0u) << what << ": the write took effect";
        EXPECT_EQ(b->getPixel32(1, 1), 0xFF2040C0u) << what << ": the other bitmap is unchanged";
        // A bitmap built after the write still shows the original colour, so the picture's own
        // pixels were never touched.
        EXPECT_EQ(fresh(*library)->getPixel32(1, 1), 0xFF2040C0u) << what << ": the library's picture is unchanged";
    }
}

TEST(SharedPixels, TimelineBitmapsShareAndBitmapsOfAnotherSizeHoldTheirOwnCopy) {
    auto library = pictureLibrary();
    auto clip1 = library->construct("perf_Flip").as<rt::MovieClip>();
    auto clip2 = library->construct("perf_Flip").as<rt::MovieClip>();
    // The clip's first child is the bitmap its frame placed.
    auto b1 = std::dynamic_pointer_cast<rt::Bitmap>(clip1->getChildAt(0));
    auto b2 = std::dynamic_pointer_cast<rt::Bitmap>(clip2->getChildAt(0));
    ASSERT_TRUE(b1 && b2);
    // Both are cast to const so that reading the pointer does not count as a write and unshare.
    EXPECT_EQ(static_cast<const BitmapData&>(*b1->bitmapData()).data(),
              static_cast<const BitmapData&>(*b2->bitmapData()).data());
    EXPECT_TRUE(b1->bitmapData()->sharesPixels());

    // A bitmap asked for at another size holds the picture at its corner,
    // the rest white, in pixels of its own.
    auto big = library->construct("perf_Pic", {10, 7}).as<BitmapData>();
    // The asked size of 10x7 differs from the picture's 8x6. Pixel (7,5) is the picture's last
    // pixel, and (9,6) lies outside it, in the white fill.
    EXPECT_FALSE(big->sharesPixels());
    EXPECT_EQ(big->getPixel32(7, 5), 0xFF2040C0u);
    EXPECT_EQ(big->getPixel32(9, 6), 0xFFFFFFFFu);
}

TEST(SharedPixels, CloneSharesUntilEitherSideWrites) {
    auto a = BitmapData::make(4, 4, true, 0xFF00FF00);
    auto c = a->clone();
    // Cloning alone only shares, so the source now reports shared pixels.
    EXPECT_TRUE(a->sharesPixels());
    c->setPixel32(0, 0, 0xFF0000FF);
    EXPECT_EQ(a->getPixel32(0, 0), 0xFF00FF00u);
    // Writing into the clone gave the clone its own copy, so `a` is left as the only holder of the
    // old pixels.
    EXPECT_FALSE(a->sharesPixels());
    auto d = a->clone();
    // `d` shares with `a` again, so this time the copy must happen on `a`'s side.
    a->fillRect({0, 0, 4, 4}, 0xFFFFFFFF);
    EXPECT_EQ(d->getPixel32(3, 3), 0xFF00FF00u);
}

TEST(SharedPixels, DrawingABitmapIntoItsCloneReadsThePictureAsItWas) {
    rt::Loop::instance().resetForTests();
    auto a = BitmapData::make(4, 1, true, 0);
    a->setPixel32(0, 0, 0xFFFF0000);
    auto c = a->clone();
    // c and a share pixels: drawing a into c shifted by one must read a's
    // pixels, not the ones c is writing.
    const rt::MatrixData shift{1, 0, 0, 1, 1, 0};
    // The shift moves the red pixel at x=0 to x=1 in `c`. If the draw read from the pixels it was
    // writing, the result would depend on the order of the writes.
    c->draw(a, &shift);
    EXPECT_EQ(c->getPixel32(1, 0), 0xFFFF0000u);
    // The draw into `c` must not show through in `a`.
    EXPECT_EQ(a->getPixel32(1, 0), 0u);
}

}  // namespace

namespace {

TEST(SharedPixels, APictureNotYetDecodedDrawsOnItsFirstDrawAsAnEagerDecodeDoes) {
    rt::Loop::instance().resetForTests();
    rt::ArgbImage picture = rt::image::solid(9, 5, 0);
    for (uint32_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = BitmapData::premultiply((0x30 + i * 5) << 24 | (i * 40 % 256) << 16 | (i * 7 % 256) << 8 | i);
    const std::vector<uint8_t> png = rt::image::encodePng(picture);
    rt::lib::Library lib;
    lib.addBitmap("perf_Lazy", png);
    const std::vector<uint8_t> file = rt::lib::write(lib);
    auto library = rt::SymbolLibrary::create(rt::lib::read(file.data(), file.size()), "test");

    auto lazy = library->construct("perf_Lazy").as<BitmapData>();
    // Constructing the bitmap alone leaves the picture undecoded.
    ASSERT_FALSE(library->picture(0)->decoded());
    auto eager = BitmapData::sharing(9, 5, true, std::make_shared<BitmapData::PixelBuffer>(
                                                      rt::image::decode(png.data(), png.size()).pixels));
    // The scale of 1.5 by 1.25 and the offset of (2,1) make the draw resample between pixels, not
    // just copy them.
    const rt::MatrixData place{1.5, 0, 0, 1.25, 2, 1};
    auto drawn = [&](const std::shared_ptr<BitmapData>& pixels) {
        auto target = BitmapData::make(20, 10, true, 0xFF808080);
        target->draw(std::make_shared<rt::Bitmap>(pixels, "auto", true), &place);
        const uint32_t* p = std::as_const(*target).data();
        // The whole 20x10 target is 200 pixels.
        return std::vector<uint32_t>(p, p + 200);
    };
    EXPECT_EQ(drawn(lazy), drawn(eager));
    // The first draw decoded the picture itself.
    EXPECT_TRUE(library->picture(0)->decoded());
}

}  // namespace

namespace {

// Whether a bitmap is opaque is kept with its picture's pixels; a bitmap
// written to has pixels of its own and is answered for itself.
TEST(SharedPixels, OpacityIsAnsweredPerPictureAndForEveryBitmapWrittenTo) {
    rt::Loop::instance().resetForTests();
    rt::lib::Library lib;
    lib.addBitmap("op_Solid", rt::image::encodePng(rt::image::solid(6, 4, 0xFF2040C0)));
    lib.addBitmap("op_Glass", rt::image::encodePng(rt::image::solid(6, 4, 0x80102060)));
    const std::vector<uint8_t> file = rt::lib::write(lib);
    auto library = rt::SymbolLibrary::create(rt::lib::read(file.data(), file.size()), "test");
    auto make = [&](const char* name) { return library->construct(name).as<BitmapData>(); };
    rt::PictureCache& cache = rt::PictureCache::instance();
    const int64_t budget = cache.budget();

    // One answerer is kept across both rounds, so any answer it holds must stay right when a
    // picture is decoded again.
    rt::OpaqueBitmaps opaque;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first decode" : "decoded again after being let go of");
        EXPECT_TRUE(opaque.opaque(*make("op_Solid")));
        EXPECT_FALSE(opaque.opaque(*make("op_Glass")));
        EXPECT_TRUE(opaque.opaque(*make("op_Solid"))) << "a new bitmap of the same picture";
        auto written = make("op_Solid");
        // A single translucent pixel is enough to make this written copy not opaque.
        written->setPixel32(2, 2, 0x40FFFFFF);
        EXPECT_FALSE(opaque.opaque(*written));
        EXPECT_TRUE(opaque.opaque(*make("op_Solid"))) << "the picture itself is unchanged";
        auto filled = make("op_Glass");
        filled->fillRect({0, 0, 6, 4}, 0xFF000000);
        // Filling every pixel opaque makes this Glass bitmap opaque, while the Glass picture
        // itself stays translucent.
        EXPECT_TRUE(opaque.opaque(*filled));
        EXPECT_FALSE(opaque.opaque(*make("op_Glass")));
        // Every picture let go of: the next round decodes them into new pixels.
        cache.setBudget(0);
        cache.endFrame();
        cache.endFrame();
        opaque.endFrame();
        cache.setBudget(budget);
    }
}

}  // namespace
