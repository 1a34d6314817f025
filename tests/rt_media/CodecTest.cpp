// PNG and JPEG: what is written reads back as the same picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "rt/core/Errors.h"
#include "rt/files/AtomicFile.h"

#include "rt/pictures/ImageCodec.h"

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
    std::vector<uint8_t> png = rt::image::encodePng(img.ref());
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(0x89, png[0]);
    EXPECT_EQ('P', png[1]);
    const rt::ArgbImage back = rt::image::decode(png.data(), png.size());
    ASSERT_EQ(7, back.width);
    ASSERT_EQ(5, back.height);
    EXPECT_TRUE(back.damage.empty()) << back.damage;
    for (size_t i = 0; i < img.pixels.size(); ++i) {
        uint32_t a = img.pixels[i], b = back.pixels[i];
        for (int s = 0; s < 32; s += 8)  // un-premultiplying and back may move a channel by one
            EXPECT_LE(std::abs(int((a >> s) & 0xff) - int((b >> s) & 0xff)), 1) << "pixel " << i;
    }
}

// What a picture that cannot be decoded says: the player's error text names
// the format and the fault.
TEST(ImageCodec, DamagedBytesAreRefusedWithAReason) {
    std::vector<uint8_t> png = rt::image::encodePng(testPicture().ref());
    png.resize(png.size() / 2);
    const std::vector<uint8_t> big = rt::image::encodePng(rt::image::solid(40, 20, 0xFF102030));
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t maxSide;
        std::string says;
    } cases[] = {
        {"a PNG cut short", png, 8192, "Loaded file is an unknown type or damaged: PNG: "},
        {"neither format", {1, 2, 3}, 8192, "neither a PNG nor a JPEG picture"},
        {"nothing", {}, 8192, "neither a PNG nor a JPEG picture"},
        {"a JPEG header alone", {0xff, 0xd8, 0xff, 0xe0, 0, 1, 2}, 8192, "JPEG: "},
        {"a PNG over the side limit", big, 32, "PNG: "},
    };
    for (const auto& c : cases) {
        try {
            rt::image::decode(c.bytes.data(), c.bytes.size(), c.maxSide);
            ADD_FAILURE() << c.what << ": decoded";
        } catch (const rt::IOError& e) {
            EXPECT_EQ(e.errorID(), 2124) << c.what;
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

// Every pixel of a decoded picture comes from the file, whatever the memory
// it is decoded into held before (the buffer is not cleared first): a heap
// block of the picture's size is scribbled over and let go right before each
// decode, and the allocator hands that block out again for the pixels, so a
// pixel left unwritten would show the scribble.
TEST(ImageCodec, EveryDecodedPixelComesFromTheFile) {
    constexpr int kSide = 16;  // a small block, which the allocator reuses at once
    rt::ArgbImage stripes = rt::image::solid(kSide, kSide, 0xFF000000);
    for (size_t i = 0; i < stripes.pixels.size(); ++i)
        stripes.pixels[i] = rt::premultiply(i % 3 ? 255 : 0x40, uint8_t(i * 7), uint8_t(i / kSide * 13), 0x5A);
    const std::vector<uint8_t> png = rt::image::encodePng(stripes);
    const std::vector<uint8_t> jpeg = rt::image::encodeJpeg(rt::image::solid(kSide, kSide, 0xFF3060C0), 90);
    std::vector<uint8_t> cutJpeg = rt::image::encodeJpeg(stripes, 100);
    cutJpeg.resize(cutJpeg.size() - 60);
    const struct {
        const char* what;
        const std::vector<uint8_t>& bytes;
        bool damaged;
    } cases[] = {{"PNG", png, false}, {"JPEG", jpeg, false}, {"JPEG cut short", cutJpeg, true}};
    constexpr uint32_t kScribble = 0x00ABCDEFu;  // transparent with colour: never a premultiplied pixel
    for (const auto& c : cases) {
        for (int round = 0; round < 4; ++round) {
            { const rt::PixelBuffer scribble(size_t(kSide) * kSide, kScribble); }
            const rt::ArgbImage back = rt::image::decode(c.bytes.data(), c.bytes.size());
            ASSERT_EQ(back.pixels.size(), size_t(kSide) * kSide) << c.what;
            EXPECT_EQ(back.damage.empty(), !c.damaged) << c.what << ": " << back.damage;
            EXPECT_EQ(std::count(back.pixels.begin(), back.pixels.end(), kScribble), 0) << c.what;
            if (&c.bytes == &png) EXPECT_EQ(back.pixels, stripes.pixels) << "a PNG of opaque and translucent pixels";
        }
    }
}

// A screenshot file is replaced whole or not at all: a failure at any step
// before the new file takes the old one's place leaves the old picture, no
// temporary beside it, and a reason naming the file.
TEST(PngCodec, AFailedFileWriteLeavesThePreviousPictureWhole) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "codec-png-file";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "shot.png").string();
    const rt::ArgbImage before = rt::image::solid(4, 4, 0xFF00FF00u);
    ASSERT_NO_THROW(rt::image::writePngFile(path, before.ref()));
    auto names = [&dir] {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
        return out;
    };
    for (const char* step : {"created", "written", "synced"}) {
        rt::detail::setAtomicReplaceFaultHook([step](const char* at) {
            if (std::string(at) == step) throw rt::IOError(std::string("cannot go on after ") + at);
        });
        std::string error;
        try {
            rt::image::writePngFile(path, testPicture().ref());
            ADD_FAILURE() << "written despite a failure at " << step;
        } catch (const rt::IOError& e) {
            error = e.what();
        }
        rt::detail::setAtomicReplaceFaultHook(nullptr);
        EXPECT_NE(error.find(step), std::string::npos) << error;
        EXPECT_EQ(rt::image::readFile(path).pixels, before.pixels) << "after a failure at " << step;
        EXPECT_EQ(names(), std::vector<std::string>{"shot.png"}) << "after a failure at " << step;
    }
    // The same write without a failure replaces the picture.
    ASSERT_NO_THROW(rt::image::writePngFile(path, testPicture().ref()));
    EXPECT_EQ(rt::image::readFile(path).width, 7);
    EXPECT_EQ(names(), std::vector<std::string>{"shot.png"});
    const std::string nowhere = (dir / "no-such-folder" / "shot.png").string();
    for (const auto& fails : std::vector<std::function<void()>>{
             [&] { rt::image::writePngFile(nowhere, before.ref()); }, [&] { rt::image::readFile(nowhere); }}) {
        try {
            fails();
            ADD_FAILURE() << "no failure for a file in a folder that does not exist";
        } catch (const rt::IOError& e) {
            EXPECT_NE(std::string(e.what()).find("no-such-folder"), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(JpegCodec, EncodeDecodesBackToTheSameSizeAndColours) {
    rt::ArgbImage img;
    img.width = 64;
    img.height = 48;
    img.pixels.assign(64 * 48, 0xff2040c0u);
    for (int y = 0; y < 48; ++y)
        for (int x = 32; x < 64; ++x) img.pixels[size_t(y * 64 + x)] = 0xffe0e020u;
    std::vector<uint8_t> jpeg = rt::image::encodeJpeg(img.ref(), 80);
    ASSERT_GT(jpeg.size(), 100u);
    EXPECT_EQ(0xff, jpeg[0]);
    EXPECT_EQ(0xd8, jpeg[1]);
    const rt::ArgbImage back = rt::image::decode(jpeg.data(), jpeg.size());
    EXPECT_EQ(64, back.width);
    EXPECT_EQ(48, back.height);
    auto near = [](uint32_t p, uint32_t q) {
        for (int s = 0; s < 24; s += 8)
            if (std::abs(int((p >> s) & 0xff) - int((q >> s) & 0xff)) > 12) return false;
        return (p >> 24) == 0xff;
    };
    EXPECT_TRUE(near(back.pixels[10 * 64 + 8], 0xff2040c0u)) << std::hex << back.pixels[10 * 64 + 8];
    EXPECT_TRUE(near(back.pixels[10 * 64 + 56], 0xffe0e020u)) << std::hex << back.pixels[10 * 64 + 56];
    // Lower quality gives a smaller file of the same picture.
    EXPECT_LT(rt::image::encodeJpeg(img.ref(), 10).size(), rt::image::encodeJpeg(img.ref(), 100).size());
}


}  // namespace
