// Start-up: the document on the stage, the managers, the layers, the two data
// files in order over a fake transport, and the frame loop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/system/JConfig.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JCtnControl.h"
#include "framework/system/JDataManager.h"
#include "framework/system/JDispatcher.h"
#include "framework/system/JDocument.h"
#include "framework/system/GameEntry.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/JGameConfig.h"
#include "framework/data/JLanguageDatas.h"
#include "framework/system/JSystemManager.h"
#include "framework/data/JTaskDatas.h"
#include "framework/system/JViewManager.h"
#include "framework/system/StartGame.h"
#include "rt/core/Trace.h"
#include "rt/display/Stage.h"
#include "rt/system/Device.h"
#include "rt/system/Loop.h"
#include "rt/system/Math.h"
#include "rt/system/Multitouch.h"
#include "support/FakeTransport.h"
#include "support/TraceCapture.h"

using namespace marbek;
using marbek::testing::FakeTransport;

namespace {

const char* kSettings =
    "<gameconfig><config><gameid>1006</gameid><gameName>Marbek</gameName><language>en</language>"
    "<initmoney>500</initmoney><initclothes>1001,2001</initclothes></config></gameconfig>";
const char* kTexts = "<language><r><type>en</type><freeCoins>Free coins</freeCoins></r></language>";

struct StartupTest : ::testing::Test {
    // Installed after the reset, which gives every run the runtime's own transport.
    std::unique_ptr<FakeTransport> net;
    rt::RandomSource previousRandom;
    marbek::testing::TraceCapture trace;
    std::shared_ptr<rt::Stage> stage;

    // One reset gives a fresh runtime and framework (device, configuration,
    // data texts and tables, bus, system manager).
    void SetUp() override {
        rt::Loop::instance().resetForTests();
        net = std::make_unique<FakeTransport>();
        previousRandom = rt::setRandomSource(rt::scriptedRandom({0.5}));
        stage = rt::Stage::create(640, 1136);
    }
    void TearDown() override {
        net = nullptr;
        rt::setRandomSource(previousRandom);
        rt::Loop::instance().resetForTests();
    }
    int loadedLines() const {
        return int(trace.count("settings and texts loaded"));
    }
};

// Joins an update list and logs its letter each frame.
struct Pass : IUpdateFrame {
    std::string* log;
    char letter;
    void updateFrame() override { *log += letter; }
};

TEST_F(StartupTest, DocumentStartsOnceOnTheStageAndLoadsSettingsThenTexts) {
    auto doc = JDocument::create();
    EXPECT_TRUE(net->requests.empty()) << "started before it was on the stage";
    stage->addChild(doc);

    // Everything up to the first request ran in one go.
    ASSERT_EQ(net->requests.size(), 1u);
    EXPECT_EQ(net->requests[0].url, "assets/xml/gameconfig.xml?0.5");
    EXPECT_EQ(stage->scaleMode(), "noScale");
    EXPECT_EQ(stage->frameRate(), 60);
    EXPECT_EQ(stage->align(), "TL");
    EXPECT_FALSE(stage->showDefaultContextMenu());
    EXPECT_EQ(rt::Multitouch::inputMode(), "touchPoint");
    EXPECT_EQ(JConfig::MANUFACTURER, JConfig::MANUFACTURER_IOS);
    EXPECT_EQ(JConfig::STAGE_HEIGTH, 1136);
    auto system = JSystemManager::systemManager;
    ASSERT_TRUE(system);
    auto layers = system->ctrlManager()->CtnControl();
    ASSERT_TRUE(layers->mainLayer());
    EXPECT_EQ(layers->mainLayer()->parent(), doc);

    // Added again later: nothing starts again.
    stage->removeChild(doc);
    stage->addChild(doc);
    EXPECT_EQ(JSystemManager::systemManager, system);
    EXPECT_EQ(net->requests.size(), 1u);

    net->answer(0, kSettings);
    ASSERT_EQ(net->requests.size(), 2u) << "the texts are asked for once the settings arrived";
    EXPECT_EQ(net->path(1), "assets/xml/language.xml");
    EXPECT_EQ(JGameConfig::GAME_ID(), 0) << "parsed before the texts arrived";
    EXPECT_EQ(loadedLines(), 0);

    net->answer(1, kTexts);
    EXPECT_EQ(JGameConfig::GAME_ID(), 1006);
    EXPECT_EQ(JLanguageDatas::getLanguage("freeCoins"), rt::Value("Free coins"));
    EXPECT_EQ(loadedLines(), 1);
    EXPECT_EQ(net->requests.size(), 2u);
}

TEST_F(StartupTest, EachFrameRunsTheThreePassesControllerManagerFirst) {
    startGame(stage);
    auto system = JSystemManager::systemManager;
    std::string log;
    auto c = std::make_shared<Pass>(), d = std::make_shared<Pass>(), v = std::make_shared<Pass>();
    c->log = d->log = v->log = &log;
    c->letter = 'C';
    d->letter = 'D';
    v->letter = 'V';
    system->viewManager()->addframeUpdateList(v);
    system->dataManager()->addframeUpdateList(d);
    system->ctrlManager()->addframeUpdateList(c);
    rt::Loop::instance().pump();
    rt::Loop::instance().pump();
    EXPECT_EQ(log, "CDVCDV");
}

TEST_F(StartupTest, MissingSettingsFileStopsAfterTheLayersAndSaysWhich) {
    auto doc = startGame(stage);
    net->fail(0);
    rt::Loop::instance().advance(1000);
    EXPECT_EQ(net->requests.size(), 1u) << "no further request without the settings";
    EXPECT_EQ(JGameConfig::GAME_ID(), 0);
    EXPECT_EQ(loadedLines(), 0);
    EXPECT_TRUE(trace.contains("gameconfig.xml")) << trace.text();
    EXPECT_TRUE(JSystemManager::systemManager->ctrlManager()->CtnControl()->mainLayer()->stage());
}

TEST_F(StartupTest, DamagedSettingsFileIsReportedAndStopsStartUp) {
    startGame(stage);
    net->answer(0, "<gameconfig><config>");
    net->answer(1, kTexts);
    EXPECT_EQ(loadedLines(), 0);
    EXPECT_TRUE(trace.contains("gameconfig.xml cannot be used")) << trace.text();
}

// Settings that parse but lack what the game cannot start without, texts
// that do not parse or miss the game's language, and data files in another
// encoding than UTF-8 (GBK here): each is named on standard error when it
// arrives. Bad settings stop start-up; bad texts let it go on, and the log
// does not claim the texts are loaded.
TEST_F(StartupTest, BadSettingsAndTextsAreNamedWhenTheyArrive) {
    const std::string gbk = "\xD6\xD0\xCE\xC4";  // two Chinese characters in GBK
    struct Case {
        const char* what;
        std::string settings, texts;
        std::vector<std::string> reported, notReported;
        bool starts;
    };
    const Case cases[] = {
        {"settings without their fields", "<gameconfig><config><gameName>Marbek</gameName></config></gameconfig>", kTexts,
         {"gameconfig.xml cannot be used", "gameid (game id)", "language (language)", "initmoney (initial money)",
          "initclothes (initial clothes)"},
         {},
         false},
        {"settings with a blank language and no clothes",
         "<gameconfig><config><gameid>1006</gameid><language> </language><initmoney>5</initmoney></config></gameconfig>",
         kTexts,
         {"gameconfig.xml cannot be used", "language (language)", "initclothes (initial clothes)"},
         {"gameid", "initmoney"},
         false},
        {"settings in GBK", "<gameconfig><config><gameid>1006</gameid><gameName>" + gbk +
                                "</gameName><language>en</language><initmoney>5</initmoney>"
                                "<initclothes>1</initclothes></config></gameconfig>",
         kTexts, {"gameconfig.xml cannot be used", "not UTF-8"}, {}, false},
        {"texts that do not parse", kSettings, "<language><r><type>en</type>", {"language.xml cannot be used"}, {}, true},
        {"texts without the game's language", kSettings,
         "<language><r><type>fr</type><freeCoins>Pièces</freeCoins></r></language>",
         {"language.xml cannot be used", "no record of type \"en\""}, {}, true},
        {"texts in GBK", kSettings, "<language><r><type>en</type><freeCoins>" + gbk + "</freeCoins></r></language>",
         {"language.xml cannot be used", "not UTF-8", "line 1"}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        trace.clear();
        int started = 0;
        GameEntry::initGame = [&started](const std::shared_ptr<JControlManager>&) { ++started; };
        const size_t first = net->requests.size();
        startGame(stage);
        net->answer(first, c.settings);
        if (net->requests.size() > first + 1) net->answer(first + 1, c.texts);
        for (const auto& part : c.reported) EXPECT_TRUE(trace.contains(part)) << part << "\n" << trace.text();
        for (const auto& part : c.notReported) EXPECT_FALSE(trace.contains(part + " (")) << part << "\n" << trace.text();
        EXPECT_EQ(loadedLines(), 0) << "the log claims settings and texts are loaded";
        EXPECT_EQ(started, c.starts ? 1 : 0);
        if (c.starts) EXPECT_TRUE(trace.contains("texts NOT loaded")) << trace.text();
    }
}

TEST_F(StartupTest, SystemManagerNeedsItsKeyAndTheConsoleNeedsBuilding) {
    try {
        JSystemManager stray(nullptr);
        FAIL() << "constructed without a key";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "外部无法实例化本类!");
    }
    JDocument::myTrace("a", 1);  // no console: nothing happens
    EXPECT_FALSE(JDocument::traceText());
    auto holder = rt::Sprite::make();
    stage->addChild(holder);
    JDocument::initTrace(holder);
    JDocument::initTrace(holder);  // once
    ASSERT_TRUE(JDocument::traceText());
    JDocument::myTrace("a", 1);
    EXPECT_EQ(JDocument::traceText()->text(), "a,1\r");  // the field keeps line breaks as "\r"
}

}  // namespace

// A test's one call to the loop's reset leaves no trace of a started game: the
// system manager, the bus and its listeners, the configuration, the data texts
// and every table built from them start afresh, and a second start-up runs
// as the first did.
TEST_F(StartupTest, OneResetGivesAFreshFramework) {
    startGame(stage);
    net->answer(0, kSettings);
    net->answer(1, kTexts);
    ASSERT_EQ(loadedLines(), 1);
    JEmbedClassPbjData::store("OBJ_TASK", "<datas><data><id>1</id><taskName>t</taskName></data></datas>");
    ASSERT_TRUE(JTaskDatas::getTaskById(1));
    auto oldBus = JDispatcher::getInstance();
    int heard = 0;
    oldBus->addEvent("RESET_TEST", rt::fn([&heard] { ++heard; }));

    rt::Loop::instance().resetForTests();

    EXPECT_FALSE(JSystemManager::systemManager);
    EXPECT_NE(JDispatcher::getInstance(), oldBus);
    JDispatcher::getInstance()->dispatcherEvent("RESET_TEST");
    EXPECT_EQ(heard, 0) << "a listener of the old bus still hears";
    EXPECT_EQ(JConfig::MANUFACTURER, 0);
    EXPECT_EQ(JConfig::STAGE_HEIGTH, 640);
    EXPECT_FALSE(JEmbedClassPbjData::stored("OBJ_GAMECONFIG"));
    EXPECT_EQ(JGameConfig::GAME_ID(), 0);
    EXPECT_FALSE(JEmbedClassPbjData::stored("OBJ_LANGUAGE"));
    // The table was forgotten, not kept: new text, new records.
    JEmbedClassPbjData::store("OBJ_TASK", "<datas><data><id>1</id><taskName>u</taskName></data></datas>");
    ASSERT_TRUE(JTaskDatas::getTaskById(1));
    EXPECT_EQ(JTaskDatas::getTaskById(1)->get("taskName"), rt::Value("u"));

    rt::setRandomSource(rt::scriptedRandom({0.5}));
    stage = rt::Stage::create(640, 1136);
    trace.clear();
    net = std::make_unique<FakeTransport>();  // the reset gave the runtime's own transport back
    startGame(stage);
    ASSERT_EQ(net->requests.size(), 1u);
    net->answer(0, kSettings);
    net->answer(1, "<language><r><type>en</type><freeCoins>Coins for free</freeCoins></r></language>");
    EXPECT_EQ(loadedLines(), 1);
    EXPECT_EQ(JGameConfig::GAME_ID(), 1006);
    EXPECT_EQ(JLanguageDatas::getLanguage("freeCoins"), rt::Value("Coins for free")) << "the old table was kept";
    EXPECT_TRUE(JSystemManager::systemManager);
}
