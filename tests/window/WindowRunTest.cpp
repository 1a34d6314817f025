// The real program in its window, on a virtual X display: the same script as
// a headless run, the same picture at the end, a clean exit that leaves only
// whole files. Skipped where xvfb-run is not installed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <string>

#include "rt/io/ImageCodec.h"
#include "support/EndToEnd.h"
#include "support/TempDir.h"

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

// Start, then the shop: a still screen once its slide is over. The desktop
// profile on a tall screen shows no alert and no advertisement that could
// come at a different moment in the two runs.
// The window runs on the wall clock: the waits leave room for a busy machine.
constexpr const char* kScript = "wait 8000\ntap 320 1020\nwait 7000\ntap 68 885\nwait 4000\nshot shop.png\nquit\n";
const std::vector<std::string> kArgs{"--device", "desktop", "--screen", "640x1136", "--no-browser",
                                     "--remote", "http://127.0.0.1:1"};

TEST(WindowRun, TheWindowShowsWhatTheHeadlessRunShowsAndExitsCleanly) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";

    TempDir work("marbek-window-run");
    const fs::path dir = work.path();
    const fs::path storage = dir / "storage";
    fs::create_directories(storage);
    std::ofstream(dir / "script.txt") << kScript;
    // The test runner picks SDL's dummy video driver for the headless runs; the
    // window run uses the X display.
    std::string command = "cd '" + dir.string() + "' && env -u SDL_VIDEODRIVER xvfb-run -a '" + EndToEnd::binary() + "' --storage '" +
                          storage.string() + "' --script script.txt";
    for (const auto& a : kArgs) command += " '" + a + "'";
    command += " > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    std::string err;
    {
        std::ifstream in(dir / "err.txt");
        err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_TRUE(WIFEXITED(status)) << err;
    ASSERT_EQ(WEXITSTATUS(status), 0) << err;
    ASSERT_TRUE(fs::exists(dir / "shop.png")) << err;

    // Closing left whole files only: the save and nothing beside it.
    ASSERT_TRUE(fs::exists(storage / "save4.txt"));
    EXPECT_GT(fs::file_size(storage / "save4.txt"), 0u);
    for (const auto& e : fs::directory_iterator(storage)) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        EXPECT_NE(name.back(), '~') << name;
    }

    EndToEnd game;
    auto headless = game.run(kScript, kArgs);
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    const Picture& still = headless.shot("shop.png");

    // The window's frame against the headless frame: the same pixels, but
    // for a few where the two clocks may part (the free coins' countdown).
    std::ifstream in(dir / "shop.png", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto px = rt::image::decode(bytes.data(), bytes.size());
    Picture window;
    window.width = px.width;
    window.height = px.height;
    window.argb = px.argb;
    ASSERT_EQ(window.width, still.width);
    ASSERT_EQ(window.height, still.height);
    EXPECT_LT(window.countChanged(still, 8), 2000u);
    EXPECT_EQ(window.countChanged(still, 8, PixelBox{0, 160, 640, 1136}), 0u) << "the shop's grid and buttons";
}

}  // namespace
}  // namespace marbek::testing
