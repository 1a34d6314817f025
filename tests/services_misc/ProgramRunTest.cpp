// The real program against the loopback server: once play begins the ad
// wall and the campaign banner are up; a tap on the banner is counted by the
// server and its link logged; the analytics stand-in saw the start.
#include <string>

#include "support/RemoteServerProcess.h"
#include "support/EndToEnd.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(ServicesProgramRun, ABannerTapIsCountedByTheServer) {
    marbek::testing::RemoteServerProcess server;
    ASSERT_FALSE(server.base().empty()) << "remote-server did not start";
    marbek::testing::EndToEnd game;
    // The holds for the network have a limit only a server that never answers reaches.
    const auto run = game.run(
        "wait net 120000\n"                   // the ad configuration arrives at a fixed frame
        "wait 3000\ntap 584 56\nwait 1000\n"  // the start interstitial's close button
        "tap 320 1020\nwait net 120000\nwait 8000\n"  // start: the wall and the banner come
        "tap 320 640\nwait 500\n"             // the login bonus alert
        "shot banner.png\n"
        "tap 100 1010\nwait 2000\n"  // the banner's picture
        "tap 604 994\nwait 500\n"    // its close button
        "shot closed.png\nquit\n",
        {"--remote", server.base()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.errHas("navigateToURL (browser off): http://example.invalid/game0")) << run.err;
    const std::string log = server.drainLog();
    EXPECT_NE(log.find("counter banner.xml 1\n"), std::string::npos) << log;
    EXPECT_NE(log.find("counter dau.xml 1\n"), std::string::npos) << log;
    EXPECT_NE(log.find("GET /mob/xml/campaign/campaign.xml?"), std::string::npos) << log;

    const std::string analytics = marbek::testing::readText(game.storage() + "/analytics.jsonl");
    EXPECT_NE(analytics.find("\"StartGame\""), std::string::npos) << analytics;
    EXPECT_NE(analytics.find("\"GameID:1006\""), std::string::npos) << analytics;

    // The banner covered the strip under the 640 x 960 frame until its close button took it away.
    const size_t changed = run.shot("banner.png").countChanged(run.shot("closed.png"), 40, {0, 965, 560, 1055});
    EXPECT_GT(changed, 560u * 90 / 2);
}

}  // namespace
