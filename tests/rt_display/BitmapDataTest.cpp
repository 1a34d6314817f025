/*
 * Tests BitmapData and Bitmap. Pixels are stored premultiplied and read back straight, with
 * clipping and alpha rules for transparent and opaque bitmaps, and out-of-range access is ignored.
 * fillRect, copyPixels and scroll are clipped to the bitmap, copies may overlap, and clone is
 * checked for independence. Invalid sizes, a missing draw hook, encoding, and use after dispose
 * raise errors, and a Bitmap's scale and position show in its size, bounds and hit tests.
 */
#include <gtest/gtest.h>

#include "rt/display/Display.h"

using namespace rt;

// Storage multiplies each channel by alpha: red 0xFF at alpha 0x80 is stored as 0x80, giving
// 0x80800000, and reading divides back to 0xFF. At alpha 0 the colour cannot be recovered, so the
// pixel reads as 0.
TEST(BitmapData, PixelsAreStoredPremultipliedAndReadBackUnpremultiplied) {
    auto bd = BitmapData::make(4, 3, true, 0x00000000);
    bd->setPixel32(1, 1, 0x80FF0000);
    EXPECT_EQ(bd->data()[1 * 4 + 1], 0x80800000u);  // premultiplied ARGB32, row after row
    // The stride is 4 pixels times 4 bytes.
    EXPECT_EQ(bd->stride(), 16);
    EXPECT_EQ(bd->getPixel32(1, 1), 0x80FF0000u);
    EXPECT_EQ(bd->getPixel(1, 1), 0xFF0000u);
    // setPixel replaces only the colour channels.
    bd->setPixel(1, 1, 0x00FF00);  // keeps the alpha
    EXPECT_EQ(bd->getPixel32(1, 1), 0x8000FF00u);
    bd->setPixel32(0, 0, 0x00123456);  // nothing left to tell once transparent
    EXPECT_EQ(bd->getPixel32(0, 0), 0u);

    // revision changes with each modification. Writes outside the bitmap are dropped without
    // changing it, and reads outside return 0.
    const uint64_t rev = bd->revision();
    for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, 3}, {0, -1}}) {
        bd->setPixel32(x, y, 0xFFFFFFFF);
        EXPECT_EQ(bd->getPixel32(x, y), 0u);
    }
    EXPECT_EQ(bd->revision(), rev);  // out of range: ignored

    // An opaque bitmap forces alpha to 0xFF on creation and on every setPixel32.
    auto opaque = BitmapData::make(2, 2, false, 0x00336699);
    EXPECT_EQ(opaque->getPixel32(0, 0), 0xFF336699u);  // an opaque bitmap keeps alpha at 0xFF
    opaque->setPixel32(1, 1, 0x10FFFFFF);
    EXPECT_EQ(opaque->getPixel32(1, 1), 0xFFFFFFFFu);
    EXPECT_FALSE(opaque->get("transparent").toBoolean());
    EXPECT_EQ(opaque->get("width").toInt32(), 2);
}

TEST(BitmapData, FillCopyAndScrollClipToTheBitmap) {
    auto bd = BitmapData::make(4, 4, true, 0xFF000000);
    // The rectangle covers -2 to 1 on each axis, so only 0 to 1 remains after clipping.
    bd->fillRect({-2, -2, 4, 4}, 0xFFFF0000);  // clipped to the top-left 2 x 2
    EXPECT_EQ(bd->getPixel32(1, 1), 0xFFFF0000u);
    EXPECT_EQ(bd->getPixel32(2, 2), 0xFF000000u);

    auto src = BitmapData::make(2, 2, true, 0x800000FF);
    // A 2 x 2 source placed at (3,3) would reach column and row 4, which lie outside the bitmap.
    bd->copyPixels(*src, {0, 0, 2, 2}, {3, 3});  // only (3,3) lands inside
    EXPECT_EQ(bd->getPixel32(3, 3), 0x800000FFu);
    EXPECT_EQ(bd->getPixel32(2, 3), 0xFF000000u);
    // With the fourth argument the source is blended over the destination: half-alpha blue over
    // opaque black at (2,0) gives opaque 0x000080.
    bd->copyPixels(*src, {0, 0, 2, 2}, {2, 0}, true);  // laid over opaque red/black
    EXPECT_EQ(bd->getPixel32(2, 0), 0xFF000080u);

    auto strip = BitmapData::make(3, 1, true, 0xFF000000);
    strip->setPixel32(0, 0, 0xFF111111);
    strip->setPixel32(1, 0, 0xFF222222);
    strip->setPixel32(2, 0, 0xFF333333);
    // The content shifts one pixel right, and column 0, which nothing covers, keeps its old value.
    strip->scroll(1, 0);
    EXPECT_EQ(strip->getPixel32(0, 0), 0xFF111111u);  // uncovered: unchanged
    EXPECT_EQ(strip->getPixel32(1, 0), 0xFF111111u);
    EXPECT_EQ(strip->getPixel32(2, 0), 0xFF222222u);
    // The source and destination overlap, and the result is as if the whole source was read before
    // anything was written.
    strip->copyPixels(*strip, {1, 0, 2, 1}, {0, 0});  // overlapping copy within one bitmap
    EXPECT_EQ(strip->getPixel32(0, 0), 0xFF111111u);
    EXPECT_EQ(strip->getPixel32(1, 0), 0xFF222222u);

    auto copy = strip->clone();
    strip->fillRect({0, 0, 3, 1}, 0);
    EXPECT_EQ(copy->getPixel32(2, 0), 0xFF222222u);
}

TEST(BitmapData, InvalidUseRaisesErrors) {
    // Zero or negative sizes throw, as do a 9000-pixel width and a 5000 x 5000 area.
    for (auto [w, h] : {std::pair{0, 10}, {10, -1}, {9000, 1}, {5000, 5000}})
        EXPECT_THROW(BitmapData::make(w, h), ArgumentError) << w << "x" << h;
    auto bd = BitmapData::make(2, 2);
    EXPECT_THROW(bd->draw(Sprite::make()), IllegalOperationError);  // no renderer installed
    EXPECT_THROW(bd->encode({0, 0, 2, 2}, Value(std::make_shared<JPEGEncoderOptions>())), IllegalOperationError);
    int drawn = 0;
    // With drawHook set, draw calls the hook instead of throwing; it is reset to null so later
    // tests see no renderer.
    BitmapData::drawHook = [&](BitmapData&, const ObjectPtr&, const MatrixData*, const ColorTransformData*,
                               const std::string&, const RectData*, bool) { ++drawn; };
    bd->draw(bd);
    BitmapData::drawHook = nullptr;
    EXPECT_EQ(drawn, 1);
    // After dispose, reading the size or a pixel throws ArgumentError, and a Bitmap showing the
    // disposed data reports width 0.
    bd->dispose();
    EXPECT_THROW(bd->width(), ArgumentError);
    EXPECT_THROW(bd->getPixel32(0, 0), ArgumentError);
    auto bitmap = Bitmap::make(bd);
    EXPECT_EQ(bitmap->width(), 0);  // a disposed bitmap has no content
}

TEST(BitmapData, BitmapShowsItsDataAtItsOrigin) {
    auto bitmap = Bitmap::make(BitmapData::make(64, 32), "auto", true);
    bitmap->setX(-32);
    bitmap->setScaleY(2);
    EXPECT_EQ(bitmap->width(), 64);
    EXPECT_EQ(bitmap->height(), 64);
    EXPECT_TRUE(bitmap->get("smoothing").toBoolean());
    auto holder = Sprite::make();
    holder->addChild(bitmap);
    RectData r = holder->boundsIn(holder.get());
    EXPECT_EQ(r.x, -32);
    EXPECT_EQ(r.height, 64);
    EXPECT_TRUE(bitmap->hitTestPoint(-1, 63, true));
    EXPECT_FALSE(bitmap->hitTestPoint(33, 10, true));
}
