// The native views inside a real headless run: a script's taps reach an alert
// before the stage, and screenshots show it over the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "StandInFixture.h"
#include "bridges/common/CommonANE.h"
#include "native/common/AlertView.h"
#include "native/common/CommonLibNative.h"
#include "rt/display/Stage.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/shell/Runtime.h"

namespace marbek::testing {
namespace {

class HeadlessAlertTest : public StandInTest {};

TEST_F(HeadlessAlertTest, ScriptTapsReachTheAlertFirstAndShotsShowIt) {
    marbek::native::registerCommonLibNative();
    // Where the alert's buttons will be: the layout depends only on the texts and the screen.
    marbek::native::AlertView probe("重置装扮", "确定要脱下所有衣服吗？", {"确定", "取消"});
    const auto second = probe.buttonRects().at(1);
    const auto box = probe.box();

    TempDir work("marbek-headless-alert");
    std::ofstream(work / "run.txt") << "wait 100\n"
                                    << "shot " << (work / "open.png") << "\n"
                                    << "tap 20 20\n"  // beside the alert: swallowed
                                    << "wait 100\n"
                                    << "tap " << second.x + second.w / 2 << " " << second.y + second.h / 2 << "\n"
                                    << "wait 100\n"
                                    << "shot " << (work / "closed.png") << "\n"
                                    << "tap 20 20\n"  // the game's again
                                    << "wait 100\n"
                                    << "quit\n";
    rt::RunOptions options;
    options.headless = true;
    options.script = work / "run.txt";
    options.storage = storage_.path();

    std::vector<int> answers;
    int stagePresses = 0;
    int code = -1;
    {
        rt::Runtime runtime(options);
        code = runtime.run([&](std::shared_ptr<rt::Stage> stage) {
            auto press = rt::fn([&stagePresses] { ++stagePresses; });
            stage->addEventListener("mouseDown", press);
            stage->addEventListener("touchBegin", press);
            marbek::CommonANE::getInstance()->alert(
                "重置装扮", "确定要脱下所有衣服吗？", "确定", rt::fn([&answers](int b) { answers.push_back(b); }),
                "取消");
        });
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(answers, std::vector<int>{1});
    EXPECT_EQ(stagePresses, 1);

    const rt::ArgbImage open = rt::image::readFile(work / "open.png");
    const rt::ArgbImage closed = rt::image::readFile(work / "closed.png");
    // Kept beside the test program for a person to look at.
    std::error_code ec;
    std::filesystem::create_directories("native-device-shots", ec);
    std::filesystem::copy_file(work / "open.png", "native-device-shots/alert-open.png",
                               std::filesystem::copy_options::overwrite_existing, ec);
    auto at = [](const rt::ArgbImage& img, double x, double y) {
        return img.pixels[static_cast<size_t>(y) * img.width + static_cast<size_t>(x)] & 0xFFFFFF;
    };
    EXPECT_EQ(at(closed, 5, 5), 0xFFFFFFu) << "the empty stage, once the alert is gone";
    EXPECT_LT(at(open, 5, 5) & 0xFF, 0xA0u) << "the stage dimmed under the alert";
    EXPECT_GT(at(open, box.x + 8, box.y + box.h / 2) & 0xFF, 0xE0u) << "the alert's box";
}

}  // namespace
}  // namespace marbek::testing
