// The photo album: a copy of the picture at the call, saved as a PNG in the
// album folder, reported later on the loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TempDir.h"
#include "rt/shell/CameraRoll.h"
#include "rt/shell/Options.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/system/ErrorEvent.h"
#include "rt/system/Loop.h"

namespace {

struct CameraRollTest : ::testing::Test {
    marbek::testing::TempDir dir;
    void SetUp() override {
        rt::Loop::instance().resetForTests();
        rt::RunOptions o;
        o.storage = dir / "storage";
        rt::Options::set(o);
    }
    void TearDown() override {
        rt::Options::set(rt::RunOptions{});
        rt::Loop::instance().resetForTests();
    }
};

TEST_F(CameraRollTest, SavesThePictureAsItWasAtTheCall) {
    EXPECT_EQ(dir / "storage/album", rt::CameraRoll::albumDirectory());
    auto roll = rt::CameraRoll::make();
    std::vector<std::string> events;
    roll->addEventListener(rt::Event::COMPLETE, rt::fn([&events](rt::Event& e) { events.push_back(e.type()); }));
    auto bd = rt::BitmapData::make(12, 8, false, 0xFF336699);
    roll->addBitmapData(bd);
    bd->fillRect({0, 0, 12, 8}, 0xFFFF0000);  // changed after the call: not in the photo
    EXPECT_TRUE(events.empty()) << "never inside the call";
    rt::Loop::instance().pump();
    ASSERT_EQ(std::vector<std::string>{"complete"}, events);
    const rt::ArgbImage png = rt::image::readFile(roll->lastSavedPath());
    EXPECT_EQ(12, png.width);
    EXPECT_EQ(0xFF336699u, png.pixels[0]);

    roll->addBitmapData(bd);  // a second photo in the same second gets a name of its own
    rt::Loop::instance().pump();
    EXPECT_EQ(2, std::distance(std::filesystem::directory_iterator(dir / "storage/album"),
                               std::filesystem::directory_iterator{}));
}

TEST_F(CameraRollTest, AnUnwritableAlbumGivesAnErrorEvent) {
    std::filesystem::create_directories(dir / "storage");
    std::ofstream(dir / "storage/album") << "not a folder";
    auto roll = rt::CameraRoll::make();
    std::string text;
    roll->addEventListener(rt::ErrorEvent::ERROR, rt::fn([&text](rt::ErrorEvent& e) { text = e.text; }));
    roll->addBitmapData(rt::BitmapData::make(2, 2));
    rt::Loop::instance().pump();
    EXPECT_NE(std::string::npos, text.find("album")) << text;
    EXPECT_THROW(roll->addBitmapData(nullptr), rt::TypeError);
}

}  // namespace
