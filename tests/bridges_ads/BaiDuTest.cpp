// The Baidu ad-network bridge against a recording native side.
#include "BridgeFixture.h"
#include "bridges/baidu/BaiDu.h"
#include "bridges/baidu/BaiDuAdEvent.h"
#include "bridges/baidu/RelationPosition.h"
#include "rt/core/Function.h"

using marbek::BaiDu;
using marbek::BaiDuAdEvent;
using marbek::BaiDuSize;
using marbek::testing::NativeAnswer;
using nlohmann::json;

namespace {

const std::vector<std::string> kBaiDuFunctions = {
    "baiduInitInterstitial", "baiduCacheInterstitial", "baiduShowInterstitial",   "baiduIsInterstitialReady",
    "baiduInitBanner",       "baiduShowBanner",        "baiduShowBannerAbsolute", "baiduHideBanner",
    "baiduShowOffers",       "baiduGetPoints",         "baiduAddPoints"};

// Each test starts from the fixture's iOS device and gets a new recording native side that answers
// for the functions listed above under the bridge's extension id.
class BaiDuTest : public marbek::testing::BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        // Called only after the base set-up, so the native side is registered on the iOS profile
        // that the fixture has already selected.
        native.emplace(BaiDu::EXTENSION_ID, kBaiDuFunctions);
    }
};

// Expects a banner set-up call (baiduInitBanner) only once keys are set and only when the size
// differs from the last one set up. Every show is still sent, and a show made before setKeys sends
// the show alone. BOTTOM_CENTER is sent as 8.
TEST_F(BaiDuTest, BannerIsInitialisedOncePerSizeAndOnlyWithKeys) {
    auto b = BaiDu::getInstance();
    // With no keys there is no set-up, so no size is recorded and only baiduShowBanner with 8 goes
    // out.
    b->showBanner(BaiDu::BANNER, marbek::RelationPosition::BOTTOM_CENTER);  // before setKeys
    EXPECT_EQ(b->lastBannerSize(), nullptr);
    b->setKeys("app", "key");
    // No size has been set up yet, so the init with 320, 50 and both keys comes before the show.
    b->showBanner(BaiDuSize::make(320, 50), 8);
    b->showBanner(BaiDu::BANNER, 2);  // an equal size: no new set-up
    // IAB_BANNER is 468x60, which differs from the last size, so a new init comes first. The 10.5
    // x coordinate reaches the native side unrounded.
    b->showBannerAbsolute(BaiDu::IAB_BANNER, 10.5, 20);
    b->hideBanner();
    const std::vector<std::pair<std::string, json>> expected = {
        {"baiduShowBanner", json::array({8})},
        {"baiduInitBanner", json::array({320, 50, "app", "key"})},
        {"baiduShowBanner", json::array({8})},
        {"baiduShowBanner", json::array({2})},
        {"baiduInitBanner", json::array({468, 60, "app", "key"})},
        {"baiduShowBannerAbsolute", json::array({10.5, 20})},
        {"baiduHideBanner", json::array()},
    };
    const auto& calls = native->calls();
    // Asserting the count first keeps the indexed loop below in range.
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].function, expected[i].first) << i;
        EXPECT_EQ(calls[i].arguments, expected[i].second) << i;
    }
}

// The interstitial is set up on the first cache only, with the keys held at that moment. Here
// those are nulls, and the later keys never trigger a second init. The banner does get the later
// keys.
TEST_F(BaiDuTest, InterstitialIsInitialisedOnceWithTheKeysOfThatMoment) {
    auto b = BaiDu::getInstance();
    b->cacheInterstitial();
    b->setKeys("app2", "key2");
    b->cacheInterstitial(3);
    // The argument-less cacheInterstitial sends 0, and the one init carries the two nulls from
    // before setKeys.
    EXPECT_EQ(native->argumentsOf("baiduInitInterstitial"),
              (std::vector<json>{json::array({nullptr, nullptr})}));
    EXPECT_EQ(native->argumentsOf("baiduCacheInterstitial"),
              (std::vector<json>{json::array({0}), json::array({3})}));
    // The later keys reach the banner.
    b->showBanner(BaiDu::BANNER, 8);
    EXPECT_EQ(native->argumentsOf("baiduInitBanner"),
              (std::vector<json>{json::array({320, 50, "app2", "key2"})}));
}

TEST_F(BaiDuTest, NativeAnswersAreReadStrictly) {
    auto b = BaiDu::getInstance();
    struct Case {
        NativeAnswer answer;
        bool ready;
        int32_t points;
        bool added;
    };
    // Each row gives one answer to all three functions. Any present answer makes
    // isInterstitialReady true, and the empty answer makes it false. getPoints keeps only a whole
    // number that fits int32: 42.0 gives 42, while 2.5, 3e10 (past 2147483647) and the text "1"
    // give 0. addPoints is true only for Boolean true.
    for (const Case& c : {Case{NativeAnswer::of(true), true, 0, true}, Case{NativeAnswer(), false, 0, false},
                          Case{NativeAnswer::of(42.0), true, 42, false}, Case{NativeAnswer::of(2.5), true, 0, false},
                          Case{NativeAnswer::of(3e10), true, 0, false}, Case{NativeAnswer::of("1"), true, 0, false}}) {
        native->answer("baiduIsInterstitialReady", c.answer);
        native->answer("baiduGetPoints", c.answer);
        native->answer("baiduAddPoints", c.answer);
        // The answer's description labels which row failed.
        EXPECT_EQ(b->isInterstitialReady(), c.ready) << c.answer.what();
        EXPECT_EQ(b->getPoints(), c.points) << c.answer.what();
        EXPECT_EQ(b->addPoints(5), c.added) << c.answer.what();
    }
}

// Each status code from the native side becomes an event of that type. Unknown codes are included,
// and events arrive only when the loop is pumped. Banner-receive data is parsed as width_height
// into a BaiDuSize, with missing or non-numeric parts becoming 0. Other codes keep their text.
TEST_F(BaiDuTest, StatusCodesBecomeEvents) {
    auto b = BaiDu::getInstance();
    std::vector<std::pair<std::string, rt::Value>> heard;
    auto listener = rt::fn([&](const rt::Value& e) {
        auto ev = e.as<BaiDuAdEvent>();
        heard.emplace_back(ev->type(), ev->data);
    });
    // The listener is also registered for a code the bridge has no name for, to show that such a
    // code still arrives as an event.
    for (const char* type : {"onInterstitialReceive", "onInterstitialFailedReceive", "onBannerReceive", "onSomethingNew"})
        b->addEventListener(type, listener);
    native->status("onInterstitialReceive", "ok");
    native->status("onBannerReceive", "320.000000_50.000000");
    native->status("onBannerReceive", "468");
    native->status("onBannerReceive", "x_y");
    native->status("onSomethingNew", "lvl");
    EXPECT_TRUE(heard.empty());  // never inside the call that queued them
    // Pumps the loop so the five queued statuses reach the listener in the order they were raised.
    deliver();
    ASSERT_EQ(heard.size(), 5u);
    EXPECT_EQ(heard[0].first, "onInterstitialReceive");
    EXPECT_TRUE(heard[0].second.strictEquals("ok"));
    // Traced: "320.000000_50.000000" gives 320x50, "468" has no height and gives 468x0, and "x_y"
    // parses to 0x0.
    const std::pair<int, int> sizes[] = {{320, 50}, {468, 0}, {0, 0}};
    for (int i = 0; i < 3; ++i) {
        auto size = heard[1 + i].second.as<BaiDuSize>();
        // Stops before dereferencing if the data is not a BaiDuSize.
        ASSERT_TRUE(size) << i;
        EXPECT_EQ(size->width(), sizes[i].first) << i;
        EXPECT_EQ(size->height(), sizes[i].second) << i;
    }
    EXPECT_EQ(heard[4].first, "onSomethingNew");
    // One trace line per event, code first.
    EXPECT_EQ(trace.lines().front(), "onInterstitialReceive ok");
}

// Support depends on the maker and the os text. An iOS maker with a version below 6 is refused and
// writes one refusal line. A version of 6 or higher, or an os text with no version, is accepted.
// Android Linux is accepted, and the other Linux maker is refused silently.
TEST_F(BaiDuTest, SupportDependsOnSystemVersionMakerAndContext) {
    struct Case {
        const char* maker;
        const char* os;
        bool supported;
        bool refusalLine;
    };
    const Case cases[] = {
        {"Marbek iOS", "iPhone OS 5.1.1 iPhone4,1", false, true},
        {"Marbek iOS", "iPhone OS 6.0 iPad3,4", true, false},
        {"Marbek iOS", "iPhone", true, false},  // no "os ": no version, no refusal
        {"Android Linux", "Linux 3.4.67", true, false},
        {"Marbek Linux", "Linux", false, false},
    };
    auto b = BaiDu::getInstance();
    for (const Case& c : cases) {
        // Each case starts from the "ios" profile and overrides only the maker and the os, so
        // every other field keeps its iOS value.
        rt::DeviceProfile p = rt::DeviceProfile::named("ios");
        p.manufacturer = c.maker;
        p.os = c.os;
        rt::setCurrentDevice(p);
        // Clearing the trace means the first line checked can only come from this supportDevice
        // call.
        trace.clear();
        EXPECT_EQ(b->supportDevice(), c.supported) << c.os;
        EXPECT_EQ(!trace.lines().empty() && trace.lines()[0] == "baidu ane support ios high than 6", c.refusalLine) << c.os;
    }
}

// With no extension context, reads give false or 0 and commands neither throw nor reach the native
// side. Each skipped call writes a trace line naming its function.
TEST_F(BaiDuTest, WithoutTheExtensionCallsAreNotMadeAndAnswerNothing) {
    rt::shutdownNativeExtensions();
    auto b = BaiDu::getInstance();
    EXPECT_FALSE(b->supportDevice());
    b->setKeys("app", "key");
    EXPECT_NO_THROW(b->cacheInterstitial());
    EXPECT_FALSE(b->isInterstitialReady());
    EXPECT_EQ(b->getPoints(), 0);
    EXPECT_FALSE(b->addPoints(1));
    EXPECT_NO_THROW(b->showBanner(BaiDu::BANNER, 8));
    ASSERT_FALSE(trace.lines().empty());
    // The first skipped call named is baiduInitInterstitial, so setKeys traced nothing before it,
    // and cacheInterstitial attempts its init before its cache.
    EXPECT_EQ(trace.lines()[0], "BaiDu: baiduInitInterstitial not called: no extension context");
}

// A plain test with no fixture and no native side. Names match constants exactly, so an unknown
// name or the wrong case gives nullptr or nullopt.
TEST(BaiDuConstants, SizesAndPositionsByName) {
    EXPECT_EQ(BaiDu::sizeByName("IAB_LEADERBOARD"), BaiDu::IAB_LEADERBOARD);
    EXPECT_EQ(BaiDu::IAB_MRECT_BIG->width(), 600);
    EXPECT_EQ(BaiDu::sizeByName("LEADERBOARD"), nullptr);
    EXPECT_EQ(marbek::RelationPosition::byName("MIDDLE_RIGHT"), 6);
    EXPECT_EQ(marbek::RelationPosition::byName("bottom_center"), std::nullopt);
    // Sizes convert as the runtime converts numbers to int.
    EXPECT_EQ(BaiDuSize(320.9, NAN).width(), 320);
    EXPECT_EQ(BaiDuSize(320.9, NAN).height(), 0);
    // Traced: 320.9 truncates to 320 and NaN becomes 0; 2^32 + 5 wraps modulo 2^32 to 5, and -1.7
    // truncates toward zero to -1.
    EXPECT_EQ(BaiDuSize(4294967296.0 + 5, -1.7).width(), 5);
    EXPECT_EQ(BaiDuSize(4294967296.0 + 5, -1.7).height(), -1);
}

}  // namespace
