// The program run headless, as a player starts it, up to its start screen:
// the screenshot shows the title picture of the screen's proportion with the
// start button drawn where the art puts it.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sys/wait.h>

#include "GameFixture.h"
#include "rt/display/Bitmap.h"
#include "rt/display/BitmapData.h"
#include "rt/display/MovieClip.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/render/Renderer.h"
#include "rt/system/ClassRegistry.h"

using namespace marbek;
using namespace marbek::testing;

namespace {

// exitCode is -1 unless the program exited normally. err holds its stderr text. shot stays empty
// when no PNG was written.
struct ProgramRun {
    int exitCode = -1;
    std::string err;
    rt::ArgbImage shot;
};

// Runs the program through the shell in a fresh temporary folder, headless for 120 frames, with
// its storage and screenshot inside that folder. stdout is discarded and stderr goes to a file.
// Paths are single-quoted so spaces survive the shell.
ProgramRun runProgram(const std::string& args) {
    TempDir work("marbek-run");
    const std::string shot = work.path() + "/out.png", err = work.path() + "/err.txt";
    const std::string cmd = std::string("'") + MARBEK_PROGRAM + "' --headless --frames 120 --storage '" + work.path() +
                            "/storage' --screenshot '" + shot + "' " + args + " 2>'" + err + "' >/dev/null";
    ProgramRun run;
    const int status = std::system(cmd.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = readText(err);
    const std::string png = readText(shot);
    if (!png.empty()) run.shot = rt::image::decode(reinterpret_cast<const uint8_t*>(png.data()), png.size());
    return run;
}

// Unpremultiplies and drops alpha, so colours compare the same whether or not a pixel was
// premultiplied.
uint32_t straight(uint32_t p) { return rt::BitmapData::unpremultiply(p) & 0xFFFFFF; }

// Compares each RGB channel within the tolerance. For example, 0x102030 and 0x152030 differ by 5
// in red, so they are near at tolerance 6 but not at 4.
bool near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {16, 8, 0})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

struct StartScreenRunTest : GameTest {};

struct RunCase {
    const char* option;
    int height;
    int frame;
    const char* picture;
};

TEST_F(StartScreenRunTest, TheHeadlessProgramShowsTheStartScreenOfTheScreensProportion) {
    // The default run renders 640 x 1136 and uses frame 2 with Main_1136; 640 x 960 uses frame 1
    // with Main_960.
    for (auto c : {RunCase{"", 1136, 2, "Main_1136"}, RunCase{"--screen 640x960", 960, 1, "Main_960"}}) {
        SCOPED_TRACE(c.height);
        ProgramRun run = runProgram(c.option);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_EQ(run.shot.width, 640u);
        ASSERT_EQ(run.shot.height, uint32_t(c.height));
        std::set<uint32_t> colours;
        for (auto p : run.shot.pixels) colours.insert(straight(p));
        // More than 500 distinct colours rules out a blank or flat screenshot.
        EXPECT_GT(colours.size(), 500u) << "a blank screen";

        // The same screen drawn here from the art: the start button's pixels must match.
        TearDown();
        SetUp();
        useAllRealLibraries();
        startSystem("ios", 640, c.height);
        ASSERT_TRUE(loadLibrary("1_UI.swf"));
        ASSERT_TRUE(loadLibrary("0_UI.swf"));
        auto view = ctrl->LoadControl()->getClassByName("1_UI.swf", "StartGameView").as<rt::Class>()->construct().as<rt::MovieClip>();
        view->gotoAndStop(c.frame);
        auto pixels = ctrl->LoadControl()->getClassByName("0_UI.swf", c.picture).as<rt::Class>()->construct().as<rt::BitmapData>();
        // Index 0 puts the picture beneath every child of the view.
        view->addChildAt(rt::Bitmap::make(pixels, "auto", true), 0);
        auto button = view->getChildByName("btn_startGame");
        ASSERT_TRUE(button);
        auto page = rt::Stage::create(640, c.height);
        page->addChild(view);
        rt::Renderer renderer;
        renderer.renderStage(*page, 640, c.height);
        const auto art = renderer.frame();
        // Bounds are taken in page coordinates, which match the screenshot's pixels because both
        // are 640 wide at the same height.
        auto box = button->getBounds(page);
        int inside = 0, same = 0, differsFromPicture = 0;
        // The 2-pixel inset skips the edges, where anti-aliasing can differ between the two
        // renders.
        for (int y = int(box->y) + 2; y < int(box->y + box->height) - 2; ++y)
            for (int x = int(box->x) + 2; x < int(box->x + box->width) - 2; ++x) {
                ++inside;
                const uint32_t want = straight(art.row(y)[x]);
                same += near(straight(run.shot.pixels[size_t(y) * 640 + size_t(x)]), want, 6);
                // Counts pixels where the art differs from the bare picture by more than 24.
                // Enough of these show the match is on the button, not just the background.
                differsFromPicture += !near(want, straight(pixels->getPixel32(x, y)), 24);
            }
        ASSERT_GT(inside, 1000);
        EXPECT_GT(differsFromPicture, inside / 3) << "the button covers its part of the picture";
        EXPECT_GT(same, inside * 95 / 100) << "the start button is drawn where the art puts it";
    }
}

TEST_F(StartScreenRunTest, AMissingLibraryLeavesTheLogoUpAndSaysWhichFile) {
    // A program folder without the icon library.
    const std::string dir = appDir->path();
    // Every library except 3_Icon.swf is provided, plus both logos and the xml folder.
    for (const char* n : {"0_UI.swf", "1_UI.swf", "2_Model.zip", "4_Sound.swf", "5_Bg.swf"}) useRealAsset(n);
    for (const char* n : {"GameLogo_960.jpg", "GameLogo_1136.jpg"}) useRealAsset(n);
    std::filesystem::create_directory_symlink(assetDir() + "/xml", dir + "/assets/xml");
    // Set only for this run and removed right after, so later runs use the default folder.
    setenv("MARBEK_APP_DIR", dir.c_str(), 1);
    ProgramRun run = runProgram("");
    unsetenv("MARBEK_APP_DIR");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("3_Icon.swf"), std::string::npos) << run.err;
    // The splash logo is still what the player sees.
    ASSERT_EQ(run.shot.height, 1136u);
    const std::string jpg = readText(assetDir() + "/GameLogo_1136.jpg");
    auto logo = rt::image::decode(reinterpret_cast<const uint8_t*>(jpg.data()), jpg.size());
    ASSERT_EQ(logo.pixels.size(), run.shot.pixels.size());
    size_t same = 0;
    for (size_t i = 0; i < logo.pixels.size(); ++i) same += near(straight(run.shot.pixels[i]), straight(logo.pixels[i]), 8);
    EXPECT_GT(same, logo.pixels.size() * 95 / 100);
}

}  // namespace
