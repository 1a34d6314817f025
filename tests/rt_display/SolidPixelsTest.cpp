// A sheet of one colour reads, pixel for pixel, as the bitmap filled with that
// colour, and holds no pixels of its size until something reads them.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "rt/display/Display.h"
#include "rt/display/SolidPixels.h"

using namespace rt;

namespace {

bool madeYet(const BitmapData& sheet) {
    auto* solid = dynamic_cast<SolidPixels*>(sheet.source().get());
    return !solid || solid->made();
}

}  // namespace

TEST(SolidPixels, ASheetReadsAsTheFilledBitmapAndMakesItsPixelsOnlyWhenRead) {
    struct Case {
        int width, height;
        bool transparent;
        uint32_t argb;
    };
    const Case cases[] = {
        {640, 1136, false, 0xFFFFFFFF},  // the stage's white frame
        {3, 2, true, 0x80FF0000},        // half-transparent: stored premultiplied
        {5, 1, false, 0x00123456},       // an opaque sheet ignores the colour's alpha
        {1, 1, true, 0x00000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << std::hex << c.argb);
        auto sheet = SolidPixels::sheet(c.width, c.height, c.transparent, c.argb);
        auto filled = BitmapData::make(c.width, c.height, c.transparent, c.argb);
        EXPECT_FALSE(madeYet(*sheet));
        EXPECT_EQ(sheet->width(), c.width);
        EXPECT_EQ(sheet->height(), c.height);
        EXPECT_EQ(sheet->transparent(), c.transparent);
        EXPECT_FALSE(madeYet(*sheet));  // its size is known without its pixels

        const size_t n = size_t(c.width) * c.height;
        EXPECT_EQ(std::memcmp(std::as_const(*sheet).data(), std::as_const(*filled).data(), n * 4), 0);
        EXPECT_TRUE(madeYet(*sheet));
        EXPECT_EQ(sheet->getPixel32(c.width - 1, c.height - 1), filled->getPixel32(c.width - 1, c.height - 1));

        // Written to, the sheet's pixels become its own, as any bitmap's do.
        sheet->setPixel32(0, 0, 0xFF00FF00);
        filled->setPixel32(0, 0, 0xFF00FF00);
        EXPECT_EQ(sheet->source(), nullptr);
        EXPECT_EQ(std::memcmp(std::as_const(*sheet).data(), std::as_const(*filled).data(), n * 4), 0);
    }
    // A size no bitmap may have is refused as BitmapData refuses it.
    EXPECT_THROW(SolidPixels::sheet(0, 5, false, 0xFFFFFFFF), ArgumentError);
    EXPECT_THROW(SolidPixels::sheet(8192, 1, false, 0xFFFFFFFF), ArgumentError);
}
