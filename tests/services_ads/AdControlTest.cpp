// The ad controller over fake adapters: the configuration request with its
// growing retry delay, the queue, review mode, rotation, frequency,
// placements, complement take-over and timed ads.
#include "AdFixture.h"

#include "rt/core/Trace.h"

namespace marbek::testing {
namespace {

// Each case installs a fake ConfigTransport after the base reset, uses fake adapters and listens
// for AD_READY. log collects the adapters' calls and bus the events heard.
class AdControlTest : public AdTest {
protected:
    void SetUp() override {
        AdTest::SetUp();
        transport = std::make_unique<ConfigTransport>();  // after the reset, which puts the real one back
        useFakeAdapters();
        listen({JEvent::AD_READY});
    }
    std::shared_ptr<JAdControl> ad() { return ctrl->AdControl(); }
    // Starts the controller and answers its first request with one iOS record.
    void start(const Fields& fields) {
        // initAd must send exactly one request. Answering request 0 with a single iOS record
        // completes loading.
        ad()->initAd();
        ASSERT_EQ(transport->requests.size(), 1u);
        transport->answer(0, configText({record("ios", fields)}));
    }
    // Filters out the adapters' ".init" entries, so cases compare only shows, caches and banners.
    std::vector<std::string> shows() const {
        std::vector<std::string> out;
        for (const auto& e : log)
            if (e.find(".init") == std::string::npos) out.push_back(e);
        return out;
    }
    std::unique_ptr<ConfigTransport> transport;
};



TEST_F(AdControlTest, QueuedRequestsReplayNewestFirstAfterAdReady) {
    // Before the configuration arrives, the start placement and the cache request are queued, but
    // an interstitial with an empty centre is not.
    ad()->showAd_Indecency("start");
    ad()->cacheInterstitial("gdt");
    ad()->showAd_Interstitial("");  // nothing to queue
    EXPECT_EQ(ad()->queuedRequests(), 2u);
    EXPECT_FALSE(ad()->isInterstitialLoaded("google"));
    start({{"startAd", "baidu"}, {"complement_cn", "google"}});
    // The first request goes to the language's base URL followed by "1006/NewAdConfig.xml".
    EXPECT_EQ(transport->requests[0].url, JADDatas::URL() + "1006/NewAdConfig.xml");
    // After the adapters are initialised, the queue replays newest first: the gdt cache runs
    // before the baidu start show.
    EXPECT_EQ(log, (V{"google.init", "baidu.init", "gdt.init", "gdt.cache", "baidu.show"}));
    EXPECT_EQ(bus, (V{"AD_READY"}));
    EXPECT_TRUE(ad()->adActive());
    EXPECT_EQ(ad()->queuedRequests(), 0u);
    // complement_cn is in force here, so the minor centre is the google fake.
    EXPECT_EQ(ad()->adCenterMinor(), fakes["google"]);
}

TEST_F(AdControlTest, ReviewModeAsksForOneGoogleInterstitialOnly) {
    ad()->showAd_Interstitial("baidu");
    // In review mode, the queued baidu request and every timed gdt ad over 5 s come out as a
    // single google interstitial.
    start({{"reviewMode", "1"}, {"autoAd", "1"}, {"autoAdTimer", "1"}, {"autoAdType", "gdt"}});
    rt::Loop::instance().advance(5000);
    EXPECT_EQ(shows(), (V{"google.show"}));
    ad()->showAd_Interstitial("gdt");  // later requests are served
    EXPECT_EQ(shows(), (V{"google.show", "gdt.show"}));
}

TEST_F(AdControlTest, RotationSkipsEmptyEntriesAndUnknownCentresEndQuietly) {
    // The empty middle entry is skipped, so three calls rotate google, baidu, google.
    start({{"alternate", "google,,baidu"}});
    for (int i = 0; i < 3; ++i) ad()->showAd_Interstitial("alternate");
    EXPECT_EQ(shows(), (V{"google.show", "baidu.show", "google.show"}));
    log.clear();
    std::vector<std::string> traced;
    auto old = rt::setTraceSink([&](const std::string& l) { traced.push_back(l); });
    // An unknown centre and an empty cache name show nothing, and each leaves one trace line: two
    // in all.
    ad()->showAd_Interstitial("admob");
    ad()->cacheInterstitial("");
    rt::setTraceSink(old);
    EXPECT_TRUE(shows().empty());
    EXPECT_EQ(traced.size(), 2u);
}

TEST_F(AdControlTest, RotationOfOnlyEmptyEntriesFindsNoAdapter) {
    start({{"alternate", "google"}});
    JADDatas::clear();
    // Reloading after clear swaps in an empty rotation while the controller keeps running.
    loadConfig({record("ios", {{"alternate", ""}})});  // as if the rotation were empty
    ad()->showAd_Interstitial("alternate");
    EXPECT_TRUE(shows().empty());
}

TEST_F(AdControlTest, FrequencyShowsWhenTheCounterReachesIt) {
    struct Case {
        const char* freq;
        int callsBefore;  // calls made before the configuration arrives
        int callsAfter;
        V want;
    };
    // With a frequency of 3, seven calls show at calls 3 and 6. A zero or negative frequency never
    // shows. Calls made before the configuration are counted, so after five the counter has passed
    // 3 and the next call shows.
    const std::vector<Case> cases = {
        {"3", 0, 7, {"gdt.show", "gdt.show"}},  // calls 3 and 6
        {"1", 0, 2, {"gdt.show", "gdt.show"}},
        {"0", 0, 5, {}},
        {"-2", 0, 5, {}},
        {"3", 5, 1, {"gdt.show"}},  // the counter passed 3 before: the first call shows
    };
    // TearDown then SetUp rebuilds the fixture, so each case starts with a fresh counter and
    // configuration.
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        // Calls made before the configuration arrives are counted but never queued.
        for (int i = 0; i < c.callsBefore; ++i) ad()->normalAd("gdt");
        EXPECT_EQ(ad()->queuedRequests(), 0u);
        start({{"adCenter_freq", c.freq}});
        for (int i = 0; i < c.callsAfter; ++i) ad()->normalAd("gdt");
        EXPECT_EQ(shows(), c.want) << "freq " << c.freq << ", before " << c.callsBefore;
    }
}

TEST_F(AdControlTest, PlacementsReadTheirCentre) {
    // "main" names the rotation, which holds only gdt. "scene" is empty and "nowhere" has no
    // field, so both show nothing.
    start({{"startAd", "google"}, {"mainAd", "alternate"}, {"alternate", "gdt"}, {"sceneAd", ""}});
    ad()->showAd_Indecency("start");
    ad()->showAd_Indecency("main");
    ad()->showAd_Indecency("scene");
    ad()->showAd_Indecency("nowhere");
    EXPECT_EQ(shows(), (V{"google.show", "gdt.show"}));
}

TEST_F(AdControlTest, DisabledCentreGoesToTheComplementOrNowhere) {
    start({{"complement_cn", "gdt"}});
    // With baidu disabled, its interstitial show and cache go to the complement gdt, and
    // isInterstitialLoaded answers from gdt. The banner still goes to baidu.
    fakes["baidu"]->disable();
    fakes["gdt"]->loaded = true;
    ad()->showAd_Interstitial("baidu");
    ad()->cacheInterstitial("baidu");
    EXPECT_TRUE(ad()->isInterstitialLoaded("baidu"));
    ad()->showAd_Banner("baidu");  // banners ignore disablement
    EXPECT_EQ(shows(), (V{"gdt.show", "gdt.cache", "baidu.banner"}));

    TearDown();
    SetUp();
    // A complement that names no adapter leaves no minor centre. A disabled centre then shows
    // nothing and reports not loaded, even though its own fake is loaded.
    start({{"complement_cn", "nosuch"}});
    EXPECT_EQ(ad()->adCenterMinor(), nullptr);
    fakes["baidu"]->disable();
    fakes["baidu"]->loaded = true;
    ad()->showAd_Interstitial("baidu");
    EXPECT_FALSE(ad()->isInterstitialLoaded("baidu"));
    EXPECT_TRUE(shows().empty());
}

TEST_F(AdControlTest, FailingComplementIsRetriedWithGrowingDelayAndStopsAfterFive) {
    start({{"complement_cn", "gdt"}});
    auto& loop = rt::Loop::instance();
    fakes["baidu"]->failLoad();  // a main network fails: the complement loads at once
    EXPECT_EQ(shows(), (V{"gdt.cache"}));
    log.clear();
    // Each complement failure schedules a retry after a doubling delay of 2, 4, 8, 16 s. The fifth
    // failure in a row schedules none, hence four retries.
    for (int failure = 1; failure <= 5; ++failure) {
        fakes["gdt"]->failLoad();
        loop.advance(60000);
    }
    EXPECT_EQ(shows(), (V{"gdt.cache", "gdt.cache", "gdt.cache", "gdt.cache"}));
    loop.advance(3600000);
    EXPECT_EQ(shows().size(), 4u) << "a sixth retry after five failures in a row";
    // A request of the game starts a fresh run of retries.
    ad()->cacheInterstitial("gdt");
    fakes["gdt"]->failLoad();
    loop.advance(2000);
    EXPECT_EQ(shows().size(), 6u);
}

TEST_F(AdControlTest, ComplementRetryDelaysDouble) {
    start({{"complement_cn", "gdt"}});
    auto& loop = rt::Loop::instance();
    // Each retry comes exactly at its delay: one millisecond earlier nothing is logged, and at the
    // delay one cache entry appears.
    const double delays[] = {2000, 4000, 8000, 16000};
    for (double delay : delays) {
        fakes["gdt"]->failLoad();
        const size_t before = log.size();
        loop.advance(delay - 1);
        EXPECT_EQ(log.size(), before) << "retried before " << delay << " ms";
        loop.advance(1);
        EXPECT_EQ(log.size(), before + 1) << "no retry after " << delay << " ms";
    }
}

TEST_F(AdControlTest, TimedAdsRunAtTheirIntervalAndSubSecondTurnsThemOff) {
    start({{"autoAd", "1"}, {"autoAdTimer", "10"}, {"autoAdType", "baidu"}});
    rt::Loop::instance().advance(35000);
    // At a 10 s interval, 35 s gives shows at 10, 20 and 30 s.
    EXPECT_EQ(shows(), (V{"baidu.show", "baidu.show", "baidu.show"}));

    // A zero, negative or sub-second interval (0.5 reads as 0) starts no timer and shows nothing.
    for (const char* interval : {"0", "-5", "0.5"}) {
        TearDown();
        SetUp();
        start({{"autoAd", "1"}, {"autoAdTimer", interval}, {"autoAdType", "baidu"}});
        rt::Loop::instance().advance(10000);
        EXPECT_TRUE(shows().empty()) << "interval " << interval;
        EXPECT_EQ(rt::Loop::instance().runningTimers(), 0u) << "interval " << interval;
    }
}

TEST_F(AdControlTest, NoRecordForThePlatformLeavesItInactiveWithOneErrorLine) {
    std::vector<std::string> lines;
    auto old = rt::setTraceSink([&](const std::string& l) { lines.push_back(l); });
    ad()->initAd();
    // Only an android record arrives for an iOS device. The controller stays inactive, sends no
    // AD_READY and no further request within 10 minutes, and writes one trace line naming ios.
    transport->answer(0, configText({record("android", {{"startAd", "google"}})}));
    rt::Loop::instance().advance(600000);
    rt::setTraceSink(old);
    EXPECT_FALSE(ad()->adActive());
    EXPECT_TRUE(bus.empty());
    EXPECT_EQ(transport->requests.size(), 1u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("ios"), std::string::npos);
}

TEST_F(AdControlTest, DamagedAnswerCountsAsAFailedLoadAndIsRetried) {
    ad()->initAd();
    auto old = rt::setTraceSink([](const std::string&) {});
    // A non-XML answer counts as a failed load. The trace sink is silenced while it is handled.
    transport->answer(0, "<html><body>proxy says hello");
    rt::setTraceSink(old);
    EXPECT_FALSE(ad()->adActive());
    rt::Loop::instance().advance(2000);
    ASSERT_EQ(transport->requests.size(), 2u);
    // The retry two seconds later goes to the fallback base, and its answer activates the
    // controller.
    EXPECT_EQ(transport->requests[1].url, JADDatas::FALLBACK_URL() + "1006/NewAdConfig.xml");
    EXPECT_NE(transport->requests[1].url.find("/mob//xml/"), std::string::npos);
    transport->answer(1, configText({record("ios", {})}));
    EXPECT_TRUE(ad()->adActive());
    EXPECT_EQ(bus, (V{"AD_READY"}));
}

// Offline, the configuration is asked for again with a delay that doubles from
// 2 s up to 5 minutes: in ten minutes at 0, 2, 6, 14, 30, 62, 126, 254 and 510 s.
TEST_F(AdControlTest, OfflineRequestsBackOffAndStayFewInTenMinutes) {
    transport->failAll = true;
    ad()->showAd_Indecency("start");
    ad()->initAd();
    auto& loop = rt::Loop::instance();
    std::vector<double> at;
    size_t seen = 0;
    // Advancing in 500 ms steps stamps each request with its time to within 500 ms, hence the
    // EXPECT_NEAR tolerance.
    while (loop.now() < 600000) {
        loop.advance(500);
        for (; seen < transport->requests.size(); ++seen) at.push_back(loop.now());
    }
    ASSERT_EQ(transport->requests.size(), 9u);
    // The gaps between requests are 2, 4, 8 … 256 s, summing to 510 s. The next gap would be 512
    // s, capped at 300 s, so it falls at 810 s, past ten minutes: nine requests in all.
    const double want[] = {0, 2000, 6000, 14000, 30000, 62000, 126000, 254000, 510000};
    for (size_t i = 1; i < 9; ++i) EXPECT_NEAR(at[i], want[i], 500) << "request " << i;
    EXPECT_FALSE(ad()->adActive());
    EXPECT_EQ(ad()->queuedRequests(), 1u);  // the start placement still waits
    // The ceiling: once past 5 minutes the delay stays at 5 minutes.
    loop.advance(1200000);
    // At the 300 s ceiling, requests follow at 810, 1110, 1410 and 1710 s before 1800 s: four
    // more, for 13.
    ASSERT_EQ(transport->requests.size(), 13u);
}

}  // namespace
}  // namespace marbek::testing
