// The real program, against the loopback server, quit and closed while its
// background work is in flight (the campaign and wall lists parsed, remote
// pictures decoded, the save written, fonts warming up): each run exits 0 by
// itself, writes no sanitizer report (on standard error or, under the
// sanitizer builds, in its report files), and the save it
// leaves decodes whole.
#include <string>
#include <vector>

#include "support/EndToEnd.h"
#include "support/ExitReports.h"
#include "support/RemoteServerProcess.h"

#include <gtest/gtest.h>

namespace {

struct ExitCase {
    const char* name;
    const char* script;
};

TEST(ServicesExitRun, QuitAndCloseWhileWorkIsInFlightEndCleanly) {
    marbek::testing::RemoteServerProcess server(MARBEK_REMOTE_FIXTURES, 2000);
    ASSERT_FALSE(server.base().empty()) << "remote-server did not start";
    // On the android screen (720 x 1280): the start interstitial closed, then
    // start pressed once the ad configuration is in: the wall and banner
    // lists are fetched and parsed in the background and their pictures
    // decoded, the save is written. The runs end at several moments of that.
    // The holds for the network have a limit only a server that never
    // answers reaches (a loaded machine can outlast the default 15 s).
    const ExitCase cases[] = {
        {"quit at once", "quit\n"},
        {"close at once", "close\n"},
        {"quit as the lists arrive", "wait net 120000\nwait 3000\ntap 656 62\nwait 500\n"
         "tap 360 1150\nwait 200\nquit\n"},
        {"close as the lists arrive", "wait net 120000\nwait 3000\ntap 656 62\nwait 500\n"
         "tap 360 1150\nwait 200\nclose\n"},
        {"quit as the pictures decode", "wait net 120000\nwait 3000\ntap 656 62\nwait 500\n"
         "tap 360 1150\nwait 1500\nquit\n"},
        {"close as the pictures decode", "wait net 120000\nwait 3000\ntap 656 62\nwait 500\n"
         "tap 360 1150\nwait 1500\nclose\n"},
    };
    int intoPlay = 0;
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        marbek::testing::EndToEnd game;
        marbek::testing::ExitReports reports;
        const auto run =
            game.runUnder(reports.launcher(), c.script, {"--remote", server.base(), "--device", "android"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(reports.found(run.err), "") << run.err;
        EXPECT_TRUE(run.saveError.empty()) << run.saveError;
        if (std::string(c.script).find("tap 360 1150") != std::string::npos) {
            EXPECT_FALSE(run.save.isUndefined()) << "the game saved on its way into play";
            ++intoPlay;
        }
    }
    // Every run that pressed start reached play, which asks for the wall's list.
    const std::string asked = server.drainLog();
    int listAsks = 0;
    for (size_t at = 0; (at = asked.find("/mob/xml/campaign/android/campaign.xml", at)) != std::string::npos; ++at)
        ++listAsks;
    EXPECT_EQ(listAsks, intoPlay) << asked;
}

}  // namespace
