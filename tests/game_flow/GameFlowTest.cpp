// The game flow over the real art libraries and data files: the splash logo,
// the library chain strictly one after another, the data files one after
// another, the more-games request beside them, a chain stopped by a missing
// file, the logo and start-screen fades, the start screen on both screen
// proportions, and play.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameFixture.h"
#include "art/Catalogue.h"
#include "framework/utils/HTTP.h"
#include "framework/data/JClothingDatas.h"
#include "framework/data/JGameConfig.h"
#include "framework/data/JLanguageDatas.h"
#include "framework/data/JURLDatas.h"
#include "game/bg/JBgControl.h"
#include "game/flow/JGameManagerControl.h"
#include "game/item/JBagControl.h"
#include "game/sound/JSoundControl.h"
#include "game/player/JPlayerControl.h"
#include "game/player/JPlayerDatas.h"
#include "game/flow/JUI_Start.h"
#include "services/ad/JAdControl.h"
#include "support/FakeTransport.h"
#include "rt/core/Trace.h"
#include "rt/display/Bitmap.h"
#include "rt/display/TextField.h"
#include "rt/system/IOErrorEvent.h"

using namespace marbek;
using namespace marbek::testing;

namespace {

std::string sourceDataFile(const std::string& name) {
    return readText(std::string(MARBEK_SOURCE_ASSETS) + "/xml/" + name);
}

// The game flow's requests (the data files and the more-games list),
// answered or failed by the test; the services' own requests (the ad
// configuration among them) stay unanswered: these tests play offline.
struct FakeNet : FakeTransport {
    FakeNet()
        : FakeTransport([](const rt::URLRequest& r) {
              return r.url.starts_with("assets/xml/") || r.url.find("/moregame/") != std::string::npos;
          }) {}
    // Answers request i with the game's own data file of that name.
    void answerWithFile(size_t i) {
        auto p = path(i);
        answer(i, sourceDataFile(p.substr(p.rfind('/') + 1)));
    }
};

// A symbol each library is known by.
const std::pair<const char*, const char*> kLibrarySymbols[] = {
    {"1_UI.swf", "StartGameView"}, {"0_UI.swf", "Main_960"},    {"2_Model.swf", "ModelView"},
    {"3_Icon.swf", "icon_1_0001"}, {"4_Sound.swf", "MainMusic"}, {"5_Bg.swf", "BgView"},
};

struct GameFlowTest : GameTest {
    std::unique_ptr<FakeNet> net;
    std::vector<std::string> lines;
    rt::TraceSink previousSink;
    std::shared_ptr<JGameManagerControl> flow;

    void SetUp() override {
        GameTest::SetUp();
        net = std::make_unique<FakeNet>();
        previousSink = rt::setTraceSink([this](const std::string& l) { lines.push_back(l); });
        for (const char* n : {"GameLogo_960.jpg", "GameLogo_1136.jpg"}) useRealAsset(n);
    }
    void TearDown() override {
        flow = nullptr;
        net = nullptr;
        rt::setTraceSink(previousSink);
        GameTest::TearDown();
    }
    // Start-up as far as the game flow's two entry points.
    void boot(int w = 0, int h = 0) {
        startSystem("ios", w, h);
        JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf("GAMECONFIG"), sourceDataFile("gameconfig.xml"));
        JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf("LANGUAGE"), sourceDataFile("language.xml"));
        JGameConfig::initData();
        flow = ctrl->GameManagerControl();
        flow->createLogo();
        flow->initGame();
    }
    bool loaded(const std::string& library) {
        for (const auto& [lib, symbol] : kLibrarySymbols) {
            if (library != lib) continue;
            try {
                return !ctrl->LoadControl()->getClassByName(lib, symbol).isNullish();
            } catch (const std::exception&) {
                return false;
            }
        }
        return false;
    }
    bool pumpUntil(const std::function<bool()>& done, int maxFrames = 900) {
        for (int i = 0; i < maxFrames && !done(); ++i) pumpFrames(1);
        return done();
    }
    // Libraries loaded, then each data file answered in turn.
    void loadEverything() {
        ASSERT_TRUE(pumpUntil([&] { return net->requests.size() == 2; })) << "the data files never began";
        for (size_t i = 1; i <= 4; ++i) {
            ASSERT_EQ(net->requests.size(), i + 1);
            net->answerWithFile(i);
        }
    }
    bool inUpdateList() const { return ctrl->isInFrameUpdateList(flow.get()); }
    std::shared_ptr<rt::MovieClip> startScreen() const {
        auto ui = ctrl->CtnControl()->uiLayer();
        return ui->numChildren() ? std::dynamic_pointer_cast<rt::MovieClip>(ui->getChildAt(0)) : nullptr;
    }
    int linesWith(const std::string& part) const {
        return int(std::count_if(lines.begin(), lines.end(), [&](auto& l) { return l.find(part) != std::string::npos; }));
    }
};

TEST_F(GameFlowTest, LibrariesLoadOneAfterAnotherThenTheDataFilesAndOnlyThenTheLogoFades) {
    useAllRealLibraries();
    boot();
    auto logo = flow->logo();
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->parent(), ctrl->CtnControl()->effectLayer());
    ASSERT_EQ(net->requests.size(), 1u) << "the more-games file is asked for at once";
    EXPECT_EQ(net->path(0), JURLDatas::URL_XML_MOREGAME + std::to_string(JGameConfig::GAME_ID()) + "/moregame.xml");

    ASSERT_TRUE(pumpUntil([&] { return net->requests.size() == 2; }));
    for (const auto& [lib, symbol] : kLibrarySymbols) EXPECT_TRUE(loaded(lib)) << lib;
    EXPECT_EQ(ctrl->SoundControl()->prevMusicStr(), std::string("MainMusic")) << "the music starts with the data files";
    const char* files[] = {"initclothing", "clothing", "task", "achievement"};
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_EQ(net->requests.size(), i + 2) << "one data file at a time";
        EXPECT_EQ(net->path(i + 1), std::string("assets/xml/") + files[i] + ".xml");
        pumpFrames(5);
        EXPECT_EQ(logo->alpha(), 1) << "no fade before the last data file";
        EXPECT_FALSE(inUpdateList());
        net->answerWithFile(i + 1);
    }
    EXPECT_EQ(net->requests.size(), 5u);
    net->answer(0, "<moregames/>");  // may come at any point

    // The logo fades by 0.05 a frame; the frame that takes it away does nothing else.
    EXPECT_TRUE(inUpdateList());
    int fadeOut = 0;
    while (flow->logo() && fadeOut < 40) {
        const double before = logo->alpha();
        ctrl->frameUpdate();
        ++fadeOut;
        if (flow->logo()) EXPECT_NEAR(before - logo->alpha(), 0.05, 0.01);
    }
    EXPECT_GE(fadeOut, 19);
    EXPECT_LE(fadeOut, 21);
    EXPECT_EQ(logo->parent(), nullptr);
    auto ui = ctrl->CtnControl()->uiLayer();
    EXPECT_EQ(ui->numChildren(), 0);
    EXPECT_EQ(ui->alpha(), 1);

    // The next frame builds the start screen on a transparent UI layer.
    ctrl->frameUpdate();
    ASSERT_TRUE(startScreen());
    EXPECT_EQ(ui->alpha(), 0);

    int fadeIn = 0;
    while (inUpdateList() && fadeIn < 40) {
        ctrl->frameUpdate();
        ++fadeIn;
    }
    EXPECT_GE(fadeIn, 19);
    EXPECT_LE(fadeIn, 21);
    // Twenty steps of 0.05 sum to a hair above 1; the fade ends on 1 itself,
    // so the finished screen is drawn as opaque, not through a layer.
    EXPECT_EQ(ui->alpha(), 1.0);
}

TEST_F(GameFlowTest, AMissingLibraryStopsTheChainThereKeepsTheLogoAndSaysWhich) {
    const char* files[] = {"1_UI.swf", "0_UI.swf", "2_Model.zip", "3_Icon.swf", "4_Sound.swf", "5_Bg.swf"};
    for (size_t missing = 0; missing < 6; ++missing) {
        SCOPED_TRACE(files[missing]);
        TearDown();
        SetUp();
        for (size_t i = 0; i < 6; ++i)
            if (i != missing) useRealAsset(files[i]);
        boot();
        pumpFrames(300);
        rt::Loop::instance().advance(5000);  // the loader's retries are long over
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(loaded(kLibrarySymbols[i].first), i < missing) << kLibrarySymbols[i].first;
        EXPECT_EQ(net->requests.size(), 1u) << "no data file after a failed library";
        ASSERT_TRUE(flow->logo());
        EXPECT_EQ(flow->logo()->alpha(), 1);
        EXPECT_GE(linesWith(files[missing]), 1) << "stderr names the missing file";
    }
}

TEST_F(GameFlowTest, AFailedDataFileStopsItsChainAndTheLogoStays) {
    useAllRealLibraries();
    boot();
    ASSERT_TRUE(pumpUntil([&] { return net->requests.size() == 2; }));
    net->answerWithFile(1);
    ASSERT_EQ(net->requests.size(), 3u);
    net->fail(2);
    net->fail(0);  // the more-games file too: nothing else depends on it
    pumpFrames(120);
    EXPECT_EQ(net->requests.size(), 3u);
    EXPECT_FALSE(inUpdateList());
    ASSERT_TRUE(flow->logo());
    EXPECT_EQ(flow->logo()->alpha(), 1);
    EXPECT_EQ(linesWith("assets/xml/clothing.xml"), 1);
}

struct ScreenCase {
    int w, h;
    int logoHeight;
    int frame;
    int pictureHeight;
};

TEST_F(GameFlowTest, TheLogoAndTheStartScreenFollowTheScreensProportion) {
    for (auto c : {ScreenCase{640, 1136, 1136, 2, 1136}, ScreenCase{640, 960, 960, 1, 960}}) {
        SCOPED_TRACE(c.h);
        TearDown();
        SetUp();
        useAllRealLibraries();
        boot(c.w, c.h);
        ASSERT_TRUE(flow->logo());
        EXPECT_EQ(flow->logo()->height(), c.logoHeight);
        loadEverything();
        ASSERT_TRUE(pumpUntil([&] { return !inUpdateList(); }, 200));
        auto screen = startScreen();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->currentFrame(), c.frame);
        auto picture = std::dynamic_pointer_cast<rt::Bitmap>(screen->getChildAt(0));
        ASSERT_TRUE(picture) << "the picture lies behind every button";
        EXPECT_EQ(picture->height(), c.pictureHeight);
        EXPECT_TRUE(picture->smoothing());
        auto version = screen->child<rt::TextField>("versionText");
        ASSERT_TRUE(version);
        EXPECT_EQ(version->text(), "V1.0.6");
        ASSERT_TRUE(screen->child<rt::DisplayObject>("btn_startGame"));
        auto more = screen->child<rt::MovieClip>("btn_moreGame");
        ASSERT_TRUE(more);
        EXPECT_FALSE(more->mouseChildren());
        EXPECT_TRUE(more->child<rt::MovieClip>("mc")->isPlaying());
    }
}

TEST_F(GameFlowTest, StartDuringTheFadeInPlaysAtOnceAndTheLayerStillReachesFullAlpha) {
    useAllRealLibraries();
    boot();
    loadEverything();
    ASSERT_TRUE(pumpUntil([&] { return startScreen() != nullptr; }, 200));
    pumpFrames(3);
    auto ui = ctrl->CtnControl()->uiLayer();
    ASSERT_LT(ui->alpha(), 1);
    auto screen = startScreen();
    auto button = screen->getChildByName("btn_startGame");
    stage->setInputMode(rt::Stage::InputMode::Touch);
    const auto c = centreOf(*button);
    quickTap(c.x, c.y);

    EXPECT_EQ(screen->parent(), nullptr) << "the start screen closed itself";
    ASSERT_EQ(ui->numChildren(), 1);
    auto main = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(ui->getChildAt(0));
    ASSERT_TRUE(main && main->getChildByName("btn_shop")) << "the main game screen";
    EXPECT_EQ(ctrl->BagControl()->money(), JGameConfig::INITMONEY());
    // The main screen came first: the model stands on the anchor it marked.
    auto model = ctrl->PlayerControl()->model();
    ASSERT_TRUE(model);
    ASSERT_TRUE(JPlayerDatas::rolePoint);
    EXPECT_EQ(model->parent(), ctrl->CtnControl()->roleLayer());
    EXPECT_EQ(model->x(), JPlayerDatas::rolePoint->x);
    EXPECT_EQ(model->y(), JPlayerDatas::rolePoint->y);
    ASSERT_TRUE(ctrl->BgControl()->model());
    EXPECT_EQ(ctrl->BgControl()->model()->parent(), ctrl->CtnControl()->bgLayer());
    EXPECT_TRUE(inUpdateList());
    ASSERT_TRUE(pumpUntil([&] { return !inUpdateList(); }, 40));
    EXPECT_GE(ui->alpha(), 1);
}

}  // namespace
