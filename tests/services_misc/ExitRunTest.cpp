// The real program, against the loopback server, quit and closed while its
// background work is in flight (the campaign and wall lists parsed, remote
// pictures decoded, the save written, fonts warming up): each run exits 0 by
// itself, its standard error holds no sanitizer report (under the sanitizer
// builds the program is built with them and reports there), and the save it
// leaves decodes whole.
#include <string>
#include <vector>

#include "support/EndToEnd.h"
#include "support/RemoteServerProcess.h"

#include <gtest/gtest.h>

namespace {

// What a sanitizer or the C++ runtime prints when the exit goes wrong.
const char* const kReports[] = {"AddressSanitizer", "LeakSanitizer", "ThreadSanitizer", "runtime error:",
                                "pure virtual method called", "free(): ", "terminate called"};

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
    const ExitCase cases[] = {
        {"quit at once", "quit\n"},
        {"close at once", "close\n"},
        {"quit as the lists arrive", "wait net\nwait 3000\ntap 656 62\nwait 500\ntap 360 1150\nwait 200\nquit\n"},
        {"close as the lists arrive", "wait net\nwait 3000\ntap 656 62\nwait 500\ntap 360 1150\nwait 200\nclose\n"},
        {"quit as the pictures decode", "wait net\nwait 3000\ntap 656 62\nwait 500\ntap 360 1150\nwait 1500\nquit\n"},
        {"close as the pictures decode", "wait net\nwait 3000\ntap 656 62\nwait 500\ntap 360 1150\nwait 1500\nclose\n"},
    };
    int intoPlay = 0;
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        marbek::testing::EndToEnd game;
        const auto run = game.run(c.script, {"--remote", server.base(), "--device", "android"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        for (const char* report : kReports) EXPECT_FALSE(run.errHas(report)) << report << "\n" << run.err;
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
