// The real program, headless, as a player uses it: the login bonus on the
// first start, free coins claimed when the button lights up, a photo taken,
// saved to the album and sent to a chat; a restart the same day pays nothing.
// And the ad wall against the loopback server, its bars tapped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include <nlohmann/json.hpp>

#include "framework/data/JGameConfig.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/system/Loop.h"
#include "support/EndToEnd.h"
#include "support/JsonLines.h"
#include "support/RemoteServerProcess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using marbek::testing::EndToEnd;
using marbek::testing::PixelBox;
using marbek::testing::jsonLines;
using marbek::testing::readText;

// Wait for the libraries, tap the start button; the login alert comes a
// second later and is dismissed.
constexpr const char* kPlay = "wait 7000\ntap 320 1020\nwait 1500\n";
constexpr const char* kAlertOk = "tap 320 640\nwait 300\n";
// Where the alert's box lies on the 640 x 1136 screen.
constexpr PixelBox kAlertBox{60, 460, 580, 590};
constexpr uint32_t kAlertWhite = 0xF4F4F4;


TEST(CoinsRun, FreeCoinsAreClaimedAndThePhotoReachesTheAlbumAndTheChat) {
    EndToEnd game;
    const std::string script = std::string(kPlay) + "shot login.png\n" + kAlertOk +
                               "wait 11000\n"              // the free coins light up
                               "tap 110 120\nwait 300\n"   // claimed
                               "shot claimed.png\n" + kAlertOk +
                               "tap 565 900\nwait 500\n"   // the options group
                               "tap 565 435\nwait 3000\n"  // the camera: flash, then the photo panel
                               "shot panel.png\n"
                               "tap 175 1079\nwait 500\n"  // save to the album
                               "shot saved.png\n" + kAlertOk +
                               "tap 65 950\nwait 500\n"    // send to a chat
                               "quit\n";
    auto run = game.run(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(run.missingShots.empty()) << run.missingShots.front();

    const int initial = 500, login = 100, free = 50;  // the game settings
    EXPECT_EQ(run.save.get("LOCAL_DATA_BAG").get("money").toInt32(), initial + login + free) << run.err;
    const rt::Value schedule = run.save.get("LOCAL_DATA_FREECOINS");
    ASSERT_TRUE(schedule.isArray()) << "the claim saved the schedule";
    EXPECT_EQ(schedule.at(1).toInt32(), -2);
    EXPECT_EQ(run.save.get("LOCAL_DATA_LOGIN").get("loginSequence").toInt32(), 1);

    // Both alerts were on screen; none over the photo panel before saving.
    EXPECT_GT(run.shot("login.png").countNear(kAlertWhite, 12, kAlertBox), 20000u);
    EXPECT_GT(run.shot("claimed.png").countNear(kAlertWhite, 12, kAlertBox), 20000u);
    EXPECT_LT(run.shot("panel.png").countNear(kAlertWhite, 12, kAlertBox), 2000u);
    EXPECT_GT(run.shot("saved.png").countNear(kAlertWhite, 12, kAlertBox), 20000u);

    // The album holds the photo of the scene, without the screen's buttons.
    const fs::path album = fs::path(game.storage()) / "album";
    std::vector<fs::path> pictures;
    for (const auto& e : fs::directory_iterator(album)) pictures.push_back(e.path());
    ASSERT_EQ(pictures.size(), 1u);
    const std::string png = readText(pictures[0].string());
    auto photo = rt::image::decode(reinterpret_cast<const uint8_t*>(png.data()), png.size());
    EXPECT_EQ(photo.width, 640u);
    EXPECT_EQ(photo.height, 960u);

    // The chat got the JPEG written beside the save.
    const fs::path temp = fs::path(game.storage()) / "temp.png";
    const std::string jpeg = readText(temp.string());
    ASSERT_GT(jpeg.size(), 3u);
    EXPECT_EQ(jpeg.substr(0, 3), "\xFF\xD8\xFF");
    const auto sent = jsonLines(fs::path(game.storage()) / "wechat.jsonl");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["kind"], "image");
    EXPECT_EQ(sent[0]["image"], temp.string());
    EXPECT_EQ(sent[0]["imageExists"], true);

    // A restart the same day: no bonus, no alert.
    auto again = game.run(std::string(kPlay) + "shot restart.png\nquit\n");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.save.get("LOCAL_DATA_BAG").get("money").toInt32(), initial + login + free);
    EXPECT_LT(again.shot("restart.png").countNear(kAlertWhite, 12, kAlertBox), 2000u);
    EXPECT_EQ(again.save.get("LOCAL_DATA_LOGIN").get("loginSequence").toInt32(), 1);
}

TEST(CoinsRun, TheAdWallSlidesInWithItsBarsAndATapOpensTheLinkAndIsCounted) {
    // The project's fixtures without the full-view campaign, so the bars show.
    marbek::testing::TempDir root("marbek-coins-remote");
    fs::copy(MARBEK_REMOTE_FIXTURES, root.path(), fs::copy_options::recursive);
    const fs::path list = fs::path(root.path()) / "mob/xml/campaign/campaign.xml";
    const std::string xml = readText(list.string());
    std::ofstream(list) << std::regex_replace(xml, std::regex(R"(<campaign>\s*<id>4</id>[\s\S]*?</campaign>)"), "");

    marbek::testing::RemoteServerProcess server(root.path());
    ASSERT_FALSE(server.base().empty()) << "remote-server did not start";
    EndToEnd game;
    // The start interstitial is closed first; the wall comes with play.
    // The network's answers reach the game at fixed frames (`wait net`, with
    // a limit only a server that never answers reaches).
    auto run = game.run("wait net 120000\nwait 7000\ntap 584 56\nwait 300\n"
                        "tap 320 1020\nwait net 120000\nwait 2500\n" + std::string(kAlertOk) +
                            "wait 2000\nshot wall.png\ntap 320 260\nwait 500\nquit\n",
                        {"--remote", server.base()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(run.missingShots.empty()) << run.err;

    // The bars' pictures are on screen: the two colours of the first bar's
    // checks, each over a good part of a bar's area.
    const std::string png = readText(root / "mob/img/campaign1.png");
    auto bar = rt::image::decode(reinterpret_cast<const uint8_t*>(png.data()), png.size());
    const uint32_t first = bar.pixels[0] & 0xFFFFFF;
    uint32_t second = first;
    for (size_t x = 0; x < size_t(bar.width) && second == first; ++x) second = bar.pixels[x] & 0xFFFFFF;
    ASSERT_NE(first, second);
    const auto& wall = run.shot("wall.png");
    EXPECT_GT(wall.countNear(first, 4, PixelBox{0, 60, 640, 220}), 20000u);
    EXPECT_GT(wall.countNear(second, 4, PixelBox{0, 60, 640, 220}), 20000u);

    EXPECT_TRUE(run.errHas("navigateToURL (browser off): http://example.invalid/game2")) << run.err;
    rt::Loop::instance().resetForTests();  // a fresh loop of this program for the request
    EXPECT_EQ(server.requestCounts()["interstitial.xml"], 1);
    size_t adLinks = 0;
    for (const auto& r : jsonLines(fs::path(game.storage()) / "analytics.jsonl"))
        if (r.dump().find("AdLink") != std::string::npos) ++adLinks;
    EXPECT_EQ(adLinks, 1u);
    rt::Loop::instance().resetForTests();
}

}  // namespace
