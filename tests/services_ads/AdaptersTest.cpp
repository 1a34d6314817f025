// The three adapters over their real script sides and the desktop native
// sides (simulated networks): how each network's answers become bus events,
// the first Baidu or GDT load shown at once, re-caching after a close, and a
// failed Google load that no longer leaves the network dead.
#include "AdFixture.h"

#include "bridges/baidu/BaiDu.h"
#include "bridges/gdt/GDTAds.h"
#include "native/admob/AdMobAne.h"
#include "native/adnet/AdFill.h"
#include "native/adnet/AdViews.h"
#include "native/baidu/BaiduStandIn.h"
#include "native/gdt/GdtStandIn.h"
#include "rt/core/Trace.h"
#include "rt/render/NativeViewLayer.h"
#include "services/admob/AdMobManager.h"

namespace marbek::testing {
namespace {

class Adapters : public AdTest {
protected:
    void SetUp() override {
        AdTest::SetUp();
        transport = std::make_unique<ConfigTransport>();  // after the reset, which puts the real one back
        rt::unregisterNativeExtension(admob::kExtensionId);
        native::registerAdMobNative();
        // The bridges are process-wide singletons bound to their first context.
        if (!rt::hasNativeExtension(BaiDu::EXTENSION_ID)) native::registerBaiduNative();
        if (!rt::hasNativeExtension(GDTAds::EXTENSION_ID)) native::registerGdtNative();
        listen({JEvent::AD_READY, JEvent::AD_INTERSTITIAL_LOADED, JEvent::AD_INTERSTITIAL_FAILEDLOAD,
                JEvent::AD_INTERSTITIAL_OPENED, JEvent::AD_INTERSTITIAL_CLOSED, JEvent::AD_SHOW_INTERSTITIAL});
    }
    void TearDown() override {
        AdMobManager::manager()->dispose();
        rt::unregisterNativeExtension(admob::kExtensionId);
        AdTest::TearDown();
    }
    std::shared_ptr<JAdControl> start(Fields fields) {
        // Every network needs its keys.
        for (const char* key : {"google_interstitial_key", "google_banner_key", "baidu_banner_key",
                                "baidu_interstitial_key", "gdt_appId", "gdt_banner_key", "gdt_interstitial_key"})
            fields.emplace(key, std::string("k-") + key);
        auto ad = ctrl->AdControl();
        ad->initAd();
        EXPECT_EQ(transport->requests.size(), 1u);
        transport->answer(0, configText({record("ios", fields)}));
        return ad;
    }
    void closeAd() {
        auto& layer = rt::NativeViewLayer::instance();
        const auto b = adnet::InterstitialView::closeButton(layer.stageWidth(), layer.stageHeight());
        layer.pointerDown(b.x, b.y);
        layer.pointerUp(b.x, b.y);
    }
    void run(double ms) { rt::Loop::instance().advance(ms); }
    std::unique_ptr<ConfigTransport> transport;
};

TEST_F(Adapters, EachNetworkShowsClosesAndCachesAgain) {
    struct Case {
        const char* centre;
        V afterShow;   // bus events once the ad is up
        V afterClose;  // and once it was closed and the next one loaded
    };
    const std::vector<Case> cases = {
        // The first load of a run is shown at once; later loads are only announced.
        {"baidu", {"AD_INTERSTITIAL_LOADED", "AD_SHOW_INTERSTITIAL", "AD_INTERSTITIAL_OPENED"},
         {"AD_INTERSTITIAL_CLOSED", "AD_INTERSTITIAL_LOADED"}},
        {"gdt", {"AD_INTERSTITIAL_LOADED", "AD_INTERSTITIAL_OPENED"}, {"AD_INTERSTITIAL_CLOSED", "AD_INTERSTITIAL_LOADED"}},
        {"google", {"AD_INTERSTITIAL_LOADED", "AD_INTERSTITIAL_OPENED"},
         {"AD_INTERSTITIAL_CLOSED", "AD_INTERSTITIAL_LOADED"}},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        auto ad = start({{"complement_cn", "google"}});
        bus.clear();
        ad->showAd_Interstitial(c.centre);
        run(3000);
        EXPECT_EQ(bus, c.afterShow) << c.centre;
        EXPECT_FALSE(rt::NativeViewLayer::instance().empty()) << c.centre;
        bus.clear();
        closeAd();
        run(3000);
        EXPECT_EQ(bus, c.afterClose) << c.centre;
        EXPECT_TRUE(rt::NativeViewLayer::instance().empty()) << c.centre << ": a re-cached ad showed itself";
        EXPECT_TRUE(ad->isInterstitialLoaded(c.centre)) << c.centre;
    }
}

TEST_F(Adapters, FailedGoogleLoadDisablesItAndTheComplementStillWorks) {
    adnet::AdFill::setFill("google", adnet::Fill::Fail);
    auto ad = start({{"complement_cn", "google"}});
    bus.clear();
    ad->showAd_Interstitial("google");
    run(3000);
    EXPECT_EQ(bus, (V{"AD_INTERSTITIAL_FAILEDLOAD"}));
    EXPECT_TRUE(ad->adapter("google")->disablement());
    // The script side forgot the failed interstitial, so the complement's
    // retry (google itself here) can create a new one.
    adnet::AdFill::setFill("google", adnet::Fill::Fill);
    run(5000);
    EXPECT_EQ(bus, (V{"AD_INTERSTITIAL_FAILEDLOAD", "AD_INTERSTITIAL_LOADED"}));
    EXPECT_TRUE(ad->isInterstitialLoaded("google"));
}

TEST_F(Adapters, BannersOfTheThreeNetworksShow) {
    JConfig::STAGE_HEIGTH = 751;
    auto ad = start({{"baidu_banner_size", "NO_SUCH_SIZE"}, {"baidu_banner_position", "TOP_LEFT"},
                     {"gdt_banner_position", "BOTTOM_CENTER"}});
    for (const char* centre : {"google", "baidu", "gdt"}) ad->showAd_Banner(centre);
    // An unknown size name falls back to the network's standard banner.
    auto size = BaiDu::getInstance()->lastBannerSize();
    ASSERT_TRUE(size);
    EXPECT_TRUE(size->equals(BaiDu::BANNER));
    run(3000);
    // Google's banner waits for its show on this extension; the two bridges show theirs at once.
    EXPECT_EQ(AdMobManager::manager()->bannersQuantity(), 1);
    EXPECT_GE(rt::NativeViewLayer::instance().views().size(), 2u);
}

}  // namespace
}  // namespace marbek::testing
