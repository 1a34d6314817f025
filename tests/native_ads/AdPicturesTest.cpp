// What a player sees: a shown interstitial and a banner drawn over a stage by
// the real renderer. The renders are kept as PNGs under the build folder
// (native-ads-renders/) for review.
#include <cmath>
#include <filesystem>

#include "AdNetworkFixture.h"
#include "native/adnet/AdViews.h"
#include "native/adnet/SimulatedBanner.h"
#include "native/adnet/SimulatedInterstitial.h"
#include "rt/display/Shape.h"
#include "rt/display/Stage.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/render/Renderer.h"

using namespace marbek::adnet;

namespace {

constexpr int kW = 640, kH = 1136;
constexpr uint32_t kGame = 0x6AB04C;  // the "game" beneath: a plain green stage

// Straight 0xRRGGBB of an opaque premultiplied pixel.
uint32_t rgbAt(const rt::PixelsRef& p, int x, int y) { return p.row(y)[x] & 0xFFFFFF; }

int distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int s : {16, 8, 0}) d = std::max(d, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
    return d;
}

class AdPicturesTest : public marbek::testing::AdNetworkFixture {
protected:
    void SetUp() override {
        AdNetworkFixture::SetUp();
        stage_ = rt::Stage::create(kW, kH);
        auto game = rt::Shape::make();
        game->graphics()->beginFill(kGame);
        game->graphics()->drawRect(0, 0, kW, kH);
        stage_->addChild(game);
    }
    void TearDown() override {
        stage_.reset();
        AdNetworkFixture::TearDown();
    }
    // Renders the stage and the native views over it, as the runtime's frame does.
    rt::PixelsRef render(const std::string& name) {
        renderer_.renderStage(*stage_, kW, kH);
        rt::NativeViewLayer::instance().drawOnto(renderer_.frameSurface(), kW, kH);
        const std::filesystem::path dir(MARBEK_RENDER_DIR);
        std::filesystem::create_directories(dir);
        rt::image::writePngFile((dir / (name + ".png")).string(), renderer_.frame());
        return renderer_.frame();
    }

    std::shared_ptr<rt::Stage> stage_;
    rt::Renderer renderer_;
};

TEST_F(AdPicturesTest, BannerIsAStripOfTheNetworkAtTheBottomOverTheGame) {
    auto banner = SimulatedAdNetwork::make("gdt")->createBanner({320, 50}, recorder("banner"));
    banner->showAtAnchor(static_cast<int>(BannerAnchor::BottomCenter));
    advance(kFillDelayMs);
    const auto px = render("banner-bottom");
    const uint32_t colour = networkColour("gdt");
    // The strip's left end (away from its text) is the network's colour, the
    // whole width from y 1036 down; above it the game shows untouched.
    EXPECT_LE(distance(rgbAt(px, 8, 1100), colour), 8);
    EXPECT_LE(distance(rgbAt(px, 631, 1130), colour), 8);
    EXPECT_LE(distance(rgbAt(px, 320, 1030), kGame), 2);
    EXPECT_LE(distance(rgbAt(px, 320, 500), kGame), 2);
    // Its name is written on it: light text pixels along its middle row.
    int light = 0;
    for (int x = 0; x < kW; ++x) light += (rgbAt(px, x, 1086) & 0xFF) > 0xE0 && ((rgbAt(px, x, 1086) >> 16) & 0xFF) > 0xE0;
    EXPECT_GT(light, 10);
}

TEST_F(AdPicturesTest, InterstitialCoversTheGameWithItsPictureAndCloseButton) {
    auto ad = SimulatedAdNetwork::make("baidu")->createInterstitial(recorder("ad"));
    ad->load();
    advance(kFillDelayMs);
    ASSERT_TRUE(ad->show());
    const auto px = render("interstitial-shown");
    // Nowhere does the game show through: corners, middle and edges.
    for (auto [x, y] : {std::pair{2, 300}, {637, 1133}, {320, 568}, {320, 1000}, {5, 1130}})
        EXPECT_GT(distance(rgbAt(px, x, y), kGame), 40) << x << "," << y;
    // The close button: a dark disc with a white cross through its centre.
    const auto c = InterstitialView::closeButton(kW, kH);
    EXPECT_GT(rgbAt(px, int(c.x), int(c.y)) & 0xFF, 0xE0);  // the cross
    const uint32_t disc = rgbAt(px, int(c.x), int(c.y - c.r * 0.7));
    EXPECT_LT((disc >> 8) & 0xFF, 0x80) << std::hex << disc;

    // Between the "Ad" mark and the close button lies only the backdrop.
    for (int y = 30; y < 80; ++y) EXPECT_LT((rgbAt(px, 300, y) >> 16) & 0xFF, 0xC0) << "y " << y;

    // Closed, the game is back.
    const auto close = InterstitialView::closeButton(kW, kH);
    EXPECT_TRUE(tap(close.x, close.y));
    const auto after = render("interstitial-closed");
    EXPECT_LE(distance(rgbAt(after, 320, 568), kGame), 2);
}

}  // namespace
