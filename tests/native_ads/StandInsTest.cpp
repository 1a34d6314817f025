// The desktop stand-ins driven through the real bridges, as the game drives
// them on a phone profile: ads over the game, analytics in the record file.
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "AdNetworkFixture.h"
#include "bridges/analytics/GATracker.h"
#include "bridges/analytics/GAnalytics.h"
#include "bridges/baidu/BaiDu.h"
#include "bridges/baidu/BaiDuAdEvent.h"
#include "bridges/baidu/RelationPosition.h"
#include "bridges/flurry/Flurry.h"
#include "bridges/gdt/GDTAds.h"
#include "bridges/gdt/GDTEvent.h"
#include "bridges/gdt/GDTPosition.h"
#include "native/adnet/AdViews.h"
#include "native/analytics/AnalyticsRecorder.h"
#include "native/baidu/BaiduStandIn.h"
#include "native/gdt/GdtStandIn.h"
#include "rt/core/Function.h"
#include "rt/files/File.h"
#include "support/JsonLines.h"
#include "support/TempDir.h"

using namespace marbek;
using nlohmann::json;
using adnet::kFillDelayMs;

namespace {

// Each test gets its own temporary storage folder, which holds the analytics record, and the
// analytics, Baidu and GDT native sides registered anew on the iOS device the fixture chose.
class StandInsTest : public marbek::testing::AdNetworkFixture {
protected:
    void SetUp() override {
        AdNetworkFixture::SetUp();
        rt::File::setStorageDirectory(storageDir_.path());
        // Native extensions are shut down before the three registrations, so the bridges in this
        // test run against these registrations.
        rt::shutdownNativeExtensions();
        native::registerAnalyticsNative();
        native::registerBaiduNative();
        native::registerGdtNative();
    }
    // Events of a bridge as "<type> <data>".
    template <class Event>
    rt::FunctionPtr eventRecorder() {
        // Only string data is appended to the type: a failed load is heard as
        // "onInterstitialFailedReceive no fill", while a banner receive, whose data is a GDTSize,
        // is heard as plain "onBannerReceive".
        return rt::fn([this](const rt::Value& e) {
            auto ev = e.as<Event>();
            heard.push_back(ev->type() +
                            (ev->data.isString() && !ev->data.stringValue().empty() ? " " + ev->data.stringValue() : ""));
        });
    }
    // Reads the recorder's file back as one JSON value per line; it is read again on each call, so
    // later calls see lines written since.
    std::vector<json> records() const { return marbek::testing::jsonLines(storage_ / AnalyticsRecorder::FILE_NAME); }

    // Declared before storage_, because members are built in declaration order and storage_ is
    // taken from this folder's path.
    marbek::testing::TempDir storageDir_{"marbek-ads"};
    const std::filesystem::path storage_{storageDir_.path()};
};

TEST_F(StandInsTest, BaiduInterstitialOpensAndClosesAsAPlayerExpects) {
    // On both phone profiles, each with its own screen.
    for (const char* device : {"ios", "android"}) {
        // The loop, the device and both logs are reset on each pass, so the Android pass neither
        // inherits timers nor matches the iOS pass's events or trace.
        rt::Loop::instance().resetForTests();
        rt::setCurrentDevice(rt::DeviceProfile::named(device));
        heard.clear();
        trace.clear();
        auto baidu = BaiDu::getInstance();
        ASSERT_TRUE(baidu->supportDevice()) << device;
        for (const char* type : {BaiDuAdEvent::onInterstitialReceive, BaiDuAdEvent::onInterstitialPresent,
                                 BaiDuAdEvent::onInterstitialDismiss, BaiDuAdEvent::onInterstitialFailedReceive})
            baidu->addEventListener(type, eventRecorder<BaiDuAdEvent>());
        // The keys are the set-up call; BaiduBannerShownBeforeItsSetUpFails shows a banner failing
        // without them.
        baidu->setKeys("BAIDUAPP0001", "BAIDUKEY0002");
        baidu->cacheInterstitial();
        EXPECT_FALSE(baidu->isInterstitialReady());
        // The fill answers after kFillDelayMs on the loop's clock; the extra 100 ms is a margin so
        // the event has reached the listeners before readiness is checked.
        advance(kFillDelayMs + 100);
        EXPECT_TRUE(baidu->isInterstitialReady()) << device;
        baidu->showInterstitial();
        advance(100);
        ASSERT_EQ(rt::NativeViewLayer::instance().views().size(), 1u) << device;
        const auto& screen = rt::currentDevice();
        // The button is placed from the current profile's screen, not from 640 x 1136, because the
        // two passes have different screens.
        const auto close = adnet::InterstitialView::closeButton(screen.screenWidth, screen.screenHeight);
        EXPECT_TRUE(tap(close.x, close.y));
        advance(100);
        EXPECT_EQ(heard, (std::vector<std::string>{"onInterstitialReceive", "onInterstitialPresent",
                                                   "onInterstitialDismiss"}))
            << device;
        EXPECT_FALSE(baidu->isInterstitialReady());
        EXPECT_TRUE(rt::NativeViewLayer::instance().empty());
        // The keys were logged, but never in the clear.
        EXPECT_EQ(trace.text().find("BAIDUAPP0001"), std::string::npos) << trace.text();
        EXPECT_EQ(trace.text().find("BAIDUKEY0002"), std::string::npos);
        // The masked form keeps four characters and the length: "BAIDUAPP0001" has 12, giving
        // "BAID...(12)". The second key masks to the same text, so this finds either one.
        EXPECT_NE(trace.text().find("BAID...(12)"), std::string::npos) << trace.text();
    }
}

TEST_F(StandInsTest, GdtFollowsItsFillSettingAndPlacesItsBanner) {
    // With the fill set to fail before caching, the only answer is the failure, whose detail is
    // "no fill".
    adnet::AdFill::setFill("gdt", adnet::Fill::Fail);
    auto gdt = GDTAds::getInstance();
    for (const char* type : {GDTEvent::onInterstitialReceive, GDTEvent::onInterstitialFailedReceive,
                             GDTEvent::onBannerReceive, GDTEvent::onBannerPresent, GDTEvent::onBannerFailedReceive})
        gdt->addEventListener(type, eventRecorder<GDTEvent>());
    gdt->setKeys("GDTAPPID", "GDTBANNER", "GDTINTER");
    gdt->cacheInterstitial();
    advance(kFillDelayMs + 100);
    EXPECT_EQ(heard, (std::vector<std::string>{"onInterstitialFailedReceive no fill"}));

    adnet::AdFill::setFill("gdt", adnet::Fill::Fill);
    heard.clear();
    rt::Value size;
    // A second onBannerReceive listener captures the event's data, which the recorder above drops
    // because it is not a string.
    gdt->addEventListener(GDTEvent::onBannerReceive, rt::fn([&](const rt::Value& e) { size = e.as<GDTEvent>()->data; }));
    // At two pixels to the point, 728 x 90 points would be 1456 pixels wide. Fitted to 640 in
    // shape, the strip is 180 * 640 / 1456, about 79 pixels high, from y 0. So y 10 is covered and
    // y 600 is not.
    gdt->showBanner(GDTAds::BANNER_728x90, GDTPosition::TOP_CENTER);
    advance(kFillDelayMs + 100);
    EXPECT_EQ(heard, (std::vector<std::string>{"onBannerReceive", "onBannerPresent"}));
    ASSERT_TRUE(size.as<GDTSize>());
    EXPECT_TRUE(size.as<GDTSize>()->equals(GDTAds::BANNER_728x90));
    // 728 points are wider than the screen: the strip is fitted to its width, at the top.
    auto& layer = rt::NativeViewLayer::instance();
    EXPECT_TRUE(layer.covers(320, 10));
    EXPECT_FALSE(layer.covers(320, 600));

    // The size is in pixels, those of the iOS profile the fixture chose.
    auto screen = gdt->getScreenSize();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->width, 640);
    EXPECT_EQ(screen->height, 1136);
}

TEST_F(StandInsTest, BaiduBannerShownBeforeItsSetUpFails) {
    auto baidu = BaiDu::getInstance();
    baidu->addEventListener(BaiDuAdEvent::onBannerFailedReceive, eventRecorder<BaiDuAdEvent>());
    baidu->showBanner(BaiDu::BANNER, RelationPosition::BOTTOM_CENTER);  // no keys: no set-up call
    advance(100);
    EXPECT_EQ(heard, (std::vector<std::string>{"onBannerFailedReceive banner not set up"}));
    EXPECT_TRUE(rt::NativeViewLayer::instance().empty());
}

TEST_F(StandInsTest, AnalyticsCallsAreRecordedWithMaskedKeys) {
    auto ga = GAnalytics::create("UA-12345-6");
    // The tracker id "7" is a single character, so its mask shows no characters: "...(1)".
    ga->getTracker("7")->trackScreenView("GameID:7");
    // "player-secret-id" has 16 characters, so it is masked as "play...(16)".
    ga->getTracker("7")->setTrackerField("&uid", "player-secret-id");
    ga->setOptOut(true);
    EXPECT_TRUE(ga->getOptOut());
    EXPECT_TRUE(ga->getInstallReferrer().isNull());  // not offered on a desktop

    auto flurry = Flurry::getInstance();
    flurry->startSession("FLURRYKEY99");
    flurry->logEvent("AdLink", rt::Value(rt::Object::make({{"id", 3}})));
    EXPECT_TRUE(flurry->flurryAgentVersion().strictEquals(AnalyticsRecorder::AGENT_VERSION));

    const auto lines = records();
    // Eight lines are written. The loop below compares the first seven, in call order.
    ASSERT_EQ(lines.size(), 8u);
    const json expected[] = {
        {{"extension", GAnalytics::EXTENSION_ID}, {"function", "ffiInitGA"}, {"arguments", {"UA-1...(10)"}}},
        {{"extension", GAnalytics::EXTENSION_ID},
         {"function", "ffiTrackHit"},
         {"arguments", json::array({"...(1)", {{"&cd", "GameID:7"}, {"&t", "appview"}}})}},
        {{"extension", GAnalytics::EXTENSION_ID},
         {"function", "ffiSetTrackerField"},
         {"arguments", {"&uid", "play...(16)", "...(1)"}}},
        {{"extension", GAnalytics::EXTENSION_ID}, {"function", "ffiSetOptOut"}, {"arguments", {true}}},
        {{"extension", GAnalytics::EXTENSION_ID}, {"function", "ffiGetOptOut"}, {"arguments", json::array()}},
        {{"extension", Flurry::EXTENSION_ID}, {"function", "flurry_startSession"}, {"arguments", {"FLUR...(11)"}}},
        {{"extension", Flurry::EXTENSION_ID}, {"function", "flurry_logEvent"}, {"arguments", {"AdLink", {"id", "3"}}}},
    };
    // The time stamp differs on each run: it only has to be present and a string, and is erased
    // before the rest is compared exactly.
    for (size_t i = 0; i < std::size(expected); ++i) {
        json line = lines[i];
        ASSERT_TRUE(line.contains("time")) << line;
        EXPECT_TRUE(line["time"].is_string());
        line.erase("time");
        EXPECT_EQ(line, expected[i]) << i;
    }
    // Ids among a hit's extra fields are masked too.
    ga->getTracker("7")->trackEvent("c", "a", nullptr, NAN, rt::Value(rt::Object::make({{"&cid", "client-123456"}})));
    const json last = records().back();
    // "client-123456" has 13 characters, so it becomes "clie...(13)".
    EXPECT_EQ(last["arguments"][1]["&cid"], "clie...(13)") << last;
    // The raw file is searched too, so a secret is caught in any field, including the time stamps
    // the comparison erased.
    const std::string text = marbek::testing::readText(storageDir_ / AnalyticsRecorder::FILE_NAME);
    for (const char* secret : {"UA-12345-6", "FLURRYKEY99", "player-secret-id", "client-123456"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

TEST_F(StandInsTest, AnUnwritableRecordIsReportedAndTheGameGoesOn) {
    // The storage "folder" is a file: nothing can be written under it.
    const auto blocker = storage_ / "blocker";
    // A plain file named "blocker" is written; pointing storage at it makes every write beneath it
    // fail.
    std::ofstream(blocker) << "x";
    rt::File::setStorageDirectory(blocker.string());
    auto flurry = Flurry::getInstance();
    // The failed write must not reach the game as an exception; it is only reported in the trace.
    EXPECT_NO_THROW(flurry->logEvent("StartGame"));
    EXPECT_NE(trace.text().find("analytics record: cannot write"), std::string::npos) << trace.text();
}

}  // namespace
