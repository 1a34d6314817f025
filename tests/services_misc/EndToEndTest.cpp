// As a player sees it, against the loopback server of the remote files: the
// services started as the game starts them, play begins, the wall and the
// campaign banner appear, a banner tap is counted by the server; a day later
// the next start asks for a rating; the reminders wait in their file.
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "ServicesFixture.h"
#include "native/notification/NotificationStore.h"
#include "rt/net/Fetch.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/render/Renderer.h"
#include "rt/net/URLLoader.h"
#include "rt/system/Date.h"
#include "rt/system/IOErrorEvent.h"
#include "services/ad/JAdControl.h"
#include "services/analytics/JFlurryControl.h"
#include "services/analytics/JGAnalyticsControl.h"
#include "services/analytics/JStatisticsControl.h"
#include "services/notification/JNotificationControl.h"
#include "services/rate/JRateAPPControl.h"
#include "support/Pump.h"
#include "support/RemoteServerProcess.h"
#include "native/common/AlertView.h"

namespace marbek::testing {
namespace {

class ServicesEndToEndTest : public ServicesTest {
protected:
    // A start of the program against the server, with the fixtures' game id.
    void startAgainst(const std::string& base) {
        start("ios", 640, 1136);
        JURLDatas::useRemote(base);
        JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf("gameconfig"),
                                  "<gameconfig><config><gameid>1006</gameid><flurryId>UA-TRACK-1006</flurryId>"
                                  "<language>zh-CN</language></config></gameconfig>");
        JGameConfig::initData();
    }
    // The services in the order the game flow starts them.
    void startServices() {
        ctrl->NotificationControl()->initNotification();
        ctrl->AdControl()->initAd();
        ctrl->FlurryControl()->initFlurry();
        ctrl->StatisticsControl()->initStatistics();
        ctrl->GAnalyticsControl()->initGAnalytics();
        ctrl->RateAPPControl()->initRateAPP();
    }
    // Frames on the virtual clock while the loopback server answers.
    static bool pumpUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        return testing::pumpUntil(done, maxFrames, kLoopbackWaitMs);
    }
    std::shared_ptr<rt::DisplayObject> banner() const {
        return ctrl->CtnControl()->uiLayer()->getChildByName("sbtn_0");
    }
    static std::shared_ptr<native::AlertView> alert() {
        auto& layer = rt::NativeViewLayer::instance();
        return layer.empty() ? nullptr : std::dynamic_pointer_cast<native::AlertView>(layer.views().back());
    }
};

TEST_F(ServicesEndToEndTest, APlayerStartsPlaysTapsTheBannerAndIsAskedToRateADayLater) {
    RemoteServerProcess server;
    ASSERT_FALSE(server.base().empty()) << "remote-server did not start";

    // First start.
    startAgainst(server.base());
    const double firstStart = rt::Date::now();
    int wallsOpened = 0;
    JCampaignControl::openAdWall = [&](auto&&...) { ++wallsOpened; };
    startServices();
    ASSERT_TRUE(pumpUntil([&] { return ctrl->AdControl()->adActive(); })) << "no ad configuration from " << server.base();
    ctrl->FlurryControl()->logEvent(JFlurryControl::EVENT_STARTGAME);  // the start button
    ctrl->CampaignControl()->initCampaign();                            // play begins
    ASSERT_TRUE(pumpUntil([&] { return banner() != nullptr; })) << trace.text();
    EXPECT_EQ(wallsOpened, 1);
    EXPECT_EQ(ctrl->CampaignControl()->MAX_ADS(), 4);
    {
        // The banner fills the strip under the 640 x 960 frame; the rest of
        // the screen is the empty game. Kept for a person to look at.
        rt::Renderer renderer;
        renderer.renderStage(*stage, 640, 1136);
        const rt::PixelsRef frame = renderer.frame();
        std::filesystem::create_directories("services-shots");
        EXPECT_NO_THROW(rt::image::writePngFile("services-shots/campaign-banner.png", frame));
        EXPECT_EQ(frame.row(500)[320] & 0xFFFFFF, frame.row(10)[10] & 0xFFFFFF) << "nothing over the game";
        EXPECT_NE(frame.row(1000)[100] & 0xFFFFFF, frame.row(10)[10] & 0xFFFFFF) << "the banner's picture";
    }

    const auto p = banner()->localToGlobal({100, 30});
    quickTap(p.x, p.y);
    ASSERT_TRUE(pumpUntil([&] { return server.requestCounts()["banner.xml"] == 1; }, 50));
    EXPECT_EQ(navigations(), std::vector<std::string>{"http://example.invalid/game0"});

    // What the analytics stand-in received.
    const auto events = analytics("flurry_logEvent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0][0], "StartGame");
    const auto hits = analytics("ffiTrackHit");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0][1]["&cd"], "GameID:1006");
    EXPECT_EQ(analytics("flurry_startSession").size(), 1u);

    // Off to the background with free coins pending, and back.
    const int64_t freeCoinsAt = static_cast<int64_t>(rt::Date::now() / 1000) + 600;
    ctrl->NotificationControl()->sendLocalNotification("free coins ready", freeCoinsAt, "");
    native::NotificationStore reminders(storage / "notifications.json");
    reminders.load();
    ASSERT_EQ(reminders.pending().size(), 1u);
    EXPECT_EQ(reminders.pending()[0].fireTime, freeCoinsAt);
    ctrl->NotificationControl()->cancelLocalNotification();
    reminders.load();
    ASSERT_EQ(reminders.pending().size(), 1u);
    EXPECT_EQ(reminders.pending()[0].message, "come back");
    EXPECT_GE(reminders.pending()[0].fireTime, freeCoinsAt - 600 + 86400);

    EXPECT_EQ(alert(), nullptr);
    rt::Loop::instance().advance(JRateAPPControl::PROMPT_DELAY + 1000);
    EXPECT_EQ(alert(), nullptr) << "no rate prompt at the first start";

    // A day later.
    startAgainst(server.base());
    rt::Loop::instance().clock().setWallTime(firstStart + JRateAPPControl::ONE_DAY + 3600000);
    startServices();
    rt::Loop::instance().advance(JRateAPPControl::PROMPT_DELAY + 100);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->buttons().at(0), "现在就去");
    ASSERT_TRUE(pumpUntil([&] { return server.requestCounts()["dau.xml"] == 2; }, 200)) << "one daily-active ping per start";
}

}  // namespace
}  // namespace marbek::testing
