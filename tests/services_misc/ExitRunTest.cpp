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
    // The start interstitial closed, then start pressed: the wall and banner
    // lists are fetched and parsed in the background and their pictures
    // decoded, the save is written. The runs end at several moments of that.
    const ExitCase cases[] = {
        {"quit at once", "quit\n"},
        {"close at once", "close\n"},
        {"quit as the lists arrive", "wait 3000\ntap 584 56\nwait 500\ntap 320 1020\nwait 200\nquit\n"},
        {"close as the lists arrive", "wait 3000\ntap 584 56\nwait 500\ntap 320 1020\nwait 200\nclose\n"},
        {"quit as the pictures decode", "wait 3000\ntap 584 56\nwait 500\ntap 320 1020\nwait 1500\nquit\n"},
        {"close as the pictures decode", "wait 3000\ntap 584 56\nwait 500\ntap 320 1020\nwait 1500\nclose\n"},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        marbek::testing::EndToEnd game;
        const auto run = game.run(c.script, {"--remote", server.base(), "--device", "android"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        for (const char* report : kReports) EXPECT_FALSE(run.errHas(report)) << report << "\n" << run.err;
        EXPECT_TRUE(run.saveError.empty()) << run.saveError;
        if (std::string(c.script).find("tap 320 1020") != std::string::npos)
            EXPECT_FALSE(run.save.isUndefined()) << "the game saved on its way into play";
    }
}

}  // namespace
