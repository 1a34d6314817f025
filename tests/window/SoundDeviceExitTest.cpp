// The real program in its window (SDL's dummy video driver) quit, and closed,
// while its sound device is still opening: SDL's disk output writes into a
// pipe that nobody reads until the run is over, and opening a pipe for
// writing waits for a reader, so the device never finishes opening. The
// program must not wait for it: it ends by itself within the bound (a hang
// is killed there and fails), exits 0, writes no report, and its save
// decodes whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "rt/core/Value.h"
#include "support/EndToEnd.h"
#include "support/ExitReports.h"
#include "support/TempDir.h"

namespace marbek::testing {
namespace {

// Far beyond a run that ends as it should; only a program that waits for the
// device reaches it.
constexpr const char* kBoundSeconds = "60";
// What SDL's disk output prints once its file is open.
constexpr const char* kDeviceOpened = "disk i/o audio driver";

TEST(SoundDeviceExit, QuitAndCloseWhileTheDeviceOpensEndAtOnce) {
    const struct {
        const char* name;
        const char* script;
    } cases[] = {{"quit", "wait 1500\nquit\n"}, {"close", "wait 1500\nclose\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir pipeDir("marbek-sound-pipe");
        const std::string pipe = pipeDir / "device";
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        EndToEnd game;
        game.seedSave(rt::Value(rt::Object::make({{"marker", rt::Value("kept")}})));
        ExitReports reports;
        const auto run = game.runInWindow(
            reports.launcher({"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + pipe, "timeout",
                              "-s", "KILL", kBoundSeconds}),
            c.script, {"--device", "desktop", "--no-browser", "--remote", "http://127.0.0.1:1"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(reports.found(run.err), "") << run.err;
        EXPECT_FALSE(run.errHas(kDeviceOpened)) << "the device opened: the run did not end while it opened\n"
                                               << run.err;
        EXPECT_EQ(run.saveError, "");
        EXPECT_TRUE(run.save.isObject()) << "no save";
    }
}

}  // namespace
}  // namespace marbek::testing
