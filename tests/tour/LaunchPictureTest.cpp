// The landscape launch picture the document keeps at hand: its class makes a
// bitmap of the file beside the program, and a folder without the file gives
// an empty bitmap and a message instead of a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "framework/system/JDocument.h"
#include "rt/display/BitmapData.h"
#include "rt/files/File.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/system/Loop.h"
#include "support/LoadedArt.h"
#include "support/TempDir.h"
#include "support/TraceCapture.h"

namespace marbek::testing {
namespace {

class LaunchPicture : public ::testing::Test {
protected:
    void SetUp() override { rt::Loop::instance().resetForTests(); }
    void TearDown() override { rt::Loop::instance().resetForTests(); }
};

TEST_F(LaunchPicture, TheDocumentsClassShowsTheFileBesideTheProgram) {
    const auto assets = std::filesystem::path(assetDir());
    const auto file = assets / "Default-Landscape.png";
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    rt::File::setApplicationDirectory(assets.parent_path().string());

    auto doc = std::make_shared<JDocument>();  // off stage: nothing starts
    ASSERT_TRUE(doc->BMD);
    auto picture = doc->BMD();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->className(), "Default-Landscape_png");
    EXPECT_EQ(picture->pixelSnapping(), "auto");
    EXPECT_FALSE(picture->smoothing());
    auto data = picture->bitmapData();
    ASSERT_TRUE(data);

    // The same pixels as the file decoded on its own, in a landscape frame.
    {
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto px = rt::image::decode(raw.data(), raw.size());
        ASSERT_EQ(data->width(), px.width);
        ASSERT_EQ(data->height(), px.height);
        EXPECT_GT(px.width, px.height);
        for (int y = 0; y < px.height; y += 97)
            for (int x = 0; x < px.width; x += 89)
                ASSERT_EQ(data->getPixel32(x, y), px.pixels[size_t(y) * size_t(px.width) + size_t(x)]) << x << "," << y;
    }
    // A second picture shares the decoded pixels instead of reading the file again.
    EXPECT_EQ(doc->BMD()->bitmapData(), data);
}

TEST_F(LaunchPicture, AMissingFileGivesAnEmptyBitmapAndSaysWhich) {
    TempDir empty("marbek-no-launch-picture");
    rt::File::setApplicationDirectory(empty.path());
    TraceCapture trace;
    auto picture = std::make_shared<JDocument>()->BMD();
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->bitmapData());
    EXPECT_TRUE(trace.contains("Default-Landscape.png")) << trace.text();
}

}  // namespace
}  // namespace marbek::testing
