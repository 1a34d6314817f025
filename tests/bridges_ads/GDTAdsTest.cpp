// The GDT ad-network bridge against a recording native side.
#include "BridgeFixture.h"
#include "bridges/gdt/GDTAds.h"
#include "bridges/gdt/GDTEvent.h"
#include "bridges/gdt/GDTPosition.h"
#include "rt/core/Function.h"

using marbek::GDTAds;
using marbek::GDTEvent;
using marbek::GDTSize;
using marbek::testing::NativeAnswer;
using nlohmann::json;

namespace {

const std::vector<std::string> kGDTAdsFunctions = {
    "gdtInitBanner",       "gdtShowBanner",          "gdtShowBannerAbsolute", "gdtHideBanner",
    "gdtInitInterstitial", "gdtCacheInterstitial",   "gdtIsInterstitialReady", "gdtShowInterstitial",
    "getScreenSize",       "showMoreApp"};

// Each test gets a new recording native side on the fixture's iOS device.
class GDTAdsTest : public marbek::testing::BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        native.emplace(GDTAds::EXTENSION_ID, kGDTAdsFunctions);
    }
};

// With two keys, the interstitial key falls back to the banner key, and a third key replaces it.
// isInterstitialReady before any cache answers false without a call. The first cache sends the
// init with the app and interstitial keys, later caches send only the cache with an empty text,
// and a readiness answer of 1.0 counts as true.
TEST_F(GDTAdsTest, KeysAndTheOneTimeInterstitialSetUp) {
    auto g = GDTAds::getInstance();
    g->setKeys("app", "banner");
    EXPECT_TRUE(g->interstitialKey().strictEquals("banner"));
    g->setKeys("app", "banner", "inter");
    EXPECT_TRUE(g->interstitialKey().strictEquals("inter"));

    EXPECT_FALSE(g->isInterstitialReady());  // before any cache: no call
    EXPECT_TRUE(native->calls().empty());
    g->cacheInterstitial();
    g->cacheInterstitial();
    native->answer("gdtIsInterstitialReady", NativeAnswer::of(1.0));
    EXPECT_TRUE(g->isInterstitialReady());
    EXPECT_EQ(native->functionNames(),
              (std::vector<std::string>{"gdtInitInterstitial", "gdtCacheInterstitial", "gdtCacheInterstitial",
                                        "gdtIsInterstitialReady"}));
    EXPECT_EQ(native->argumentsOf("gdtInitInterstitial"),
              (std::vector<json>{json::array({"app", "inter"})}));
    EXPECT_EQ(native->argumentsOf("gdtCacheInterstitial"),
              (std::vector<json>{json::array({""}), json::array({""})}));
}

// Every show carries an empty text as its last argument. A show before keys sends no init. BANNER
// equals 320x50, so it needs no new init, while 728x90 does.
TEST_F(GDTAdsTest, BannersCarryTheirEmptyTextAndSetUpOncePerSize) {
    auto g = GDTAds::getInstance();
    g->showBanner(GDTAds::BANNER, marbek::GDTPosition::BOTTOM_CENTER);  // no banner key yet
    g->setKeys("app", "banner");
    g->showBanner(GDTSize::make(320, 50), 8);
    g->showBanner(GDTAds::BANNER, 8);
    g->showBannerAbsolute(GDTAds::BANNER_728x90, 1, 2);
    g->hideBanner();
    const std::vector<std::pair<std::string, json>> expected = {
        {"gdtShowBanner", json::array({8, ""})},
        {"gdtInitBanner", json::array({320, 50, "app", "banner"})},
        {"gdtShowBanner", json::array({8, ""})},
        {"gdtShowBanner", json::array({8, ""})},
        {"gdtInitBanner", json::array({728, 90, "app", "banner"})},
        {"gdtShowBannerAbsolute", json::array({1, 2, ""})},
        {"gdtHideBanner", json::array()},
    };
    const auto& calls = native->calls();
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].function, expected[i].first) << i;
        EXPECT_EQ(calls[i].arguments, expected[i].second) << i;
    }
}

// The screen size is fetched once, and "640_1136" splits into width and height with x at 0. Each
// call returns a new copy, so a caller's change does not reach the kept value.
TEST_F(GDTAdsTest, ScreenSizeIsFetchedOnceAndHandedOutAsCopies) {
    auto g = GDTAds::getInstance();
    native->answer("getScreenSize", NativeAnswer::of("640_1136"));
    auto first = g->getScreenSize();
    auto second = g->getScreenSize();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    first->width = 1;  // a caller's change does not reach the kept size
    EXPECT_EQ(g->getScreenSize()->width, 640);
    EXPECT_EQ(second->height, 1136);
    EXPECT_EQ(second->x, 0);
    EXPECT_EQ(native->argumentsOf("getScreenSize").size(), 1u);
}

// A non-text answer gives nullptr and keeps nothing, so the next call asks again. A non-numeric
// part becomes NaN: "720_abc" gives width 720 and a NaN height.
TEST_F(GDTAdsTest, ScreenSizeAnswersThatAreNoText) {
    auto g = GDTAds::getInstance();
    native->answer("getScreenSize", NativeAnswer::of(640.0));
    EXPECT_EQ(g->getScreenSize(), nullptr);
    // Nothing was kept: the next call asks again.
    native->answer("getScreenSize", NativeAnswer::of("720_abc"));
    auto r = g->getScreenSize();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->width, 720);
    EXPECT_TRUE(std::isnan(r->height));
    EXPECT_EQ(native->argumentsOf("getScreenSize").size(), 2u);
}

// On desktop nothing is sent. The screen size is a zero-width size rather than null, and readiness
// is false.
TEST_F(GDTAdsTest, UnsupportedDevicesSendNothing) {
    useDevice("desktop");
    auto g = GDTAds::getInstance();
    g->setKeys("app", "banner");
    g->cacheInterstitial();
    g->showBanner(GDTAds::BANNER, 8);
    g->showInterstitial();
    auto r = g->getScreenSize();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->width, 0);
    EXPECT_FALSE(g->isInterstitialReady());
    EXPECT_TRUE(native->calls().empty());
}

// On iOS showMoreApp sends nothing. On Android it sends the app key and the position.
TEST_F(GDTAdsTest, MoreAppsOnlyOnAndroid) {
    auto g = GDTAds::getInstance();
    g->setKeys("app", "banner");
    g->showMoreApp("pos");
    EXPECT_TRUE(native->calls().empty());
    useDevice("android");
    g->showMoreApp("pos");
    EXPECT_EQ(native->argumentsOf("showMoreApp"), (std::vector<json>{json::array({"app", "pos"})}));
}

// After dispose, getInstance makes a new bridge with no keys, and the old one sends nothing. The
// one-time interstitial init belongs to each instance, so the new bridge sends its own.
TEST_F(GDTAdsTest, DisposeGivesAFreshBridgeAndSilencesTheOldOne) {
    auto old = GDTAds::getInstance();
    old->setKeys("app", "banner");
    old->cacheInterstitial();
    old->dispose();
    auto fresh = GDTAds::getInstance();
    EXPECT_NE(fresh, old);
    EXPECT_TRUE(fresh->interstitialKey().isNull());
    // Clearing the calls keeps the old bridge's earlier init and cache out of the checks below.
    native->clearCalls();
    old->showBanner(GDTAds::BANNER, 8);
    EXPECT_FALSE(old->isInterstitialReady());
    EXPECT_TRUE(native->calls().empty());
    // The fresh bridge sets its interstitial up again.
    fresh->setKeys("app", "banner");
    fresh->cacheInterstitial();
    EXPECT_EQ(native->argumentsOf("gdtInitInterstitial").size(), 1u);
}

// Each status is traced before its event is dispatched. The listener records how many lines exist
// when it runs: a failed receive adds a log line and a detail line (2), and the banner adds only
// its log line (3). "728_90" arrives as a size equal to BANNER_728x90.
TEST_F(GDTAdsTest, StatusEventsAreLoggedThenDispatched) {
    auto g = GDTAds::getInstance();
    std::vector<std::string> order;
    rt::Value bannerData;
    auto listener = rt::fn([&](const rt::Value& e) {
        auto ev = e.as<GDTEvent>();
        order.push_back("event " + ev->type() + " after " + std::to_string(trace.lines().size()) + " lines");
        if (ev->type() == GDTEvent::onBannerReceive) bannerData = ev->data;
    });
    g->addEventListener(GDTEvent::onInterstitialFailedReceive, listener);
    g->addEventListener(GDTEvent::onBannerReceive, listener);
    native->status("onInterstitialFailedReceive", "no fill");
    native->status("onBannerReceive", "728_90");
    deliver();
    ASSERT_GE(trace.lines().size(), 3u);
    EXPECT_EQ(trace.lines()[0], "gdt ane log:status  code:onInterstitialFailedReceive   level:no fill");
    EXPECT_EQ(trace.lines()[1], "error detail: sb gdt show not detail ");
    EXPECT_EQ(order, (std::vector<std::string>{"event onInterstitialFailedReceive after 2 lines",
                                               "event onBannerReceive after 3 lines"}));
    auto size = bannerData.as<GDTSize>();
    ASSERT_TRUE(size);
    EXPECT_TRUE(size->equals(GDTAds::BANNER_728x90));

    // With tracing off, the events still arrive but nothing is written.
    g->enableTrace = false;
    trace.clear();
    native->status("onInterstitialFailedReceive", "again");
    deliver();
    // With tracing off, the event still reaches the listener, which the third entry in order
    // shows, but no line is written.
    EXPECT_TRUE(trace.lines().empty());
    EXPECT_EQ(order.size(), 3u);
}

}  // namespace
