// The own ad extension's native side over the simulated network: banner
// placement and load, an auto-show banner through the script side, the
// interstitial's life with its status events, the setters and
// the request they build, context finalizing, and the robustness rules
// (replaced controllers, finalized contexts, masked ids).
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "native/admob/AdMobAne.h"
#include "native/admob/AdMobBanner.h"
#include "native/admob/AdMobInterstitial.h"
#include "native/adnet/AdFill.h"
#include "native/adnet/SimulatedInterstitial.h"
#include "rt/core/Function.h"
#include "rt/core/Trace.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/extension/ExtensionContext.h"
#include "rt/render/NativeViewLayer.h"
#include "rt/system/Device.h"
#include "rt/system/Loop.h"
#include "rt/system/StatusEvent.h"
#include "services/admob/AdMobEvent.h"
#include "services/admob/AdMobManager.h"
#include "services/admob/AdMobPosition.h"
#include "services/admob/AdMobSize.h"

namespace marbek::testing {
namespace {


using V = std::vector<std::string>;

class AdMobNative : public ::testing::Test {
protected:
    // Unregistering before registering makes the native side start over even if a previous test
    // left it registered, and the context is opened only after the screen is set.
    void SetUp() override {
        rt::Loop::instance().resetForTests();
        screen(640, 1136);
        rt::unregisterNativeExtension(admob::kExtensionId);
        native::registerAdMobNative();
        ctx = open();
    }
    // The test device id and the interstitial-loaded flag outlive a disposed context, as
    // ANewContextKeepsTheProcessWideValuesOnly shows, so they are cleared by hand here; the
    // context is disposed before the extension is unregistered.
    void TearDown() override {
        if (ctx) ctx->dispose();
        ctx = nullptr;
        rt::unregisterNativeExtension(admob::kExtensionId);
        admob::state().mTestDeviceID.reset();
        admob::state().mIsInterstitialLoaded = false;
        rt::Loop::instance().resetForTests();
    }
    // Only width and height change; the rest stays as the named iOS profile. At two pixels per
    // point, 640 x 1136 is a 320 x 568 stage.
    void screen(int w, int h) {
        auto p = rt::DeviceProfile::named("ios");
        p.screenWidth = w;
        p.screenHeight = h;
        rt::setCurrentDevice(p);
    }
    // EXPECT rather than ASSERT, because an ASSERT cannot leave a function that returns a value.
    // The listener stores each status as "code:level", where the level carries the banner id or
    // "InterstitialAd", as the tests below show.
    rt::ExtensionContextPtr open() {
        auto c = rt::ExtensionContext::createExtensionContext(admob::kExtensionId);
        EXPECT_TRUE(c);
        c->addEventListener(rt::StatusEvent::STATUS, rt::fn([this](rt::StatusEvent& e) {
            statuses.push_back(e.code + ":" + e.level);
        }));
        return c;
    }
    // Returns null both when the banners map is gone, as after the finalizer, and when the id is
    // not in it.
    std::shared_ptr<admob::AdMobBanner> banner(const std::string& id) {
        auto& map = admob::state().mBannersMap;
        if (!map) return nullptr;
        auto it = map->find(id);
        return it == map->end() ? nullptr : it->second;
    }
    // Moves the loop's simulated clock; the tests give the simulated networks 2000 ms to answer a
    // load.
    void run(double ms) { rt::Loop::instance().advance(ms); }

    rt::ExtensionContextPtr ctx;
    std::vector<std::string> statuses;
};

// Each row creates a banner and checks the top-left corner of its frame in points. Example, first
// row: a 320 x 50 banner on a 320 x 568 stage at bottom centre gives x = (320 - 320) / 2 = 0 and y
// = 568 - 50 = 518.
TEST_F(AdMobNative, BannerPlacementTable) {
    struct Case {
        int screenW, screenH;  // pixels; two pixels per point on these screens
        int size, type, anchor, x, y;
        int wantX, wantY;
    };
    // Third row: 300 x 250 on 320 x 480 gives x = (320 - 300) / 2 = 10 and y = (480 - 250) / 2 =
    // 115. Fifth row: the negative x -408 is stored as 65536 - 408 = 65128.
    const std::vector<Case> cases = {
        {640, 1136, 0, 0, 8, 0, 0, 0, 518},   // 320 x 50 at the bottom centre of 320 x 568
        {750, 1334, 0, 0, 9, 0, 0, 55, 617},  // 375 wide: x = 375 - 320
        {640, 960, 1, 0, 5, 0, 0, 10, 115},   // 300 x 250 in the middle of 320 x 480
        {750, 1334, 0, 0, 2, 0, 0, 27, 0},    // 27.5 truncated
        {640, 1136, 3, 0, 3, 0, 0, 65128, 0}, // -408 kept as unsigned 16-bit
        {640, 1136, 0, 0, 0, 0, 0, 0, 0},
        {640, 1136, 0, 0, 10, 0, 0, 0, 0},
        {640, 1136, 0, 1, 8, 10, 20, 10, 20},  // a point, whatever the anchor
    };
    // n gives every row its own id, b0 to b7, so no row meets an id already taken.
    int n = 0;
    for (const auto& c : cases) {
        screen(c.screenW, c.screenH);
        const std::string id = "b" + std::to_string(n++);
        // Type 0 takes the anchored form with an anchor code; any other type takes the absolute
        // form with x and y, and the anchor is then ignored.
        if (c.type == 0) ctx->call("createBanner", {id, "unit", c.size, c.type, c.anchor});
        else ctx->call("createBannerAbsolute", {id, "unit", c.size, c.type, c.x, c.y});
        auto b = banner(id);
        ASSERT_TRUE(b) << id;
        EXPECT_EQ(b->viewFrame.x, c.wantX) << id;
        EXPECT_EQ(b->viewFrame.y, c.wantY) << id;
    }
    screen(640, 1136);
    ctx->call("createBanner", {"big", "unit", 9, 0, 1});  // unknown size code: the standard banner
    EXPECT_EQ(banner("big")->viewFrame.width, 320);
    EXPECT_EQ(banner("big")->viewFrame.height, 50);
}

// The load starts at creation, not at show. Hide and show again only move the view on and off the
// layer without a second load, and removing an unknown id is ignored.
TEST_F(AdMobNative, BannerLoadsWhenCreatedStaysHiddenUntilShownAndReportsWithItsId) {
    ctx->call("createBanner", {"top", "unit", 0, 0, 2});
    run(2000);
    EXPECT_EQ(statuses, (V{"onBannerLoaded:top"}));
    EXPECT_TRUE(rt::NativeViewLayer::instance().empty()) << "loaded, yet nobody asked to show it";
    EXPECT_FALSE(banner("top")->shown());
    ctx->call("showBanner", {"top"});
    EXPECT_FALSE(rt::NativeViewLayer::instance().empty()) << "a loaded banner shows at once";
    run(2000);
    EXPECT_EQ(statuses, (V{"onBannerLoaded:top"}));  // loaded once
    ctx->call("hideBanner", {"top"});
    EXPECT_TRUE(rt::NativeViewLayer::instance().empty());
    ctx->call("showBanner", {"top"});
    EXPECT_FALSE(rt::NativeViewLayer::instance().empty());
    ctx->call("removeBanner", {"top"});
    ctx->call("removeBanner", {"never"});
    // Removal reaches the layer only once the loop has run.
    run(100);
    EXPECT_TRUE(rt::NativeViewLayer::instance().empty());
    EXPECT_FALSE(banner("top"));
}

TEST_F(AdMobNative, ABannerFailingToLoadWhenCreatedSaysSoAndStaysHidden) {
    // Switches the simulated "google" network to failing fills, so the load reports failure once
    // the clock advances.
    adnet::AdFill::setFill("google", adnet::Fill::Fail);
    ctx->call("createBanner", {"b", "unit", 0, 0, 8});
    run(2000);
    EXPECT_EQ(statuses, (V{"onBannerFailedToLoad:b"}));
    EXPECT_TRUE(rt::NativeViewLayer::instance().empty());
    ASSERT_TRUE(banner("b"));
    EXPECT_TRUE(banner("b")->created()) << "a failed load leaves the banner created";
}

// Both sides together: the script side shows a banner created with auto-show
// when its "onBannerLoaded" comes, and only that one.
TEST_F(AdMobNative, AutoShowBannerAppearsOnceItHasLoaded) {
    ctx->dispose();  // the manager opens its own context
    ctx = nullptr;
    auto manager = AdMobManager::manager();
    ASSERT_TRUE(manager->ctx());
    manager->operationMode(AdMobManager::PROD_MODE);
    manager->bannersAdMobId(std::string("unit"));
    V loaded;
    manager->dispatcher()->addEventListener(AdMobEvent::BANNER_LOADED, rt::fn([&](rt::Event& e) {
        loaded.push_back(static_cast<AdMobEvent&>(e).data);
    }));
    manager->createBanner(AdMobSize::BANNER, AdMobPosition::BOTTOM_CENTER, std::string("auto"), std::nullopt, true);
    manager->createBanner(AdMobSize::BANNER, AdMobPosition::TOP_CENTER, std::string("plain"));
    ASSERT_TRUE(banner("auto") && banner("plain"));
    EXPECT_TRUE(rt::NativeViewLayer::instance().empty());
    run(2000);
    // Sorted because the test does not rely on which of the two loads finishes first.
    std::sort(loaded.begin(), loaded.end());
    EXPECT_EQ(loaded, (V{"auto", "plain"}));
    EXPECT_TRUE(banner("auto")->shown());
    EXPECT_FALSE(banner("plain")->shown());
    // The plain banner loaded too but stays off the layer; only the auto-show banner is there.
    EXPECT_EQ(rt::NativeViewLayer::instance().views().size(), 1u);
    // Disposing the manager takes its shown banner off the layer once the loop runs.
    manager->dispose();
    run(100);
    EXPECT_TRUE(rt::NativeViewLayer::instance().empty());
}

// Loaded is reported only after the simulated load finishes. Showing opens the ad on the layer and
// closing it clears the current controller, with opened and closed statuses following the loaded
// one.
TEST_F(AdMobNative, InterstitialLifeAndItsStatusEvents) {
    ctx->call("createInterstitial", {"unit"});
    EXPECT_FALSE(ctx->call("isInterstitialLoaded").boolValue());
    run(2000);
    EXPECT_EQ(statuses, (V{"onInterstitialLoaded:InterstitialAd"}));
    EXPECT_TRUE(ctx->call("isInterstitialLoaded").boolValue());
    ctx->call("showInterstitial");
    run(100);
    // Held in a local so the controller can be inspected while it is showing.
    auto current = admob::state().mInterstitialAd;
    ASSERT_TRUE(current && current->ad());
    ASSERT_TRUE(current->ad()->isShowing());
    EXPECT_FALSE(rt::NativeViewLayer::instance().empty());
    current->ad()->close();  // the close button
    run(100);
    EXPECT_EQ(statuses, (V{"onInterstitialLoaded:InterstitialAd", "onInterstitialAdOpened:InterstitialAd",
                           "onInterstitialAdClosed:InterstitialAd"}));
    EXPECT_FALSE(admob::state().mInterstitialAd);
    EXPECT_TRUE(ctx->call("isInterstitialLoaded").boolValue());  // until the next load starts
    EXPECT_TRUE(rt::NativeViewLayer::instance().empty());
    ctx->call("showInterstitial");  // nothing left to show
    run(100);
    // The second showInterstitial added no status.
    EXPECT_EQ(statuses.size(), 3u);
}

// A remove while the first load is still pending leaves the controller in place, and only the
// failed load clears it.
TEST_F(AdMobNative, FailedLoadClearsAndRemoveWhileLoadingChangesNothing) {
    adnet::AdFill::setFill("google", adnet::Fill::Fail);
    ctx->call("createInterstitial", {"unit"});
    ctx->call("removeInterstitial");  // still loading: no effect
    EXPECT_TRUE(admob::state().mInterstitialAd);
    run(2000);
    EXPECT_EQ(statuses, (V{"onInterstitialFailedToLoad:InterstitialAd"}));
    EXPECT_FALSE(admob::state().mInterstitialAd);
}

TEST_F(AdMobNative, ViewNoticesFreeNothingOrLetTheAdGoWithoutAWord) {
    // A memory warning leaves a loading interstitial and a shown banner alone.
    ctx->call("createInterstitial", {"unit"});
    ctx->call("createBanner", {"b", "unit", 0, 0, 8});
    ctx->call("showBanner", {"b"});
    auto inter = admob::state().mInterstitialAd;
    auto strip = banner("b");
    ASSERT_TRUE(inter && strip);
    inter->didReceiveMemoryWarning();
    strip->didReceiveMemoryWarning();
    strip->orientationChanged();
    run(2000);
    EXPECT_EQ(statuses, (V{"onInterstitialLoaded:InterstitialAd", "onBannerLoaded:b"}));
    EXPECT_TRUE(inter->ad() && inter->ad()->isLoaded());
    EXPECT_TRUE(strip->shown());
    EXPECT_FALSE(rt::NativeViewLayer::instance().empty());

    // Unloading the views lets both ads go at once; what they would still
    // have said reaches nobody, and the interstitial stays the current
    // controller with nothing left to show.
    statuses.clear();
    ctx->call("createInterstitial", {"unit"});  // a second load, on its way
    inter = admob::state().mInterstitialAd;
    inter->viewDidUnload();
    // Kept before unloading so the anchor code can be compared afterwards.
    const uint8_t anchor = strip->relPosition;
    strip->viewDidUnload();
    EXPECT_FALSE(inter->ad());
    EXPECT_TRUE(inter->adMobId.empty());
    EXPECT_EQ(admob::state().mInterstitialAd, inter);
    EXPECT_FALSE(strip->created());
    EXPECT_TRUE(strip->bannerId.empty());
    EXPECT_EQ(strip->relPosition, anchor);  // kept, as remove keeps it
    EXPECT_TRUE(rt::NativeViewLayer::instance().empty());
    // The second load would have finished by now, yet neither it nor the show calls below give any
    // status.
    run(2000);
    ctx->call("showInterstitial");
    ctx->call("showBanner", {"b"});
    run(2000);
    EXPECT_TRUE(statuses.empty());
    EXPECT_TRUE(rt::NativeViewLayer::instance().empty());
}

// Creating a second interstitial replaces the current controller. Clearing the replaced one must
// not touch the new one, and only the current one's load is reported.
TEST_F(AdMobNative, ReplacedControllerNeitherClearsTheCurrentOneNorReports) {
    ctx->call("createInterstitial", {"first"});
    auto first = admob::state().mInterstitialAd;
    ctx->call("createInterstitial", {"second"});
    auto second = admob::state().mInterstitialAd;
    ASSERT_NE(first, second);
    first->clearInterstitial();
    EXPECT_EQ(admob::state().mInterstitialAd, second);
    run(2000);
    EXPECT_EQ(statuses, (V{"onInterstitialLoaded:InterstitialAd"}));  // the current one's only
}

// The old controller's network still answers after the context is gone, but nothing is queued for
// any context, new or old.
TEST_F(AdMobNative, NoEventFromAControllerOfAFinalizedContext) {
    ctx->call("createInterstitial", {"unit"});
    auto old = admob::state().mInterstitialAd;  // kept alive past the finalizer
    // Disposing runs the finalizer, which drops the current interstitial from the shared state.
    ctx->dispose();
    EXPECT_FALSE(admob::state().mInterstitialAd);
    // A new context is opened so that a late status would have a listener to reach.
    ctx = open();
    run(2000);
    EXPECT_TRUE(old->ad() && old->ad()->isLoaded());  // its network did answer...
    EXPECT_TRUE(statuses.empty());                     // ...and nothing was queued
}

// Three shown banners are all on the layer before the finalizer; afterwards the layer is empty and
// the banners map is gone altogether, not just emptied.
TEST_F(AdMobNative, FinalizerTakesEveryBannerOffTheScreen) {
    for (const char* id : {"a", "b", "c"}) {
        ctx->call("createBanner", {id, "unit", 0, 0, 8});
        ctx->call("showBanner", {id});
    }
    run(2000);
    EXPECT_EQ(rt::NativeViewLayer::instance().views().size(), 3u);
    ctx->dispose();
    ctx = nullptr;
    run(100);
    EXPECT_TRUE(rt::NativeViewLayer::instance().empty());
    EXPECT_FALSE(admob::state().mBannersMap);
}

// Each row calls its setters in order and checks the request that admob::getRequest builds from
// the state at that moment.
TEST_F(AdMobNative, SettersAndTheRequestTheyBuild) {
    struct Case {
        std::vector<std::pair<const char*, rt::Value>> calls;
        std::function<bool(const admob::AdRequest&)> check;
        const char* what;
    };
    const std::vector<Case> cases = {
        {{}, [](const admob::AdRequest& r) { return r.testMode && r.testDevices.empty() && !r.hasBirthday; }, "fresh: test mode"},
        {{{"setTestDeviceID", "dev1"}}, [](const admob::AdRequest& r) { return r.testDevices == V{"dev1"}; }, "test device"},
        {{{"setMode", true}}, [](const admob::AdRequest& r) { return !r.testMode; }, "production"},
        {{{"setBirthYear", 1990}},
         [](const admob::AdRequest& r) { return r.hasBirthday && r.birthYear == 1990 && r.birthMonth == 1 && r.birthDay == 1; },
         "year only: 1 January"},
        {{{"setBirthMonth", 5}}, [](const admob::AdRequest& r) { return !r.hasBirthday; }, "month without year"},
        {{{"setGender", 1}}, [](const admob::AdRequest& r) { return r.gender == admob::AdRequest::Gender::Male; }, "male"},
        {{{"setGender", 3}}, [](const admob::AdRequest& r) { return r.gender == admob::AdRequest::Gender::Female; }, "3: female"},
        {{{"setGender", 256}}, [](const admob::AdRequest& r) { return r.gender == admob::AdRequest::Gender::Unknown; }, "256 is 0"},
        {{{"setGender", 2}, {"setGender", "two"}},
         [](const admob::AdRequest& r) { return r.gender == admob::AdRequest::Gender::Female; }, "unreadable keeps the value"},
        {{{"setCDT", true}}, [](const admob::AdRequest& r) { return r.childDirectedTagged && r.childDirected; }, "child"},
        {{{"setCDT", 1}}, [](const admob::AdRequest& r) { return !r.childDirectedTagged; }, "not a Boolean"},
    };
    for (const auto& c : cases) {
        // Each case opens a fresh context so the per-context values start over, and clears the
        // test device id by hand because that value outlives contexts.
        ctx->dispose();
        ctx = open();
        admob::state().mTestDeviceID.reset();
        for (const auto& [name, value] : c.calls) ctx->call(name, {value});
        EXPECT_TRUE(c.check(admob::getRequest())) << c.what;
    }
}

// The test device id and the interstitial-loaded flag survive the new context. Gender, production
// mode, the current interstitial and the banners start over, and the banners map is recreated
// empty, not left null.
TEST_F(AdMobNative, ANewContextKeepsTheProcessWideValuesOnly) {
    ctx->call("setTestDeviceID", {"dev"});
    ctx->call("setGender", {2});
    ctx->call("setMode", {true});
    ctx->call("createInterstitial", {"unit"});
    run(2000);
    ctx->dispose();
    ctx = open();
    EXPECT_EQ(admob::state().mTestDeviceID.value_or(""), "dev");
    EXPECT_TRUE(admob::state().mIsInterstitialLoaded);
    EXPECT_EQ(admob::state().mGender, 0);
    EXPECT_FALSE(admob::state().mProdMode);
    EXPECT_FALSE(admob::state().mInterstitialAd);
    EXPECT_TRUE(admob::state().mBannersMap && admob::state().mBannersMap->empty());
}

TEST_F(AdMobNative, VerboseLogNeverShowsAdUnitIdsAndSwitchesAtItsOwnLine) {
    std::vector<std::string> lines;
    // The trace sink is swapped for a collector and restored before the checks. Both ad unit ids
    // share a digit run that must appear in no traced line.
    auto old = rt::setTraceSink([&](const std::string& l) { lines.push_back(l); });
    ctx->call("setVerbose", {true});
    ctx->call("createInterstitial", {"ca-app-pub-5550001111/2223334444"});
    ctx->call("createBanner", {"b", "ca-app-pub-5550001111/9998887777", 0, 0, 8});
    ctx->call("setVerbose", {false});
    rt::setTraceSink(old);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("Is Verbose Mode Yes"), std::string::npos);
    EXPECT_NE(lines.back().find("Setting Verbose Mode"), std::string::npos);
    for (const auto& l : lines) EXPECT_EQ(l.find("5550001111"), std::string::npos) << l;
}

// showWaing puts a single modal view on the layer; a press outside its box is swallowed and leaves
// it open, while a press on its button row closes it.
TEST_F(AdMobNative, WarningIsAModalBoxClosedByItsButton) {
    ctx->call("showWaing", {"Title", "Message", "OK"});
    auto& layer = rt::NativeViewLayer::instance();
    ASSERT_EQ(layer.views().size(), 1u);
    EXPECT_TRUE(layer.views()[0]->modal());
    // Kept for a look: the box with its title, message and button over the game.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 1136);
    layer.drawOnto(surface, 640, 1136);
    std::filesystem::create_directories("screens");
    cairo_surface_flush(surface);
    rt::image::writePngFile("screens/ads_warning_alert.png",
                            rt::PixelsRef{reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface)), 640,
                                          1136, cairo_image_surface_get_stride(surface)});
    cairo_surface_destroy(surface);
    // Pointer positions are given in stage units taken from the layer, not in pixels.
    const double w = layer.stageWidth(), h = layer.stageHeight();
    layer.pointerDown(w / 2, 10);  // outside the box: swallowed, stays
    layer.pointerUp(w / 2, 10);
    EXPECT_EQ(layer.views().size(), 1u);
    // 130 - 30 = 100 stage units below the centre, on the button row.
    layer.pointerDown(w / 2, h / 2 + 130 - 30);  // the button row
    layer.pointerUp(w / 2, h / 2 + 130 - 30);
    EXPECT_TRUE(layer.empty());
}

}  // namespace
}  // namespace marbek::testing
