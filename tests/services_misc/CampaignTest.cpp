// Campaigns: the list request and its switches, the ad wall's hook, the
// banner of campaign 0 and what releases on it do.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <memory>
#include <vector>

#include "rt/system/BackgroundWork.h"
#include "rt/net/Fetch.h"

#include "ServicesFixture.h"
#include "framework/data/JCampaignDatas.h"
#include "rt/display/Bitmap.h"
#include "rt/display/MovieClip.h"
#include "rt/system/Math.h"
#include "support/FakeTransport.h"
#include "support/LoopbackServer.h"
#include "support/Pump.h"

namespace marbek::testing {
namespace {

struct Campaign {
    int id;
    std::string touchUrl;
};

// A loopback server of the campaign pictures (at most 40 requests are
// served), started once for the whole program.
std::unique_ptr<LoopbackServer> startPictureServer() {
    auto server = std::make_unique<LoopbackServer>(40);
    std::ifstream in(std::string(MARBEK_REMOTE_FIXTURES) + "/mob/img/campaign0.png", std::ios::binary);
    const std::string picture(std::istreambuf_iterator<char>(in), {});
    server->get(R"(/.*\.png)", [picture](const httplib::Request&, httplib::Response& res) {
        res.set_content(picture, "image/png");
    });
    server->start();
    return server;
}

LoopbackServer& pictures() {
    static const auto server = startPictureServer();
    return *server;
}

// A campaign list whose pictures come from the loopback picture server (or
// from `imageUrl` when one is given).
std::string campaignList(const std::vector<Campaign>& campaigns, const std::string& imageUrl = "") {
    std::string out = "<campaigns>";
    const std::string picture = imageUrl.empty() ? pictures().url("/banner.png") : imageUrl;
    for (const auto& c : campaigns)
        out += "<campaign><id>" + std::to_string(c.id) + "</id><imageUrl>" + picture + "</imageUrl><touchUrl>" +
               c.touchUrl + "</touchUrl></campaign>";
    return out + "</campaigns>";
}

class CampaignTest : public ServicesTest {
protected:
    void TearDown() override {
        rt::setRandomSource(nullptr);
        ServicesTest::TearDown();
    }
    // A fresh start on `device`, its requests taken by a new fake transport.
    void startOn(const std::string& device) {
        start(device, 640, 1136);
        net = std::make_unique<FakeTransport>();  // after the reset, which gives the runtime's transport back
        rt::setRandomSource(rt::scriptedRandom({0.25}));
        std::filesystem::copy_file(std::string(MARBEK_REMOTE_FIXTURES) + "/mob/img/campaign0.png", storage / "banner.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // Installs an ad wall that records what it sees and puts a marker on the screen layer.
    void installWall() {
        JCampaignControl::openAdWall = [this](const std::shared_ptr<JDataManager>& d, const std::shared_ptr<JViewManager>& v,
                                              const std::shared_ptr<JControlManager>& c) {
            EXPECT_EQ(d, data);
            EXPECT_EQ(v, view);
            EXPECT_EQ(c, ctrl);
            wallSaw.push_back(c->CampaignControl()->MAX_ADS());
            auto wall = rt::Sprite::make();
            wall->setName("wall");
            c->CtnControl()->uiLayer()->addChild(wall);
        };
    }
    // Asks for the list and answers it with `text`.
    void receiveList(const std::string& text) {
        adConfig(true, false);
        ctrl->CampaignControl()->initCampaign();
        ASSERT_EQ(net->requests.size(), 1u);
        net->answer(0, text);
        // The list is parsed on the background worker; what it built reaches
        // the game as the next frame's task.
        ASSERT_TRUE(rt::background::waitIdle(60000));
        pump();
    }
    std::shared_ptr<rt::MovieClip> banner(const std::string& name = "sbtn_0") const {
        return std::dynamic_pointer_cast<rt::MovieClip>(ctrl->CtnControl()->uiLayer()->getChildByName(name));
    }
    std::shared_ptr<rt::MovieClip> waitForBanner() {
        pumpUntil([this] { return banner() != nullptr; }, 200, kLoopbackWaitMs);
        return banner();
    }
    // A release at a point of the banner, as the player's finger or mouse makes it.
    void tapBanner(double x, double y) {
        const auto p = banner()->localToGlobal({x, y});
        quickTap(p.x, p.y);
    }

    std::unique_ptr<FakeTransport> net;
    std::vector<int> wallSaw;
};

TEST_F(CampaignTest, TheListIsAskedOnlyWithTheSwitchOnAndOutsideReview) {
    struct Case {
        const char* device;
        bool configured, pushAd, review;
        std::string url;  // empty: no request
    };
    const std::vector<Case> cases = {
        {"ios", false, false, false, ""},
        {"ios", true, false, false, ""},
        {"ios", true, true, true, ""},
        {"ios", true, true, false, "http://promo.marbek.invalid/mob/xml/campaign/campaign.xml?0.25"},
        {"android", true, true, false, "http://promo.marbek.invalid/mob/xml/campaign/android/campaign.xml?0.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + (c.configured ? "" : " before the configuration") +
                     (c.pushAd ? " push" : "") + (c.review ? " review" : ""));
        startOn(c.device);
        if (c.configured) adConfig(c.pushAd, c.review);
        ctrl->CampaignControl()->initCampaign();
        if (c.url.empty()) {
            EXPECT_TRUE(net->requests.empty());
        } else {
            ASSERT_EQ(net->requests.size(), 1u);
            EXPECT_EQ(net->requests[0].url, c.url);
        }
    }
}

TEST_F(CampaignTest, TheListOpensTheWallAndCampaignZeroBecomesTheBanner) {
    struct Case {
        std::vector<Campaign> campaigns;
        int maxAds;
    };
    for (const auto& c : std::vector<Case>{{{{0, "http://a.test"}, {1, ""}, {2, ""}}, 2}, {{{0, "http://a.test"}}, 0}}) {
        SCOPED_TRACE(c.maxAds);
        startOn("ios");
        wallSaw.clear();
        installWall();
        receiveList(campaignList(c.campaigns));
        EXPECT_EQ(wallSaw, std::vector<int>{c.maxAds}) << "the wall opens once, with the list parsed";
        EXPECT_FALSE(banner()) << "nothing shows before the picture is there";

        auto clip = waitForBanner();
        ASSERT_TRUE(clip);
        auto layer = ctrl->CtnControl()->uiLayer();
        EXPECT_GT(layer->getChildIndex(clip), layer->getChildIndex(layer->getChildByName("wall"))) << "above the wall";
        EXPECT_EQ(clip->x(), 0);
        EXPECT_EQ(clip->y(), 960);
        ASSERT_EQ(clip->numChildren(), 2);
        auto picture = std::dynamic_pointer_cast<rt::Bitmap>(clip->getChildAt(0));
        ASSERT_TRUE(picture && picture->bitmapData());
        auto close = std::dynamic_pointer_cast<rt::Sprite>(clip->getChildAt(1));
        ASSERT_TRUE(close);
        EXPECT_EQ(close->name(), "btn_close");
        auto cross = std::dynamic_pointer_cast<rt::Bitmap>(close->getChildAt(0));
        ASSERT_TRUE(cross);
        // The button stands at 580, 10 of the banner, whichever of the two holds the offset.
        EXPECT_EQ(close->x() + cross->x(), 580);
        EXPECT_EQ(close->y() + cross->y(), 10);
        EXPECT_NEAR(cross->width(), 50, 1e-9);
        EXPECT_NEAR(cross->height(), 50, 1e-9);
        EXPECT_TRUE(cross->smoothing());
    }
}

TEST_F(CampaignTest, AListWithoutCampaignZeroOpensTheWallButNoBanner) {
    startOn("ios");
    installWall();
    receiveList(campaignList({{1, "http://a.test"}, {2, "http://b.test"}}));
    pump(30);
    EXPECT_EQ(wallSaw.size(), 1u);
    EXPECT_FALSE(banner("sbtn_1"));
    EXPECT_EQ(ctrl->CtnControl()->uiLayer()->numChildren(), 1) << "only the wall";
    EXPECT_TRUE(trace.contains("no campaign 0")) << trace.text();
}

TEST_F(CampaignTest, AnUnreadableListIsReportedAndOpensNothing) {
    startOn("ios");
    installWall();
    receiveList("<html>502 Bad Gateway");
    pump(30);
    EXPECT_TRUE(wallSaw.empty());
    EXPECT_EQ(ctrl->CtnControl()->uiLayer()->numChildren(), 0);
    EXPECT_TRUE(trace.contains("Campaign list from the promotion server cannot be read")) << trace.text();
}

TEST_F(CampaignTest, WithoutTheGameTheBannerStillComesWithAPlainCloseButton) {
    startOn("ios");
    receiveList(campaignList({{0, "http://a.test"}}));
    auto clip = waitForBanner();
    ASSERT_TRUE(clip);
    auto close = std::dynamic_pointer_cast<rt::Sprite>(clip->getChildByName("btn_close"));
    ASSERT_TRUE(close);
    auto cross = std::dynamic_pointer_cast<rt::Bitmap>(close->getChildAt(0));
    ASSERT_TRUE(cross && cross->bitmapData());
    EXPECT_NEAR(cross->width(), 50, 1e-9);
}

// A release on the picture counts and opens the link, and the banner stays;
// one on the close button only takes the banner away. On the desktop the
// banner hears the mouse, on phones the finger.
TEST_F(CampaignTest, ReleasesOnTheBannerCountOpenOrClose) {
    for (const char* device : {"ios", "android", "desktop"}) {
        SCOPED_TRACE(device);
        startOn(device);
        trace.clear();
        receiveList(campaignList({{0, "http://example.test/game0"}}));
        ASSERT_TRUE(waitForBanner());

        tapBanner(100, 20);
        ASSERT_EQ(net->requests.size(), 2u);
        EXPECT_EQ(net->path(1), JURLDatas::URL_COUNTER_BANNER);
        EXPECT_EQ(navigations(), std::vector<std::string>{"http://example.test/game0"});
        EXPECT_TRUE(banner()) << "the banner stays";

        tapBanner(580 + 25, 10 + 25);
        EXPECT_FALSE(banner());
        EXPECT_EQ(net->requests.size(), 2u) << "no ping for the close button";
        EXPECT_EQ(navigations().size(), 1u);
    }
}

TEST_F(CampaignTest, ABannerLinkThatIsNoWebLinkIsNeitherCountedNorOpened) {
    for (const char* link : {"", "javascript:alert(1)", "file:///etc/passwd"}) {
        SCOPED_TRACE(link);
        startOn("ios");
        trace.clear();
        receiveList(campaignList({{0, link}}));
        ASSERT_TRUE(waitForBanner());
        tapBanner(100, 20);
        EXPECT_EQ(net->requests.size(), 1u);
        EXPECT_TRUE(navigations().empty());
        EXPECT_EQ(trace.contains("not an http or https link"), std::string(link) != "") << trace.text();
        EXPECT_TRUE(banner());
    }
}

// The banner's picture address comes from the remote list: only http and
// https are fetched (the server's request log shows the http one; the https
// one fails its handshake, after trying); every other scheme and every local
// or relative path is refused with one line, before anything is read.
TEST_F(CampaignTest, OnlyHttpAndHttpsPictureAddressesAreFetched) {
    struct Case {
        std::string imageUrl;
        bool fetched;
    };
    const std::string port = std::to_string(pictures().port());
    const std::vector<Case> cases = {
        {pictures().url("/table.png"), true},
        {"https://127.0.0.1:" + port + "/secure.png", true},
        {"file:///etc/passwd", false},
        {"file://" + std::string(MARBEK_REMOTE_FIXTURES) + "/mob/img/campaign0.png", false},
        {"app-storage:/banner.png", false},
        {"app:/5_Bg.swf", false},
        {"5_Bg.swf", false},
        {"../banner.png", false},
        {"/etc/passwd", false},
        {"ftp://127.0.0.1:" + port + "/x.png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.imageUrl);
        startOn("ios");
        trace.clear();
        const size_t served = pictures().log().size();
        receiveList(campaignList({{0, "http://a.test"}}, c.imageUrl));
        pumpUntil([] { return rt::net::activeFetches() == 0; }, 100, kLoopbackWaitMs);
        EXPECT_EQ(trace.contains("picture address is not an http or https address"), !c.fetched);
        EXPECT_EQ(trace.contains("Cannot load"), c.imageUrl.rfind("https", 0) == 0);
        if (c.imageUrl.rfind("http:", 0) == 0) {
            EXPECT_TRUE(waitForBanner());
            const auto log = pictures().log();
            ASSERT_EQ(log.size(), served + 1);
            EXPECT_EQ(log.back(), "/table.png");
        } else {
            const auto log = pictures().log();
            EXPECT_EQ(log.size(), served) << "nothing asked of the server";
            EXPECT_FALSE(banner());
        }
    }
}

// A list longer than the wall can show is cut, with one line.
TEST_F(CampaignTest, AListLongerThanTheWallShowsIsCut) {
    startOn("ios");
    installWall();
    std::vector<Campaign> many;
    for (int id = 1; id <= 500; ++id) many.push_back({id, ""});
    receiveList(campaignList(many, "https://a.invalid/p.png"));
    EXPECT_EQ(wallSaw, std::vector<int>{JCampaignControl::MOST_CAMPAIGNS});
    EXPECT_EQ(trace.count("Campaign list has 500 campaigns"), 1u);
}

}  // namespace
}  // namespace marbek::testing
