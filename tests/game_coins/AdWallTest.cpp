// The ad wall on the real art, with campaign pictures from small files of
// the storage folder: no campaigns, bars in a column over the backdrop, taps
// that log, ping and open, bars without a link or with a link that is not a
// web address, the snap-back table, a full view arriving after a bar, and
// nothing acting on a closed wall.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "CoinsFixture.h"
#include "framework/data/JCampaignDatas.h"
#include "framework/system/JCtnControl.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/JURLDatas.h"
#include "game/ui/adwall/InstallAdWall.h"
#include "game/ui/adwall/JUI_ADView.h"
#include "framework/loading/File.h"
#include "rt/net/Fetch.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/pictures/PictureDecoder.h"
#include "rt/net/NavigateToURL.h"
#include "services/campaign/JCampaignControl.h"
#include "support/FakeTransport.h"
#include "support/JsonLines.h"
#include "support/LoopbackServer.h"
#include "support/Pump.h"

namespace {

// Campaign pictures come over http only: a loopback server hands out the
// files of the folder a test names (at most 200 requests).
class PictureServer {
public:
    PictureServer() {
        server_.get(R"(/(\w+\.png))", [this](const httplib::Request& req, httplib::Response& res) {
            std::filesystem::path folder;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                folder = folder_;
            }
            std::ifstream in(folder / req.matches[1].str(), std::ios::binary);
            res.set_content(std::string(std::istreambuf_iterator<char>(in), {}), "image/png");
        });
        server_.start();
    }
    void serve(const std::filesystem::path& folder) {
        std::lock_guard<std::mutex> lock(mutex_);
        folder_ = folder;
    }
    std::string url(const std::string& file) const { return server_.url("/" + file); }

private:
    std::mutex mutex_;
    std::filesystem::path folder_;
    marbek::testing::LoopbackServer server_{200};
};

PictureServer& pictureServer() {
    static PictureServer server;
    return server;
}

}  // namespace

using namespace marbek;
namespace fs = std::filesystem;

namespace {

struct Campaign {
    int id;
    int height;
    std::string link;
    bool fullView = false;
};

struct AdWallTest : marbek::testing::CoinsFixture {
    std::shared_ptr<JUI_ADView> wall;
    // Made by each start, after its reset, which gives the runtime's transport back.
    std::unique_ptr<marbek::testing::FakeTransport> http;

    void SetUp() override {
        CoinsFixture::SetUp();
        rt::setBrowserEnabled(false);
    }
    void TearDown() override {
        CoinsFixture::TearDown();
    }

    // The campaign list, each picture a plain 600 px wide file of its height.
    void campaigns(const std::vector<Campaign>& list) {
        begin(local(2026, 3, 10), {"1_UI.swf", "4_Sound.swf"});
        http = std::make_unique<marbek::testing::FakeTransport>();
        std::string xml = "<campaigns>";
        for (const auto& c : list) {
            const std::string file = "campaign" + std::to_string(c.id) + ".png";
            const auto png = rt::image::encodePng(rt::image::solid(c.fullView ? 640 : 600, c.height, 0xFF20A060));
            std::ofstream(storage / file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
            pictureServer().serve(storage);
            xml += "<campaign><id>" + std::to_string(c.id) + "</id><name>c</name><title>c</title><imageUrl>" +
                   pictureServer().url(file) + "</imageUrl><touchUrl>" + c.link + "</touchUrl><width>600</width><height>" +
                   std::to_string(c.height) + "</height><fullView>" + (c.fullView ? "1" : "0") + "</fullView></campaign>";
        }
        JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf(JEmbedClassPbjData::TYPE_CAMPAIGN), xml + "</campaigns>");
        JCampaignDatas::clear();
        if (!list.empty()) JCampaignDatas::getCampaignById(0);  // parsed, as the list's arrival does
    }
    void openWall() {
        wall = openScreen<JUI_ADView>(data, view, ctrl, JUI_ADView::AD_VIEW);
    }
    // Time passes once the pictures asked for have come over the loopback
    // network (each arrives in a frame of its own).
    static void run(double ms) {
        marbek::testing::pumpUntil(
            [] { return File::loadingCount() == 0 && rt::image::pendingDecodes().empty(); }, 500,
            marbek::testing::kLoopbackWaitMs);
        GameFixture::run(ms);
    }
    std::shared_ptr<rt::DisplayObject> bar(int id) const {
        return wall->column() ? wall->column()->getChildByName("sbtn_" + std::to_string(id)) : nullptr;
    }
    std::vector<nlohmann::json> adLinks() const {
        std::vector<nlohmann::json> out;
        for (const auto& j : marbek::testing::jsonLines(storage / "analytics.jsonl"))
            if (j.dump().find("AdLink") != std::string::npos) out.push_back(j);
        return out;
    }
    std::vector<std::string> pings() const {
        std::vector<std::string> out;
        for (size_t i = 0; http && i < http->requests.size(); ++i) out.push_back(http->path(i));
        return out;
    }
};

TEST_F(AdWallTest, WithoutCampaignsTheWallClosesBeforeItIsShown) {
    struct Case {
        const char* what;
        std::vector<Campaign> list;
    };
    const std::vector<Case> cases = {
        {"no list parsed", {}},
        {"only the banner's campaign 0", {{0, 100, "http://game.test/0"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        campaigns(c.list);
        const int layerChildren = ctrl->CtnControl()->uiLayer()->numChildren();
        openWall();
        EXPECT_FALSE(wall->model());
        EXPECT_EQ(ctrl->CtnControl()->uiLayer()->numChildren(), layerChildren);
        EXPECT_FALSE(ctrl->isInFrameUpdateList(wall.get()));
    }
}

TEST_F(AdWallTest, BarsArriveInAColumnAndTheWallSlidesInOverTheBackdrop) {
    campaigns({{0, 100, "http://game.test/0"}, {1, 120, "http://game.test/1"}, {2, 120, "http://game.test/2"},
               {3, 140, "http://game.test/3"}});
    openWall();
    EXPECT_EQ(wall->model()->x(), JUI_ADView::OFF_SCREEN_X);
    EXPECT_FALSE(wall->backdrop()) << "nothing shows before a picture";
    run(1500);
    EXPECT_EQ(wall->model()->x(), 0);
    for (int id : {1, 2, 3}) {
        ASSERT_TRUE(bar(id)) << id;
        EXPECT_EQ(bar(id)->y(), (id == 3 ? 150 : 130) * (id - 1)) << "(height + 10) x (id - 1)";
    }
    EXPECT_FALSE(bar(0)) << "campaign 0 is the banner's";
    for (int id : {1, 2, 3}) {
        // 600 wide in the 640 frame that the wall covers: 20 free on each side
        const rt::RectData r = bar(id)->boundsIn(wall->model().get());
        EXPECT_EQ(r.x, 20) << id;
        EXPECT_EQ(r.x + r.width, 620) << id;
    }
    auto layer = ctrl->CtnControl()->uiLayer();
    ASSERT_TRUE(wall->backdrop());
    EXPECT_EQ(layer->getChildIndex(wall->backdrop()) + 1, layer->getChildIndex(wall->model()));
    EXPECT_EQ(wall->backdrop()->alpha(), 0.5);
    // The half-dark sheet covers the whole 640 x 960 frame, whatever draws it.
    const rt::RectData sheet = wall->backdrop()->boundsIn(layer.get());
    EXPECT_EQ(sheet.x, 0);
    EXPECT_EQ(sheet.y, 0);
    EXPECT_EQ(sheet.width, 640);
    EXPECT_EQ(sheet.height, 960);
}

TEST_F(AdWallTest, ATapOnABarLogsPingsAndOpensItsLinkAndTheWallStaysOpen) {
    campaigns({{0, 100, "http://game.test/0"}, {1, 120, "http://game.test/1"}, {2, 120, "https://game.test/2"}});
    openWall();
    run(1500);
    marbek::testing::TraceCapture trace;
    tap(*bar(2));
    ASSERT_EQ(adLinks().size(), 1u);
    EXPECT_NE(adLinks()[0].dump().find("sbtn_2"), std::string::npos) << adLinks()[0].dump();
    EXPECT_EQ(pings(), std::vector<std::string>{JURLDatas::URL_COUNTER_INTERSTITIAL});
    EXPECT_EQ(trace.count("navigateToURL"), 1u);
    EXPECT_TRUE(trace.contains("https://game.test/2")) << trace.text();
    EXPECT_TRUE(wall->model());
    run(500);
    EXPECT_EQ(wall->column()->y(), JUI_ADView::REST_TOP) << "a tap leaves the column at rest";
}

TEST_F(AdWallTest, BarsWithoutAWebLinkOpenNothingAndCountNothing) {
    campaigns({{0, 100, ""}, {1, 120, ""}, {2, 120, "javascript:alert(1)"}});
    openWall();
    run(1500);
    EXPECT_FALSE(std::dynamic_pointer_cast<rt::InteractiveObject>(bar(1))->mouseEnabled())
        << "a bar without a link cannot be tapped";
    marbek::testing::TraceCapture trace;
    tap(*bar(1));
    tap(*bar(2));
    EXPECT_TRUE(adLinks().empty());
    EXPECT_TRUE(pings().empty());
    EXPECT_EQ(trace.count("navigateToURL"), 0u);
    EXPECT_TRUE(trace.contains("javascript:alert(1)")) << "the refused link is reported: " << trace.text();
}

TEST_F(AdWallTest, ReleasedColumnsComeToRestByTheirPositionAndHeight) {
    struct Case {
        double y, height;
        int speed;
        double rest;
    };
    const std::vector<Case> cases = {
        {-30, 600, -5, 70},       // pulled down from the top, short column
        {20, 1200, 8, 70},        // below the top
        {-450, 1200, -6, -412},   // pulled up past the bottom: bottom at 788
        {-435, 1200, -6, -441},   // just at the bottom test: glides by its last step
        {-420, 1200, -6, -426},   // in range: glides by its last step
        {-200, 700, -3, 70},      // a short column pulled up comes back to the top
    };
    for (const auto& c : cases)
        EXPECT_EQ(JUI_ADView::restY(c.y, c.height, c.speed), c.rest) << c.y << " " << c.height;
}

TEST_F(AdWallTest, DraggingTheColumnMovesItWithoutTappingAndItSnapsBack) {
    std::vector<Campaign> list = {{0, 100, "http://game.test/0"}};
    for (int id = 1; id <= 9; ++id) list.push_back({id, 120, "http://game.test/" + std::to_string(id)});
    campaigns(list);  // a column of 9 x 130 - 10 = 1160 px
    openWall();
    run(1500);
    const double top = wall->column()->y();
    auto [x, y] = middle(*bar(3));
    press(x, y);
    for (int i = 1; i <= 10; ++i) moveTo(x, y - 60 * i);
    EXPECT_EQ(wall->column()->y(), top - 600);
    release(x, y - 600);
    EXPECT_TRUE(adLinks().empty()) << "a drag is no tap";
    run(500);
    EXPECT_EQ(wall->column()->y(), JUI_ADView::BOTTOM_REST - wall->column()->height());
}

TEST_F(AdWallTest, AFullViewArrivingAfterABarTakesOverTheWall) {
    campaigns({{0, 100, "http://game.test/0"}, {1, 120, "http://game.test/1"}, {2, 960, "http://game.test/full", true}});
    openWall();
    run(1500);
    ASSERT_TRUE(wall->isFullView());
    EXPECT_TRUE(bar(1)) << "the bar that came first stays in the column";
    EXPECT_FALSE(bar(2)) << "the full view is no bar";
    EXPECT_TRUE(wall->backdrop());
    auto clip = wall->model();
    auto close = clip->getChildByName("btn_close");
    ASSERT_TRUE(close);
    EXPECT_EQ(clip->getChildIndex(close), clip->numChildren() - 1);
    EXPECT_EQ(clip->getChildAt(clip->numChildren() - 2)->width(), 640) << "the picture lies over the column";
    EXPECT_EQ(close->x(), 580);
    EXPECT_EQ(close->width(), 50);

    marbek::testing::TraceCapture trace;
    tap(*bar(1));  // lands on the full view
    EXPECT_TRUE(adLinks().empty());
    EXPECT_EQ(pings(), std::vector<std::string>{JURLDatas::URL_COUNTER_BANNER});
    EXPECT_TRUE(trace.contains("http://game.test/full")) << trace.text();
    tap(*close);
    EXPECT_FALSE(wall->model());
    EXPECT_FALSE(clip->parent());
    EXPECT_FALSE(wall->backdrop());
}

TEST_F(AdWallTest, AClosedWallIgnoresLateReleasesAndLatePictures) {
    campaigns({{0, 100, "http://game.test/0"}, {1, 120, "http://game.test/1"}});
    openWall();
    run(1500);
    auto [x, y] = middle(*bar(1));
    press(x, y);
    wall->event_btn_back();
    marbek::testing::TraceCapture trace;
    release(x, y);
    EXPECT_TRUE(adLinks().empty());
    EXPECT_TRUE(pings().empty());
    EXPECT_FALSE(trace.contains("Error")) << trace.text();

    // Closed before its pictures arrive: nothing is shown afterwards.
    const int layerChildren = ctrl->CtnControl()->uiLayer()->numChildren();
    openWall();
    wall->event_btn_back();
    run(1500);
    EXPECT_EQ(ctrl->CtnControl()->uiLayer()->numChildren(), layerChildren - 0);
    EXPECT_FALSE(wall->backdrop());
}

TEST_F(AdWallTest, AMissingCampaignIsLeftOutAndTheOthersStillShow) {
    campaigns({{0, 100, "http://game.test/0"}, {1, 120, "http://game.test/1"}, {3, 120, "http://game.test/3"}});
    marbek::testing::TraceCapture trace;
    openWall();  // two campaigns beyond 0: ids 1 and 2 are looked for
    run(1500);
    EXPECT_TRUE(trace.contains("campaign 2 is missing")) << trace.text();
    ASSERT_TRUE(bar(1));
    EXPECT_EQ(wall->adList().size(), 1u);
    tap(*bar(1));
    EXPECT_EQ(adLinks().size(), 1u);
}

TEST_F(AdWallTest, TheCampaignServiceOpensTheGamesWallThroughTheInstalledHook) {
    campaigns({{0, 100, "http://game.test/0"}, {1, 120, "http://game.test/1"}});
    installAdWall();
    ASSERT_TRUE(JCampaignControl::openAdWall);
    const int layerChildren = ctrl->CtnControl()->uiLayer()->numChildren();
    JCampaignControl::openAdWall(data, view, ctrl);
    run(1500);
    // The wall's clip and its backdrop.
    EXPECT_EQ(ctrl->CtnControl()->uiLayer()->numChildren(), layerChildren + 2);
    // The close button is the game's own picture, not the service's drawn one.
    EXPECT_EQ(JCampaignControl::BTN_CLOSE()->className(), "Btn_Close_png");
}

}  // namespace
