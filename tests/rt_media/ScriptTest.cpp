// Run scripts: parsing (every malformed line is an error naming the line) and
// playing them against a host, frame by frame on a clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rt/shell/Script.h"
#include "rt/shell/ScriptPlayer.h"

namespace {

using Kind = rt::ScriptCommand::Kind;

TEST(ScriptParse, ReadsEveryCommandSkippingBlanksAndComments) {
    auto s = rt::Script::parse(
        "# demo\n"
        "wait 500\n"
        "\n"
        "  tap 10 20.5\r\n"
        "drag 1 2 3 4 250\n"
        "key back\n"
        "deactivate\n"
        "activate\n"
        "shot out/a.png\n"
        "quit\n"
        "wait net\n"
        "wait net 2500\n"
        "close",
        "demo.txt");
    const auto& c = s.commands();
    // Thirteen lines give eleven commands because the comment and the blank line produce none.
    ASSERT_EQ(11u, c.size());
    EXPECT_EQ(Kind::Wait, c[0].kind);
    EXPECT_EQ(500, c[0].ms);
    EXPECT_EQ(2, c[0].line);
    EXPECT_EQ(Kind::Tap, c[1].kind);
    EXPECT_EQ(10, c[1].x1);
    // Coordinates are kept as doubles, so 20.5 must arrive unrounded.
    EXPECT_EQ(20.5, c[1].y1);
    EXPECT_EQ(4, c[1].line);
    EXPECT_EQ(Kind::Drag, c[2].kind);
    EXPECT_EQ(3, c[2].x2);
    EXPECT_EQ(4, c[2].y2);
    EXPECT_EQ(250, c[2].ms);
    EXPECT_EQ(Kind::KeyBack, c[3].kind);
    EXPECT_EQ(Kind::Deactivate, c[4].kind);
    EXPECT_EQ(Kind::Activate, c[5].kind);
    EXPECT_EQ(Kind::Shot, c[6].kind);
    EXPECT_EQ("out/a.png", c[6].path);
    EXPECT_EQ(Kind::Quit, c[7].kind);
    EXPECT_EQ(Kind::WaitNet, c[8].kind);
    // A bare "wait net" takes kDefaultNetLimitMs as its limit; "wait net 2500" overrides it.
    EXPECT_EQ(rt::kDefaultNetLimitMs, c[8].ms);
    EXPECT_EQ(Kind::WaitNet, c[9].kind);
    EXPECT_EQ(2500, c[9].ms);
    EXPECT_EQ(Kind::Close, c[10].kind);
}

TEST(ScriptParse, MalformedLinesNameTheFileLineAndFault) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"jump 1", "s.txt:1: unknown command 'jump'"},
        {"wait\n", "s.txt:1: 'wait' takes 1 argument"},
        {"wait 1 2", "'wait' takes 1 argument"},
        {"wait ten", "bad number for MS: 'ten'"},
        {"wait -5", "MS must not be negative"},
        {"wait 5ms", "bad number for MS: '5ms'"},
        {"tap 1", "'tap' takes 2 arguments (tap X Y), got 1"},
        {"tap 1 y", "bad number for Y: 'y'"},
        {"tap nan 1", "bad number for X"},
        {"drag 1 2 3 4", "'drag' takes 5 arguments"},
        {"key home", "unknown key 'home'"},
        {"shot", "'shot' takes 1 argument"},
        {"quit now", "'quit' takes 0 arguments"},
        {"wait 1\n\ntap 1 2 3", "s.txt:3:"},
        {"wait net 1 2", "'wait net' takes at most 1 argument"},
        {"wait net soon", "bad number for MS: 'soon'"},
        {"wait net -1", "MS must not be negative"},
        {"close now", "'close' takes 0 arguments"},
    };
    // Parse must throw ScriptError for every case; reaching ADD_FAILURE means a malformed line was
    // accepted.
    for (const Case& c : cases) {
        try {
            rt::Script::parse(c.text, "s.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const rt::ScriptError& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.expected)) << c.text << " -> " << e.what();
        }
    }
}

TEST(ScriptParse, MissingFileIsAnError) {
    // A load that cannot open its file throws the same ScriptError type as a parse fault.
    EXPECT_THROW(rt::Script::load("/nonexistent/dir/script.txt"), rt::ScriptError);
}

// A fake host that logs each call prefixed with the current clock truncated to an int. For
// example, now = 500 and a press at (5, 6) logs "t500 down 5,6".
struct Recorder : rt::ScriptHost {
    std::vector<std::string> log;
    double now = 0;
    bool shotsFail = false;
    void note(const std::string& s) { log.push_back("t" + std::to_string(int(now)) + " " + s); }
    static std::string xy(double x, double y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); }
    void pointerDown(double x, double y) override { note("down " + xy(x, y)); }
    void pointerMove(double x, double y) override { note("move " + xy(x, y)); }
    void pointerUp(double x, double y) override { note("up " + xy(x, y)); }
    void keyBack() override { note("back"); }
    void setActive(bool a) override { note(a ? "activate" : "deactivate"); }
    bool writeShot(const std::string& path, std::string* error) override {
        note("shot " + path);
        // On failure it fills the error text and returns false; the player is expected to fold
        // that text into its own error.
        if (shotsFail) *error = "disk full";
        return !shotsFail;
    }
    void quit() override { note("quit"); }
    std::vector<std::string> inFlight;
    // It returns the current contents of inFlight, so a test simulates network activity by editing
    // that vector between steps.
    std::vector<std::string> requestsInFlight() override { return inFlight; }
    void close() override { note("close"); }
};

// Steps the player at 100 ms frames until it is done or 30 frames passed.
void play(rt::ScriptPlayer& p, Recorder& r) {
    // Thirty frames of 100 ms give three seconds of clock. The loop stops as soon as the player is
    // done or failed, so nothing runs after a failure.
    for (int frame = 0; frame < 30 && !p.done() && !p.failed(); ++frame) {
        r.now = frame * 100;
        p.step(r.now);
    }
}

TEST(ScriptPlayer, PacesInputOverFramesAndWaits) {
    Recorder r;
    // Traced from the expected log: the tap spans two frames (down at 0, up at 100). The wait runs
    // from 200 to the first frame at or past 450, which is 500. The 200 ms drag starts at 500, is
    // halfway at 600 and ends at 700. Activate and quit follow at 800.
    rt::ScriptPlayer p(rt::Script::parse("tap 5 6\nwait 250\nkey back\ndeactivate\ndrag 0 0 100 200 200\nactivate\nquit"), r);
    play(p, r);
    const std::vector<std::string> expected = {
        "t0 down 5,6", "t100 up 5,6",
        // the wait starts at the frame after the release and ends at the first frame 250 ms on
        "t500 back", "t500 deactivate",
        "t500 down 0,0", "t600 move 50,100", "t700 move 100,200", "t700 up 100,200",
        "t800 activate", "t800 quit",
    };
    EXPECT_EQ(expected, r.log);
    // Reaching quit sets quitReached.
    EXPECT_TRUE(p.quitReached());
    EXPECT_FALSE(p.failed());
}

TEST(ScriptPlayer, AFailedShotStopsTheScriptWithItsLine) {
    Recorder r;
    r.shotsFail = true;
    // "wait 0" finishes within frame 0, so the shot is attempted at t0. The error reads
    // "file:line: command: host message".
    rt::ScriptPlayer p(rt::Script::parse("wait 0\nshot x.png\ntap 1 1", "run.txt"), r);
    play(p, r);
    EXPECT_TRUE(p.failed());
    EXPECT_EQ("run.txt:2: shot x.png: disk full", p.error());
    EXPECT_EQ(std::vector<std::string>{"t0 shot x.png"}, r.log);  // nothing after the failure
}

TEST(ScriptPlayer, WaitNetHoldsWhileRequestsAreInFlightThenGoesOn) {
    Recorder r;
    double real = 0;
    // The third argument is a real-time clock, separate from the frame times given to step, and it
    // measures network waits. It is captured by reference so the test can advance it.
    rt::ScriptPlayer p(rt::Script::parse("wait net\ntap 1 1\nclose\ntap 2 2"), r, [&] { return real; });
    r.inFlight = {"http://a/x"};
    for (int frame = 0; frame < 3; ++frame) {
        r.now = frame * 100;
        real += 1000;
        // While requests are in flight, step keeps returning true (the script is not over) and the
        // player reports that it is holding.
        EXPECT_TRUE(p.step(r.now));
        EXPECT_TRUE(p.holdingForNetwork());
    }
    EXPECT_TRUE(r.log.empty());
    // The clock read 1000 at the first frame and 3000 at the third, so 2000 ms of the limit are
    // used.
    EXPECT_DOUBLE_EQ(rt::kDefaultNetLimitMs - 2000, p.realMsLeft());  // it began at the first frame
    r.inFlight.clear();
    // Once the list is empty the wait ends: the tap runs at 300 and 400, and close at 500. Close
    // ends the script, so "tap 2 2" never runs.
    for (int frame = 3; frame < 10 && !p.done(); ++frame) {
        r.now = frame * 100;
        p.step(r.now);
        EXPECT_FALSE(p.holdingForNetwork());
    }
    // The tap starts in the first frame without requests; close ends the script.
    EXPECT_EQ((std::vector<std::string>{"t300 down 1,1", "t400 up 1,1", "t500 close"}), r.log);
    // Close also counts as reaching quit.
    EXPECT_TRUE(p.quitReached());
    EXPECT_FALSE(p.failed());
}

TEST(ScriptPlayer, WaitNetFailsAfterItsLimitNamingTheRequests) {
    Recorder r;
    double real = 0;
    rt::ScriptPlayer p(rt::Script::parse("tap 0 0\nwait net 500\ntap 1 1", "run.txt"), r, [&] { return real; });
    r.inFlight = {"http://a/slow.xml", "http://b/pic.png"};
    p.step(0);
    r.now = 100;
    p.step(100);               // the tap is over
    // The clock still reads 0 here, so the wait's start time is 0.
    EXPECT_TRUE(p.step(200));  // the wait starts with 500 ms to go
    real = 499;
    // 499 ms used out of 500 still holds.
    EXPECT_TRUE(p.step(300));
    real = 500;
    // Reaching exactly 500 ms fails the wait. Step returns false, and the message gives the count
    // and the URLs in list order, joined by ", ".
    EXPECT_FALSE(p.step(400));
    EXPECT_TRUE(p.failed());
    EXPECT_FALSE(p.holdingForNetwork());
    EXPECT_EQ("run.txt:2: wait net: 2 requests still in flight after 500 ms of real time: http://a/slow.xml, http://b/pic.png",
              p.error());
    EXPECT_EQ((std::vector<std::string>{"t0 down 0,0", "t100 up 0,0"}), r.log);
}

}  // namespace
