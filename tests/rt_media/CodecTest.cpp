// PNG and JPEG: what is written reads back as the same picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "rt/core/Errors.h"
#include "rt/files/AtomicFile.h"

#include "rt/pictures/JpegCodec.h"
#include "rt/pictures/PngCodec.h"

namespace {

// A 7 x 5 picture: opaque colour bands, and a translucent column on the right.
rt::ArgbImage testPicture() {
    rt::ArgbImage img;
    img.width = 7;
    img.height = 5;
    img.pixels.resize(35);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            uint8_t r = uint8_t(x * 40), g = uint8_t(y * 60), b = 200;
            img.pixels[size_t(y * 7 + x)] = rt::premultiply(x == 6 ? 128 : 255, r, g, b);
        }
    img.pixels[0] = 0;  // fully transparent
    return img;
}

TEST(PngCodec, RoundTripKeepsPremultipliedPixels) {
    rt::ArgbImage img = testPicture();
    std::vector<uint8_t> png = rt::encodePng(img.ref());
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(0x89, png[0]);
    EXPECT_EQ('P', png[1]);
    std::string error;
    auto back = rt::decodePng(png, &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(7, back->width);
    ASSERT_EQ(5, back->height);
    for (size_t i = 0; i < img.pixels.size(); ++i) {
        uint32_t a = img.pixels[i], b = back->pixels[i];
        for (int s = 0; s < 32; s += 8)  // un-premultiplying and back may move a channel by one
            EXPECT_LE(std::abs(int((a >> s) & 0xff) - int((b >> s) & 0xff)), 1) << "pixel " << i;
    }
}

TEST(PngCodec, DamagedBytesAreRefusedWithAReason) {
    std::vector<uint8_t> png = rt::encodePng(testPicture().ref());
    png.resize(png.size() / 2);
    std::string error;
    EXPECT_FALSE(rt::decodePng(png, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(rt::decodePng({1, 2, 3}, &error));
}

// A screenshot file is replaced whole or not at all: a failure at any step
// before the new file takes the old one's place leaves the old picture, no
// temporary beside it, and a reason naming the file.
TEST(PngCodec, AFailedFileWriteLeavesThePreviousPictureWhole) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "codec-png-file";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "shot.png").string();
    rt::ArgbImage before;
    before.width = before.height = 4;
    before.pixels.assign(16, 0xFF00FF00u);
    std::string error;
    ASSERT_TRUE(rt::writePngFile(path, before.ref(), &error)) << error;
    auto names = [&dir] {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
        return out;
    };
    for (const char* step : {"created", "written", "synced"}) {
        rt::detail::setAtomicReplaceFaultHook([step](const char* at) {
            if (std::string(at) == step) throw rt::IOError(std::string("cannot go on after ") + at);
        });
        error.clear();
        EXPECT_FALSE(rt::writePngFile(path, testPicture().ref(), &error)) << step;
        rt::detail::setAtomicReplaceFaultHook(nullptr);
        EXPECT_NE(error.find(step), std::string::npos) << error;
        auto kept = rt::readPngFile(path, &error);
        ASSERT_TRUE(kept) << error;
        EXPECT_EQ(kept->pixels, before.pixels) << "after a failure at " << step;
        EXPECT_EQ(names(), std::vector<std::string>{"shot.png"}) << "after a failure at " << step;
    }
    // The same write without a failure replaces the picture.
    ASSERT_TRUE(rt::writePngFile(path, testPicture().ref(), &error)) << error;
    EXPECT_EQ(rt::readPngFile(path)->width, 7);
    EXPECT_EQ(names(), std::vector<std::string>{"shot.png"});
    EXPECT_FALSE(rt::writePngFile((dir / "no-such-folder" / "shot.png").string(), before.ref(), &error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

TEST(JpegCodec, EncodeDecodesBackToTheSameSizeAndColours) {
    rt::ArgbImage img;
    img.width = 64;
    img.height = 48;
    img.pixels.assign(64 * 48, 0xff2040c0u);
    for (int y = 0; y < 48; ++y)
        for (int x = 32; x < 64; ++x) img.pixels[size_t(y * 64 + x)] = 0xffe0e020u;
    std::vector<uint8_t> jpeg = rt::encodeJpeg(img.ref(), 80);
    ASSERT_GT(jpeg.size(), 100u);
    EXPECT_EQ(0xff, jpeg[0]);
    EXPECT_EQ(0xd8, jpeg[1]);
    std::string error;
    auto back = rt::decodeJpeg(jpeg, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(64, back->width);
    EXPECT_EQ(48, back->height);
    auto near = [](uint32_t p, uint32_t q) {
        for (int s = 0; s < 24; s += 8)
            if (std::abs(int((p >> s) & 0xff) - int((q >> s) & 0xff)) > 12) return false;
        return (p >> 24) == 0xff;
    };
    EXPECT_TRUE(near(back->pixels[10 * 64 + 8], 0xff2040c0u)) << std::hex << back->pixels[10 * 64 + 8];
    EXPECT_TRUE(near(back->pixels[10 * 64 + 56], 0xffe0e020u)) << std::hex << back->pixels[10 * 64 + 56];
    // Lower quality gives a smaller file of the same picture.
    EXPECT_LT(rt::encodeJpeg(img.ref(), 10).size(), rt::encodeJpeg(img.ref(), 100).size());
}

TEST(JpegCodec, DamagedBytesAreRefused) {
    std::string error;
    EXPECT_FALSE(rt::decodeJpeg({0xff, 0xd8, 0xff, 0xe0, 0, 1, 2}, &error));
    EXPECT_NE(std::string::npos, error.find("JPEG"));
}

}  // namespace
