// The bootstrap, headless: scripted input reaches the display list, runs end
// as asked, screenshots are PNGs of the screen, failures give exit codes.
#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDir.h"
#include "rt/display/MouseEvent.h"
#include "rt/display/Shape.h"
#include "rt/display/Sprite.h"
#include "rt/display/Stage.h"
#include "rt/display/TouchEvent.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/shell/Runtime.h"
#include "rt/system/Keyboard.h"
#include "rt/system/KeyboardEvent.h"
#include "rt/system/Loop.h"
#include "rt/system/NativeApplication.h"
#include "rt/system/Multitouch.h"

namespace {

// The Loop is a single shared instance. It is reset before and after each test so that a quit
// request or other state from one run does not reach the next.
struct RuntimeTest : ::testing::Test {
    marbek::testing::TempDir dir;

    void SetUp() override { rt::Loop::instance().resetForTests(); }
    void TearDown() override { rt::Loop::instance().resetForTests(); }

    // Builds headless options on a 200 x 300 screen with storage in the temporary folder. A
    // non-empty script is written to script.txt and passed with --script; an empty one adds no
    // script option.
    rt::RunOptions options(const std::string& device, const std::string& script) {
        std::vector<std::string> args = {"--headless", "--device", device, "--screen", "200x300",
                                         "--storage", dir / "storage"};
        if (!script.empty()) {
            std::ofstream(dir / "script.txt") << script;
            args.push_back("--script");
            args.push_back(dir / "script.txt");
        }
        return rt::RunOptions::parse(args);
    }

    // A 100 x 50 button at (50, 100) that records how it was hit.
    static std::shared_ptr<rt::Sprite> addButton(const std::shared_ptr<rt::Stage>& stage, std::vector<std::string>& log) {
        auto b = rt::Sprite::make();
        b->graphics()->beginFill(0x2196F3);
        b->graphics()->drawRect(0, 0, 100, 50);
        b->setX(50);
        b->setY(100);
        stage->addChild(b);
        // Both a touch-tap listener and a click listener are added, so the log shows which kind of
        // event the device's input produced. Entries read "type@time", and the tests compare only
        // the part before '@'.
        for (const char* type : {rt::TouchEvent::TOUCH_TAP, rt::MouseEvent::CLICK})
            b->addEventListener(type, rt::fn([&log, type](rt::Event& e) {
                log.push_back(std::string(type) + "@" + std::to_string(rt::getTimer()));
            }));
        return b;
    }
};

TEST_F(RuntimeTest, ScriptedTapReachesTheButtonAsTouchOnPhones) {
    std::vector<std::string> log;
    // The tap at (10, 10) misses the button's 50..150 x 100..150. The tap at (60, 110) hits it.
    rt::Runtime runtime(options("ios", "wait 100\ntap 10 10\ntap 60 110\nwait 50\nquit\n"));
    const int code = runtime.run([&](std::shared_ptr<rt::Stage> stage) {
        rt::Multitouch::setInputMode(rt::MultitouchInputMode::TOUCH_POINT);
        stage->setFrameRate(50);
        addButton(stage, log);
    });
    EXPECT_EQ(0, code);
    ASSERT_EQ(1u, log.size()) << "the tap beside the button does not count";
    EXPECT_EQ(rt::TouchEvent::TOUCH_TAP, log[0].substr(0, log[0].find('@')));
    EXPECT_TRUE(rt::Loop::instance().quitRequested());
}

TEST_F(RuntimeTest, DesktopClicksAndEndsAfterTheGivenFrames) {
    std::vector<std::string> log;
    // frames is set after parsing. The script has no quit line, so the run must last exactly 30
    // frames.
    rt::RunOptions o = options("desktop", "tap 60 110\n");
    o.frames = 30;
    rt::Runtime runtime(o);
    EXPECT_EQ(0, runtime.run([&](std::shared_ptr<rt::Stage> stage) { addButton(stage, log); }));
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ(rt::MouseEvent::CLICK, log[0].substr(0, log[0].find('@')));
    EXPECT_EQ(30u, runtime.framesRun()) << "a run without quit lasts the frames asked for";
}

TEST_F(RuntimeTest, ScreenshotIsAPngOfTheScreenShowingTheStage) {
    // The shot goes into a mid folder that does not exist yet. The test reads the file back from
    // there.
    rt::RunOptions o = options("ios", "wait 10\nshot " + (dir / "mid/shot1.png") + "\n");
    o.screenshot = dir / "end.png";
    rt::Runtime runtime(o);
    std::vector<std::string> log;
    EXPECT_EQ(0, runtime.run([&](std::shared_ptr<rt::Stage> stage) {
        stage->setColor(0x000000);
        addButton(stage, log);
    }));
    // Each image is 200 x 300. Pixel (10, 10) is the black stage, and row 120, column 100 falls
    // inside the button.
    for (const std::string name : {"mid/shot1.png", "end.png"}) {
        const rt::ArgbImage png = rt::image::readFile(dir / name);
        EXPECT_EQ(200, png.width);
        EXPECT_EQ(300, png.height);
        EXPECT_EQ(0xFF000000u, png.pixels[10 * 200 + 10]) << "stage colour";
        EXPECT_EQ(0xFF2196F3u, png.pixels[120 * 200 + 100]) << "the button";
    }
}

TEST_F(RuntimeTest, BackKeyLeavesUnlessAListenerKeepsItAndFocusBecomesActivation) {
    std::vector<std::string> events;
    auto app = rt::NativeApplication::nativeApplication();
    for (const char* type : {rt::Event::ACTIVATE, rt::Event::DEACTIVATE})
        app->addEventListener(type, rt::fn([&events, type](rt::Event&) { events.push_back(type); }));
    auto keep = rt::fn([&events](rt::KeyboardEvent& e) {
        events.push_back("key " + std::to_string(e.keyCode));
        e.preventDefault();
    });
    // The listener calls preventDefault, which is what keeps the back key from ending the run.
    app->addEventListener(rt::KeyboardEvent::KEY_DOWN, keep);
    {
        rt::Runtime runtime(options("android", "deactivate\nactivate\nkey back\nwait 100\n"));
        EXPECT_EQ(0, runtime.run(nullptr));
        EXPECT_FALSE(rt::Loop::instance().quitRequested()) << "the listener kept the application";
    }
    // The first "activate" comes before the script's deactivate, at the start of the run. The key
    // code is checked as it is reported.
    const std::vector<std::string> expected = {"activate", "deactivate", "activate", "key 16777238"};
    EXPECT_EQ(expected, events);

    app->removeEventListener(rt::KeyboardEvent::KEY_DOWN, keep);
    // Clearing the quit request first means the check below reflects only the second run.
    rt::Loop::instance().clearQuit();
    rt::Runtime runtime(options("android", "key back\nwait 1000\n"));
    EXPECT_EQ(0, runtime.run(nullptr));
    EXPECT_TRUE(rt::Loop::instance().quitRequested()) << "an unhandled back key leaves";
    // The script waits 1000, but the back key ends the run within 10 frames.
    EXPECT_LT(runtime.framesRun(), 10u);
}

// runProgram returns 2 for a bad script or a bad option, 0 for --help, and 1 for a run that fails.
TEST_F(RuntimeTest, FailuresEndWithAMessageAndAnExitCode) {
    std::ofstream(dir / "bad.txt") << "wait 10\nfly 1 2\n";
    const std::string bad = dir / "bad.txt";
    const char* badScript[] = {"marbek", "--headless", "--script", bad.c_str()};
    // "fly" is not a script command, so runProgram returns the same 2 as a bad option.
    EXPECT_EQ(2, rt::runProgram(4, badScript, nullptr));
    const char* badOption[] = {"marbek", "--frames", "zero"};
    EXPECT_EQ(2, rt::runProgram(3, badOption, nullptr));
    const char* help[] = {"marbek", "--help"};
    EXPECT_EQ(0, rt::runProgram(2, help, nullptr));

    // A shot that cannot be written ends the run at once.
    std::ofstream(dir / "blocker") << "a file where a folder should be";
    std::ofstream(dir / "shot.txt") << "shot " << (dir / "blocker/x.png") << "\nwait 100000\n";
    const std::string shot = dir / "shot.txt";
    const char* failing[] = {"marbek", "--headless", "--screen", "20x20", "--script", shot.c_str()};
    EXPECT_EQ(1, rt::runProgram(6, failing, nullptr));

    // An exception from the start function is a failed run, not a crash.
    const char* plain[] = {"marbek", "--headless", "--screen", "20x20"};
    // rt::Error thrown from the start function becomes exit code 1.
    EXPECT_EQ(1, rt::runProgram(4, plain, [](std::shared_ptr<rt::Stage>) { throw rt::Error("no art"); }));
}

}  // namespace
