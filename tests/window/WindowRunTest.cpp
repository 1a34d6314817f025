// The real program in its window, on a virtual X display: the script's taps
// go through SDL's own event queue and the window's event code, a top is
// bought in the shop, and the script closes the window as its user does (a
// close request through the same queue). The picture the window showed is
// the headless run's picture; the program exits with 0 and leaves a whole
// save with the purchase in it and no temporary beside it. Skipped where
// xvfb-run is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "game/coins/JFreeCoinsControl.h"
#include "game/flow/JUI_Game.h"
#include "rt/files/Json.h"
#include "support/EndToEnd.h"

namespace marbek::testing {
namespace {

namespace fs = std::filesystem;

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string all = path;
    for (size_t start = 0; start <= all.size();) {
        size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        if (end > start && fs::exists(fs::path(all.substr(start, end - start)) / program)) return true;
        start = end + 1;
    }
    return false;
}

// Start, the shop, its tops, the second top, yes: bought; the shop stands
// still once its slides are over. The desktop profile on a tall screen
// shows no alert and no advertisement that could come at a different moment
// in the two runs. The window runs on the wall clock: the waits leave room
// for a busy machine. A headless run ends `close` as it ends `quit`.
constexpr const char* kScript =
    "wait 8000\ntap 320 1020\nwait 7000\n"  // start
    "tap 68 885\nwait 4000\n"               // the shop
    "tap 245 150\nwait 3000\ntap 245 175\nwait 2000\n"  // its tops, the second one
    "tap 200 562\nwait 4000\n"              // yes
    "shot bought.png\nclose\n";
// At 1:1 the window's pixels are the stage's; the display has room for it.
const std::vector<std::string> kArgs{"--device", "desktop", "--screen", "640x1136", "--zoom", "1", "--no-browser",
                                     "--remote", "http://127.0.0.1:1"};
const std::vector<std::string> kXvfb{"xvfb-run", "-a", "-s", "-screen 0 800x1200x24"};
constexpr int kTopTwo = 2002, kTopTwoPrice = 170, kNewPlayerCoins = 500;

// Each 2 x 2 block of the stage's pixels averaged: what a window at half
// scale shows when it filters linearly between pixel centres.
Picture halved(const Picture& p) {
    Picture h;
    h.width = p.width / 2;
    h.height = p.height / 2;
    h.argb.resize(size_t(h.width) * h.height);
    for (uint32_t y = 0; y < h.height; ++y)
        for (uint32_t x = 0; x < h.width; ++x) {
            uint32_t out = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                uint32_t sum = 0;
                for (uint32_t dy = 0; dy < 2; ++dy)
                    for (uint32_t dx = 0; dx < 2; ++dx) sum += (p.at(2 * x + dx, 2 * y + dy) >> shift) & 0xFF;
                out |= ((sum + 2) / 4) << shift;
            }
            h.argb[size_t(y) * h.width + x] = out;
        }
    return h;
}

// The same script headless, once for every window run it is held against.
class WindowRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!onPath("xvfb-run")) return;
        headless_ = new EndToEnd();
        still_ = new RunResult(headless_->run(kScript, kArgs));
    }
    static void TearDownTestSuite() {
        delete still_;
        delete headless_;
        still_ = nullptr;
        headless_ = nullptr;
    }
    void SetUp() override {
        if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
        ASSERT_EQ(still_->exitCode, 0) << still_->err;
        ASSERT_TRUE(still_->missingShots.empty()) << still_->err;
    }
    static EndToEnd* headless_;
    static RunResult* still_;
};
EndToEnd* WindowRun::headless_ = nullptr;
RunResult* WindowRun::still_ = nullptr;

TEST_F(WindowRun, TapsThroughTheWindowsQueueShowTheHeadlessPictureAndCloseLeavesAWholeSave) {
    EndToEnd windowed;
    const fs::path metrics = fs::path(windowed.storage()) / "metrics.json";
    std::vector<std::string> args = kArgs;
    args.insert(args.end(), {"--metrics", metrics.string()});
    auto window = windowed.runInWindow(kXvfb, kScript, args);
    ASSERT_EQ(window.exitCode, 0) << window.err;
    ASSERT_TRUE(window.missingShots.empty()) << window.err;

    // Closing left a whole save holding the purchase made just before, and
    // nothing beside it that a write left behind.
    ASSERT_EQ(window.saveError, "");
    ASSERT_TRUE(window.save.isObject()) << "no save";
    const rt::Value bag = window.save.get("LOCAL_DATA_BAG");
    ASSERT_TRUE(bag.isObject());
    EXPECT_EQ(bag.get("money").toInt32(), kNewPlayerCoins - kTopTwoPrice);
    bool owned = false;
    if (auto list = bag.get("list").asArray())
        for (const auto& v : list->toVector()) owned = owned || v.toInt32() == kTopTwo;
    EXPECT_TRUE(owned) << "the top bought before the close";
    for (const auto& e : fs::directory_iterator(windowed.storage())) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        EXPECT_NE(name.back(), '~') << name;
    }

    // The window's pixels as shown against the headless frame: the same, but
    // for a few where the two clocks may part (the free coins' countdown).
    const Picture& shown = window.shot("bought.png");
    const Picture& frame = still_->shot("bought.png");
    ASSERT_EQ(shown.width, frame.width);
    ASSERT_EQ(shown.height, frame.height);
    EXPECT_LT(shown.countChanged(frame, 8), 2000u);
    EXPECT_EQ(shown.countChanged(frame, 8, PixelBox{0, 160, 640, 1136}), 0u) << "the shop's grid and buttons";

    // The window sends up only what changed: frames after the first send up
    // less than the whole screen, and once the shop stands still frames send
    // up nothing at all. It stands still from a second after the purchase
    // until the free coins' ad offer lights up its button, which the game
    // screen times from its opening: no sooner than 20 s after the start tap.
    // Both moments are read off the run's own record (the script's lines as
    // they started), as a loaded machine moves the script's steps later
    // against the game's timers by a frame or more each.
    std::ifstream in(metrics);
    ASSERT_TRUE(in) << "no metrics written";
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const rt::Value record = rt::json::parse(text);
    auto lineStarted = [&](int line) {
        const std::string what = "script line " + std::to_string(line);
        if (auto marks = record.get("milestones").asArray())
            for (const auto& m : marks->toVector())
                if (m.get("what").toString() == what) return m.get("ms").toNumber();
        ADD_FAILURE() << "no milestone \"" << what << "\"";
        return 0.0;
    };
    // The start tap, and the wait after the purchase (begun once "yes" was let go).
    constexpr int kStartTapLine = 2, kAfterPurchaseLine = 11;
    constexpr double kPurchaseSettlesMs = 1000;
    constexpr double kOfferAfterStartTapMs =
        marbek::JUI_Game::AD_OFFER_DELAY_MS + marbek::JFreeCoinsControl::AD_OFFER_DELAY_MS;
    const double stillFrom = lineStarted(kAfterPurchaseLine) + kPurchaseSettlesMs;
    const double offerFrom = lineStarted(kStartTapLine) + kOfferAfterStartTapMs;
    auto frames = record.get("frames").asArray();
    ASSERT_TRUE(frames && frames->length() > 1);
    const std::vector<rt::Value> all = frames->toVector();
    // Timed by its frames' starts, not counted in frames: a loaded machine
    // runs fewer of them in the same time.
    auto frameStart = [](const rt::Value& f) { return f.asArray()->toVector()[0].toNumber(); };
    ASSERT_GT(frameStart(all.back()) - frameStart(all.front()), 10000.0) << "a run of more than ten seconds";
    const double screen = 640.0 * 1136.0;
    size_t partial = 0, stillFrames = 0, stillSent = 0;
    for (const auto& f : all) {
        const std::vector<rt::Value> v = f.asArray()->toVector();
        const double start = v[0].toNumber(), update = v[1].toNumber(), sent = v[4].toNumber();
        if (sent > 0 && sent < screen) ++partial;
        // The game's timers fire within a frame's update: a frame whose
        // update ended before the offer was due cannot show it.
        if (start > stillFrom && start + update < offerFrom) {
            ++stillFrames;
            if (sent > 0) ++stillSent;
        }
    }
    EXPECT_GT(partial, 10u) << "changed frames sent up in part";
    EXPECT_GT(stillFrames, 20u);
    EXPECT_EQ(stillSent, 0u) << "frames of a still screen sent up";
}

// At half scale the window scales each changed box into its pixels: after
// the same partial presents it shows the headless frame at half size, with
// no box left behind at the old picture and no seam where boxes meet.
TEST_F(WindowRun, AtHalfScaleTheWindowShowsTheHeadlessPictureHalved) {
    EndToEnd windowed;
    std::vector<std::string> args = kArgs;
    const auto zoom = std::find(args.begin(), args.end(), "--zoom");
    ASSERT_NE(zoom, args.end());
    *(zoom + 1) = "0.5";
    auto window = windowed.runInWindow(kXvfb, kScript, args);
    ASSERT_EQ(window.exitCode, 0) << window.err;
    ASSERT_TRUE(window.missingShots.empty()) << window.err;

    const Picture& shown = window.shot("bought.png");
    const Picture frame = halved(still_->shot("bought.png"));
    ASSERT_EQ(shown.width, frame.width);
    ASSERT_EQ(shown.height, frame.height);
    EXPECT_LT(shown.countChanged(frame, 8), 500u);
    EXPECT_EQ(shown.countChanged(frame, 8, PixelBox{0, 80, 320, 568}), 0u) << "the shop's grid and buttons";
}

}  // namespace
}  // namespace marbek::testing
