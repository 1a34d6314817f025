// The program as it stands, run end to end: it starts, loads its settings and
// texts, keeps its frame loop going through a script and ends cleanly.
#include <gtest/gtest.h>

#include "support/EndToEnd.h"

using marbek::testing::EndToEnd;

TEST(Startup, ReachesItsLoadedSettingsAndEndsCleanlyOnEachDevice) {
    struct Case {
        std::vector<std::string> args;
        uint32_t width, height;
    };
    for (const Case& c : {Case{{}, 640, 1136}, Case{{"--device", "android", "--screen", "640x960"}, 640, 960}}) {
        EndToEnd game;
        auto run = game.run("wait 2000\nshot loaded.png\nquit\n", c.args);
        SCOPED_TRACE(c.height);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(run.errHas("Game settings and texts loaded")) << run.err;
        ASSERT_TRUE(run.missingShots.empty()) << run.missingShots.front();
        const auto& shot = run.shot("loaded.png");
        EXPECT_EQ(shot.width, c.width);
        EXPECT_EQ(shot.height, c.height);
    }
}

TEST(Startup, AScriptErrorEndsTheRunWithAFailureNamingTheLine) {
    EndToEnd game;
    auto run = game.run("wait 100\ntap here\n");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errHas("run.script:2: 'tap'")) << run.err;
}

TEST(Startup, ASeededSaveIsReadBackThroughTheSameStorage) {
    // The harness's storage survives between runs of one object and its save
    // decodes through the runtime's reader: a value written before the run
    // comes back unchanged when the program leaves it alone.
    EndToEnd game;
    game.seedSave(rt::Value(rt::Object::make({{"marker", rt::Value("kept")}})));
    auto run = game.run("wait 100\nquit\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.saveError, "");
    EXPECT_EQ(run.save.get("marker").toString(), "kept");
}
