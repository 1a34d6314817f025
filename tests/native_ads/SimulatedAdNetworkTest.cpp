// The simulated ad network: answers on the loop's clock by its fill setting,
// interstitials that open and close as a player expects, banners by anchor.
#include "AdNetworkFixture.h"
#include "native/adnet/AdViews.h"
#include "native/adnet/SimulatedBanner.h"
#include "native/adnet/SimulatedInterstitial.h"

using namespace marbek::adnet;

namespace {

class SimulatedAdNetworkTest : public marbek::testing::AdNetworkFixture {};

TEST_F(SimulatedAdNetworkTest, FillFailAndSlowAnswerInThatOrderAndNeverAtOnce) {
    AdFill::setFill("slownet", Fill::Slow);
    AdFill::setFill("failnet", Fill::Fail);
    // Created slow first, so the order below is the clock's and not the creation's.
    auto slow = SimulatedAdNetwork::make("slownet")->createInterstitial(recorder("slow"));
    auto fail = SimulatedAdNetwork::make("failnet")->createInterstitial(recorder("fail"));
    auto fill = SimulatedAdNetwork::make("fillnet")->createInterstitial(recorder("fill"));
    for (auto& ad : {slow, fail, fill}) EXPECT_TRUE(ad->load());
    EXPECT_FALSE(fill->load());  // one load at a time
    EXPECT_TRUE(heard.empty());
    advance(kFillDelayMs);
    EXPECT_EQ(heard, (std::vector<std::string>{"fail FailedToLoad no fill", "fill Loaded"}));
    EXPECT_FALSE(slow->isLoaded());
    advance(kSlowDelayMs);
    EXPECT_EQ(heard.back(), "slow Loaded");
    EXPECT_TRUE(slow->isLoaded() && fill->isLoaded());
    EXPECT_FALSE(fail->isLoaded());
    // A failed ad may be asked again; it fills once the network does.
    AdFill::setFill("failnet", Fill::Fill);
    EXPECT_TRUE(fail->load());
    advance(kFillDelayMs);
    EXPECT_EQ(heard.back(), "fail Loaded");
}

TEST_F(SimulatedAdNetworkTest, ShownInterstitialClosesOnItsCloseButton) {
    auto ad = SimulatedAdNetwork::make("baidu")->createInterstitial(recorder("ad"));
    EXPECT_FALSE(ad->show());  // nothing loaded yet
    ad->load();
    advance(kFillDelayMs);
    ASSERT_TRUE(ad->show());
    auto& layer = rt::NativeViewLayer::instance();
    ASSERT_EQ(layer.views().size(), 1u);
    EXPECT_EQ(layer.views()[0], ad->view());

    const auto close = InterstitialView::closeButton(640, 1136);
    // The picture: a tap there is the advertiser's, and the ad stays.
    EXPECT_TRUE(tap(320, 600));
    // A press that starts on the close button and slides away does nothing.
    layer.pointerDown(close.x, close.y);
    layer.pointerUp(320, 600);
    EXPECT_TRUE(ad->isShowing());
    // A tap on the close button closes it.
    EXPECT_TRUE(tap(close.x, close.y));
    EXPECT_EQ(heard, (std::vector<std::string>{"ad Loaded", "ad Presented", "ad LeftApplication", "ad Dismissed"}));
    EXPECT_TRUE(layer.empty());
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_FALSE(ad->show());  // used up
    EXPECT_FALSE(tap(close.x, close.y));  // the game gets the next tap
}

TEST_F(SimulatedAdNetworkTest, DroppingAnAdCancelsItsAnswerAndTakesItsViewAway) {
    auto net = SimulatedAdNetwork::make("gdt");
    auto loading = net->createInterstitial(recorder("loading"));
    loading->load();
    loading.reset();
    advance(kFillDelayMs);
    EXPECT_TRUE(heard.empty());

    auto shown = net->createInterstitial(recorder("shown"));
    shown->load();
    advance(kFillDelayMs);
    shown->show();
    ASSERT_FALSE(rt::NativeViewLayer::instance().empty());
    shown.reset();
    EXPECT_TRUE(rt::NativeViewLayer::instance().empty());
}

TEST_F(SimulatedAdNetworkTest, BannerSitsAtItsAnchorInPoints) {
    // A 640-wide screen has two pixels to the point.
    ASSERT_EQ(SimulatedAdNetwork::pointScale(), 2);
    struct Case {
        AdSize size;
        int anchor;
        double x, y, w, h;
    };
    const Case cases[] = {
        {{320, 50}, 1, 0, 0, 640, 100},       {{320, 50}, 5, 0, 518, 640, 100},
        {{320, 50}, 8, 0, 1036, 640, 100},    {{300, 250}, 3, 40, 0, 600, 500},
        {{300, 250}, 4, 0, 318, 600, 500},    {{300, 250}, 9, 40, 636, 600, 500},
        {{100, 50}, 7, 0, 1036, 200, 100},    {{100, 50}, 0, 220, 1036, 200, 100},  // unknown: bottom centre
        // A leaderboard is wider than the phone: fitted to its width, in shape.
        {{728, 90}, 8, 0, 1136 - 180 * 640.0 / 1456, 640, 180 * 640.0 / 1456},
    };
    for (const Case& c : cases) {
        const auto f = SimulatedBanner::anchorFrame(c.size, c.anchor);
        EXPECT_DOUBLE_EQ(f.x, c.x) << c.size.width << "x" << c.size.height << " @" << c.anchor;
        EXPECT_DOUBLE_EQ(f.y, c.y) << c.size.width << "x" << c.size.height << " @" << c.anchor;
        EXPECT_DOUBLE_EQ(f.width, c.w);
        EXPECT_DOUBLE_EQ(f.height, c.h);
    }
}

TEST_F(SimulatedAdNetworkTest, BannerLoadsAppearsMovesAndHides) {
    auto banner = SimulatedAdNetwork::make("gdt")->createBanner({320, 50}, recorder("banner"));
    auto& layer = rt::NativeViewLayer::instance();
    banner->showAtAnchor(2);
    EXPECT_TRUE(layer.empty());  // still loading
    advance(kFillDelayMs);
    EXPECT_EQ(heard, (std::vector<std::string>{"banner Loaded 320_50", "banner Presented"}));
    // It takes taps on itself only.
    EXPECT_TRUE(layer.covers(320, 50));
    EXPECT_FALSE(layer.covers(320, 600));
    banner->showAt(10, 500);  // moved: no new load, no second Presented
    EXPECT_EQ(banner->frame().x, 20);
    EXPECT_EQ(banner->frame().y, 1000);
    EXPECT_TRUE(layer.covers(30, 1010));
    EXPECT_FALSE(layer.covers(320, 50));
    EXPECT_TRUE(tap(30, 1010));
    banner->hide();
    banner->hide();
    EXPECT_TRUE(layer.empty());
    EXPECT_EQ(heard, (std::vector<std::string>{"banner Loaded 320_50", "banner Presented", "banner LeftApplication",
                                               "banner Dismissed"}));
}

TEST_F(SimulatedAdNetworkTest, FailedBannerShowsNothingAndAsksAgainOnTheNextShow) {
    AdFill::setFill("baidu", Fill::Fail);
    auto banner = SimulatedAdNetwork::make("baidu")->createBanner({320, 50}, recorder("banner"));
    banner->showAtAnchor(8);
    advance(kFillDelayMs);
    EXPECT_TRUE(rt::NativeViewLayer::instance().empty());
    AdFill::setFill("baidu", Fill::Fill);
    banner->showAtAnchor(8);
    advance(kFillDelayMs);
    EXPECT_EQ(heard, (std::vector<std::string>{"banner FailedToLoad no fill", "banner Loaded 320_50",
                                               "banner Presented"}));
    EXPECT_TRUE(rt::NativeViewLayer::instance().covers(320, 1100));
}

TEST_F(SimulatedAdNetworkTest, FillSettingFromTheCommandLineAndTheTestSeam) {
    EXPECT_EQ(AdFill::forNetwork("gdt"), Fill::Fill);  // the default
    rt::Options::set(rt::RunOptions::parse({"--ads", "GDT=fail,slow"}));
    EXPECT_EQ(AdFill::forNetwork("gdt"), Fill::Fail);
    EXPECT_EQ(AdFill::forNetwork("Baidu"), Fill::Slow);
    AdFill::setFill("baidu", Fill::Fill);  // a test's setting wins
    EXPECT_EQ(AdFill::forNetwork("BAIDU"), Fill::Fill);
    AdFill::resetFills();
    EXPECT_EQ(AdFill::forNetwork("baidu"), Fill::Slow);

    rt::Options::set(rt::RunOptions::parse({"--ads=fail"}));
    EXPECT_EQ(AdFill::forNetwork("anything"), Fill::Fail);
    for (const char* bad : {"", "full", "gdt=", "=fail", "fill,", "gdt=fill;baidu=fail"})
        EXPECT_THROW(rt::RunOptions::parse({"--ads", bad}), std::invalid_argument) << bad;
}

}  // namespace
