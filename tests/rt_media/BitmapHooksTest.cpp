// BitmapData.draw through the renderer and BitmapData.encode through the codecs.
#include <gtest/gtest.h>

#include "rt/display/BitmapData.h"
#include "rt/display/EncoderOptions.h"
#include "rt/display/Shape.h"
#include "rt/display/Sprite.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/system/Loop.h"

namespace {

// Resets the shared loop before each test so that state from one test does not reach the next.
struct BitmapHooksTest : ::testing::Test {
    void SetUp() override { rt::Loop::instance().resetForTests(); }
};

TEST_F(BitmapHooksTest, DrawPlacesTheObjectByTheMatrixOnly) {
    auto sprite = rt::Sprite::make();
    sprite->graphics()->beginFill(0x0000FF);
    sprite->graphics()->drawRect(0, 0, 4, 4);
    sprite->setX(100);  // its own place does not matter to draw()
    // Alpha is ignored too: the drawn pixel comes out fully opaque.
    sprite->setAlpha(0.1);
    auto bd = rt::BitmapData::make(10, 10, true, 0);
    const uint64_t before = bd->revision();
    rt::MatrixData m;
    m.tx = 3;
    m.ty = 2;
    rt::ColorTransformData red;
    // setColor replaces the colour, so the blue rectangle lands as opaque red.
    red.setColor(0xFF0000);
    bd->draw(sprite, &m, &red);
    // The 4 by 4 rectangle moved by tx 3, ty 2 covers x 3 to 6 and y 2 to 5, so (4,3) is inside
    // while (1,1) and (8,8) are not.
    EXPECT_EQ(0xFFFF0000u, bd->getPixel32(4, 3));
    EXPECT_EQ(0u, bd->getPixel32(1, 1));
    EXPECT_EQ(0u, bd->getPixel32(8, 8));
    // Each draw raises the revision counter.
    EXPECT_GT(bd->revision(), before);

    // A clip rectangle limits what changes; a bitmap can be drawn into itself.
    rt::RectData clip{0, 0, 5, 10};
    rt::MatrixData shift;
    shift.tx = 4;
    // A shift of 4 would copy the red at x 3 to 6 over to x 7 to 10, but the clip stops at x 5, so
    // (8,3) stays clear and (6,3) keeps its earlier red.
    bd->draw(bd, &shift, nullptr, "", &clip);
    EXPECT_EQ(0u, bd->getPixel32(8, 3)) << "outside the clip";
    EXPECT_EQ(0xFFFF0000u, bd->getPixel32(6, 3)) << "kept";
}

TEST_F(BitmapHooksTest, EncodeWritesAJpegOrPngOfTheRectangle) {
    auto bd = rt::BitmapData::make(40, 30, false, 0xFF20A040);
    auto jpeg = bd->encode(rt::RectData{0, 0, 40, 30}, rt::Value(std::make_shared<rt::JPEGEncoderOptions>(80)));
    ASSERT_GT(jpeg.size(), 3u);
    EXPECT_EQ(jpeg[0], 0xFF) << "a JPEG file";
    EXPECT_EQ(jpeg[1], 0xD8);
    const rt::ArgbImage decoded = rt::image::decode(jpeg.data(), jpeg.size());
    EXPECT_EQ(40, decoded.width);
    EXPECT_EQ(30, decoded.height);

    // The rectangle starts at (10,5) and asks for a width of 100, so it is cut to 30 by 10 at the
    // bitmap's right edge.
    auto png = bd->encode(rt::RectData{10, 5, 100, 10}, rt::Value(std::make_shared<rt::PNGEncoderOptions>()));
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P') << "a PNG file";
    const rt::ArgbImage part = rt::image::decode(png.data(), png.size());
    EXPECT_EQ(30, part.width) << "the rectangle is clipped to the bitmap";
    EXPECT_EQ(10, part.height);
    // PNG is lossless, so the opaque fill colour comes back exactly.
    EXPECT_EQ(0xFF20A040u, part.pixels[0]);

    // An options value that is not an encoder options object is refused.
    EXPECT_THROW(bd->encode(rt::RectData{0, 0, 4, 4}, rt::Value(42)), rt::ArgumentError);
}

}  // namespace
