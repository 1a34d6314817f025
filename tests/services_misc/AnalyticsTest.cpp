// Event analytics, the one screen view per start and the statistics pings,
// against the analytics stand-in's records and a fake transport.
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "bridges/analytics/GAnalytics.h"
#include "framework/utils/SecretText.h"
#include "rt/system/Math.h"
#include "services/ServiceSettings.h"
#include "services/analytics/JFlurryControl.h"
#include "services/analytics/JGAnalyticsControl.h"
#include "services/analytics/JStatisticsControl.h"
#include "support/FakeTransport.h"

namespace marbek::testing {
namespace {

using Json = nlohmann::json;

class AnalyticsTest : public ServicesTest {};

TEST_F(AnalyticsTest, StartUpOpensTheSessionAndSendsOneScreenViewWithoutShowingTheKey) {
    ctrl->FlurryControl()->initFlurry();
    ctrl->GAnalyticsControl()->initGAnalytics();

    const auto sessions = analytics("flurry_startSession");
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0][0], maskSecret(ServiceSettings::FLURRY_APP_KEY));

    // The web-style side: made with the settings' "flurryId", one appview named by the game id.
    const auto inits = analytics("ffiInitGA");
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(inits[0][0], maskSecret("UA-TRACK-0025"));
    const auto hits = analytics("ffiTrackHit");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0][0], maskSecret("25")) << "the tracker named by the game id";
    EXPECT_EQ(hits[0][1]["&t"], "appview");
    EXPECT_EQ(hits[0][1]["&cd"], "GameID:25");

    // The key itself is nowhere: not in the records, not in any log line.
    const std::string all = readText(storage / AnalyticsRecorder::FILE_NAME);
    EXPECT_EQ(all.find(ServiceSettings::FLURRY_APP_KEY), std::string::npos);
    EXPECT_EQ(trace.text().find(ServiceSettings::FLURRY_APP_KEY), std::string::npos);
    EXPECT_EQ(maskSecret(ServiceSettings::FLURRY_APP_KEY), "MRBK...(20)");
}

TEST_F(AnalyticsTest, TheDesktopStartsNeitherService) {
    start("desktop", 960, 640);
    ctrl->FlurryControl()->initFlurry();
    ctrl->GAnalyticsControl()->initGAnalytics();
    EXPECT_TRUE(records(AnalyticsRecorder::FILE_NAME).empty());
}

// A missing web-analytics extension makes its bridge raise an error; start-up
// must go on with the next service, and a second call raises nothing either.
TEST_F(AnalyticsTest, AMissingWebAnalyticsExtensionIsReportedAndStartUpGoesOn) {
    rt::unregisterNativeExtension(GAnalytics::EXTENSION_ID);
    EXPECT_NO_THROW(ctrl->GAnalyticsControl()->initGAnalytics());
    EXPECT_TRUE(trace.contains("Web analytics not started")) << trace.text();
    EXPECT_TRUE(analytics("ffiTrackHit").empty());

    FakeTransport net;
    ctrl->StatisticsControl()->initStatistics();
    EXPECT_EQ(net.requests.size(), 1u) << "the next service of the start still runs";

    // With the extension back, a second creation is refused by the bridge: caught as well.
    native::registerAnalyticsNative();
    EXPECT_NO_THROW(ctrl->GAnalyticsControl()->initGAnalytics());
    EXPECT_NO_THROW(ctrl->GAnalyticsControl()->initGAnalytics());
    EXPECT_EQ(analytics("ffiTrackHit").size(), 1u);
}

TEST_F(AnalyticsTest, EventsReachTheBridgeWithTheirParametersInOrder) {
    ctrl->FlurryControl()->initFlurry();
    auto flurry = ctrl->FlurryControl();
    for (const char* name : {JFlurryControl::EVENT_STARTGAME, JFlurryControl::EVENT_MOREGAMES,
                             JFlurryControl::EVENT_ADTOUCH, JFlurryControl::EVENT_FREECOINS})
        flurry->logEvent(name);
    flurry->logEvent(JFlurryControl::EVENT_ADLINK, rt::Value(rt::Object::make({{"id", 3}, {"name", "sbtn_3"}})));

    const auto events = analytics("flurry_logEvent");
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0], Json::array({"StartGame"}));
    EXPECT_EQ(events[1], Json::array({"MoreGames"}));
    EXPECT_EQ(events[2], Json::array({"AdTouch"}));
    EXPECT_EQ(events[3], Json::array({"FreeCoins"}));
    EXPECT_EQ(events[4], Json::parse(R"(["AdLink", ["id", "3", "name", "sbtn_3"]])"));
}

TEST_F(AnalyticsTest, EachPingGetsItsCounterWithAFreshRandomQuery) {
    FakeTransport net;
    auto previous = rt::setRandomSource(rt::scriptedRandom({0.25, 0.5}));
    auto stats = ctrl->StatisticsControl();
    stats->initStatistics();
    stats->post(stats->TYPE_BANNER);
    rt::setRandomSource(previous);

    ASSERT_EQ(net.requests.size(), 2u);
    EXPECT_EQ(net.requests[0].url, "http://dau.count.marbek.invalid/dau.xml?0.25");
    EXPECT_EQ(net.requests[1].url, "http://banner.count.marbek.invalid/banner.xml?0.5");
    EXPECT_EQ(net.requests[0].method, "GET");
    // Answers and failures end there: nothing is asked again, nothing is logged.
    net.answer(0, "<counter/>");
    net.fail(1);
    pump(5);
    EXPECT_EQ(net.requests.size(), 2u);
    EXPECT_FALSE(trace.contains("banner.xml")) << trace.text();
}

TEST_F(AnalyticsTest, CountersLiveUnderTheRemoteServerWhenOneIsGiven) {
    JURLDatas::useRemote("http://127.0.0.1:9/");
    auto stats = ctrl->StatisticsControl();
    EXPECT_EQ(stats->TYPE_DAU, "http://127.0.0.1:9/stats/dau.xml");
    EXPECT_EQ(stats->TYPE_INTERSTITIAL, "http://127.0.0.1:9/stats/interstitial.xml");
    EXPECT_EQ(stats->TYPE_BANNER, "http://127.0.0.1:9/stats/banner.xml");
}

}  // namespace
}  // namespace marbek::testing
