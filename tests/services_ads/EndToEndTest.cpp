// Against the loopback server: the start placement's interstitial of the own
// ad extension appears over the game once the configuration has arrived, its
// close button closes it, "AD_INTERSTITIAL_CLOSED" reaches the bus and a new
// interstitial is cached. The server's fixtures are checked on the way.
#include <cairo.h>

#include <filesystem>

#include "AdFixture.h"
#include "support/RemoteServerProcess.h"
#include "native/admob/AdMobAne.h"
#include "native/adnet/AdFill.h"
#include "native/adnet/AdViews.h"
#include "rt/core/Trace.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/net/Fetch.h"
#include "rt/render/NativeViewLayer.h"
#include "support/Pump.h"
#include "support/TempDir.h"
#include "services/admob/AdMobManager.h"

namespace marbek::testing {
namespace {

class EndToEnd : public AdTest {
protected:
    void SetUp() override {
        AdTest::SetUp();
        rt::unregisterNativeExtension(admob::kExtensionId);
        native::registerAdMobNative();
    }
    void TearDown() override {
        AdMobManager::manager()->dispose();
        rt::unregisterNativeExtension(admob::kExtensionId);
        AdTest::TearDown();
    }
    // Runs frames (virtual time) while waiting for the network, until done.
    static bool pumpUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        return testing::pumpUntil(done, maxFrames, kLoopbackWaitMs);
    }
};


TEST_F(EndToEnd, StartInterstitialAppearsAndCloses) {
    RemoteServerProcess server;
    ASSERT_FALSE(server.base().empty()) << "remote-server did not start";
    JURLDatas::useRemote(server.base());
    listen({JEvent::AD_READY, JEvent::AD_INTERSTITIAL_LOADED, JEvent::AD_INTERSTITIAL_OPENED,
            JEvent::AD_INTERSTITIAL_CLOSED});

    auto ad = ctrl->AdControl();
    ad->initAd();
    ad->showAd_Indecency("start");  // the start screen asks before the configuration is there
    auto& layer = rt::NativeViewLayer::instance();
    ASSERT_TRUE(pumpUntil([&] { return ad->adActive(); })) << "no configuration from " << server.base();
    ASSERT_TRUE(pumpUntil([&] { return !layer.empty() && bus.size() >= 3; })) << "the start interstitial never appeared";
    EXPECT_EQ(bus, (V{"AD_READY", "AD_INTERSTITIAL_LOADED", "AD_INTERSTITIAL_OPENED"}));

    // What the player sees: the ad over a plain game screen.
    const int w = 640, h = 1136;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    layer.drawOnto(surface, w, h);
    const unsigned char* px = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto pixel = [&](int x, int y) { return *reinterpret_cast<const uint32_t*>(px + y * stride + x * 4) & 0xffffff; };
    EXPECT_NE(pixel(w / 2, h / 2), 0xffffffu) << "the middle of the screen is not covered by the ad";
    std::filesystem::create_directories("screens");
    cairo_surface_flush(surface);
    rt::image::writePngFile("screens/ads_start_interstitial.png",
                            rt::PixelsRef{reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface)), w, h,
                                          cairo_image_surface_get_stride(surface)});
    cairo_surface_destroy(surface);

    // The close button.
    const auto button = adnet::InterstitialView::closeButton(layer.stageWidth(), layer.stageHeight());
    layer.pointerDown(button.x, button.y);
    layer.pointerUp(button.x, button.y);
    ASSERT_TRUE(pumpUntil([&] { return bus.size() >= 4; }));
    EXPECT_EQ(bus.back(), "AD_INTERSTITIAL_CLOSED");
    EXPECT_TRUE(layer.empty());
    // The next interstitial is already on its way: created, and loaded a moment later.
    EXPECT_TRUE(AdMobManager::manager()->isInterstitialCreated());
    ASSERT_TRUE(pumpUntil([&] { return bus.size() >= 5; }));
    EXPECT_EQ(bus.back(), "AD_INTERSTITIAL_LOADED");
    EXPECT_TRUE(layer.empty()) << "a cached interstitial must wait for its show";
    EXPECT_TRUE(ad->isInterstitialLoaded("google"));

    const std::string log = server.drainLog();
    EXPECT_NE(log.find("GET /mob/xml/1006/NewAdConfig.xml 200"), std::string::npos) << log;
}

TEST_F(EndToEnd, ServerFixturesAndCounters) {
    RemoteServerProcess server;
    ASSERT_FALSE(server.base().empty());
    const std::string base = server.base();
    // The fallback path with its doubled slash finds the same file.
    const std::string config = fetchText(base + "/mob//xml/1006/NewAdConfig.xml");
    auto root = rt::XML::parse(config);
    ASSERT_EQ(root->elements().size(), 2u);
    for (const auto& r : root->elements()) EXPECT_EQ(r->elements().size(), 28u) << r->childText("platform");
    // The campaign list points at pictures on this very server.
    const std::string campaigns = fetchText(base + "/mob/xml/campaign/campaign.xml?0.5");
    EXPECT_NE(campaigns.find(base + "/mob/img/campaign0.png"), std::string::npos);
    EXPECT_EQ(rt::XML::parse(campaigns)->elements().size(), 5u);
    EXPECT_FALSE(fetchText(base + "/mob/img/campaign4.png").empty());
    EXPECT_TRUE(fetchText(base + "/mob/xml/../../../etc/passwd").empty());
    fetchText(base + "/stats/banner.xml?1");
    fetchText(base + "/stats/banner.xml?2");
    fetchText(base + "/stats/dau.xml?3");
    EXPECT_EQ(fetchText(base + "/__counts"), "banner.xml 2\ndau.xml 1\n");
}


// Offline through the runtime's own transport: a server that has no
// configuration answers every request with 404, and in ten minutes of virtual
// time the game asks only nine times, the later ones on the fallback path.
TEST_F(EndToEnd, MissingConfigurationIsAskedForWithGrowingDelays) {
    const TempDir empty("marbek-ads-empty-remote");
    RemoteServerProcess server(empty.path());
    ASSERT_FALSE(server.base().empty());
    JURLDatas::useRemote(server.base());
    auto old = rt::setTraceSink([](const std::string&) {});  // the loader reports each 404
    auto ad = ctrl->AdControl();
    ad->initAd();
    auto& loop = rt::Loop::instance();
    while (loop.now() < 600000) {
        if (rt::net::activeFetches() > 0) rt::net::waitForNetwork(20);
        loop.pump();
    }
    rt::setTraceSink(old);
    EXPECT_FALSE(ad->adActive());
    const std::string log = server.drainLog();
    size_t first = 0, fallback = 0;
    for (size_t pos = 0; (pos = log.find("GET /mob/xml/1006/NewAdConfig.xml 404", pos)) != std::string::npos; ++pos) ++first;
    for (size_t pos = 0; (pos = log.find("GET /mob//xml/1006/NewAdConfig.xml 404", pos)) != std::string::npos; ++pos) ++fallback;
    EXPECT_EQ(first, 1u) << log;
    EXPECT_EQ(fallback, 8u) << log;
}

}  // namespace
}  // namespace marbek::testing
