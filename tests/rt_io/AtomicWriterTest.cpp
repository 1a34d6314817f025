// The writer that replaces the program's files off the game's thread: the
// newest bytes win, a file keeps its order, a refused write costs the
// previous file nothing, is named once and is tried again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "rt/core/Errors.h"
#include "rt/core/Trace.h"
#include "rt/files/AtomicFile.h"
#include "rt/files/AtomicWriter.h"
#include "rt/system/Loop.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using rt::AtomicWriter;

namespace {

std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Error lines for as long as it lives (the writer names failures on the
// test's own thread: at flush, or in a frame of the loop).
struct ErrorLines {
    std::vector<std::string> lines;
    rt::TraceSink previous = rt::setTraceSink([this](const std::string& line) { lines.push_back(line); });
    ~ErrorLines() { rt::setTraceSink(previous); }
    size_t count(const std::string& part) const {
        size_t n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
};

struct AtomicWriterTest : ::testing::Test {
    marbek::testing::TempDir tmp;
    void SetUp() override { rt::Loop::instance().resetForTests(); }
    void TearDown() override {
        rt::detail::setAtomicReplaceFaultHook({});
        rt::Loop::instance().resetForTests();
    }
};

}  // namespace

// The writer is held inside its first write while the game saves three times
// more: only the newest of those reaches the disk, after the first, and the
// other file queued meanwhile gets its own write (with its own mode).
TEST_F(AtomicWriterTest, TheNewestBytesOfAFileWinAndNothingOlderFollowsThem) {
    const std::string save = tmp.path() + "/save4.txt", keys = tmp.path() + "/keychain.json";
    std::mutex m;
    std::condition_variable cv;
    bool inside = false, release = false;
    int renames = 0;
    rt::detail::setAtomicReplaceFaultHook([&](const char* step) {
        std::unique_lock<std::mutex> lock(m);
        if (std::string(step) == "renamed") ++renames;
        if (std::string(step) != "created" || inside) return;
        inside = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
    });

    AtomicWriter& writer = AtomicWriter::instance();
    writer.write(save, bytes("first"));
    {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return inside; });
    }
    for (const char* text : {"second", "third", "fourth"}) writer.write(save, bytes(text));
    writer.write(keys, bytes("{}"), 0600);
    {
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    cv.notify_all();
    EXPECT_TRUE(writer.flush());

    EXPECT_EQ(marbek::testing::readText(save), "fourth");
    EXPECT_EQ(marbek::testing::readText(keys), "{}");
    EXPECT_EQ(renames, 3) << "first, fourth and the other file";
    struct stat st {};
    ASSERT_EQ(::stat(keys.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 2);
}

// A full disk: the file keeps its last good bytes, the game's thread hears of
// it once (in its next frame), however often the write is tried, and the
// newest bytes land once the disk takes them again.
TEST_F(AtomicWriterTest, ARefusedWriteKeepsThePreviousFileIsNamedOnceAndIsTriedAgain) {
    const std::string path = tmp.path() + "/notifications.json";
    AtomicWriter& writer = AtomicWriter::instance();
    writer.write(path, bytes("good"));
    ASSERT_TRUE(writer.flush());

    ErrorLines errors;
    bool full = true;
    rt::detail::setAtomicReplaceFaultHook([&full](const char* step) {
        if (full && std::string(step) == "written") throw rt::IOError("cannot write: No space left on device", 2038);
    });
    writer.write(path, bytes("newer"));
    writer.settle(path);
    EXPECT_TRUE(writer.failing(path));
    EXPECT_EQ(errors.count("No space left on device"), 0u) << "named on the game's thread only";
    rt::Loop::instance().pump();
    EXPECT_EQ(errors.count("No space left on device"), 1u);
    EXPECT_EQ(errors.count(path), 1u);

    writer.write(path, bytes("newest"));
    EXPECT_FALSE(writer.flush());
    rt::Loop::instance().pump();
    EXPECT_EQ(marbek::testing::readText(path), "good");
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1) << "no temporary";
    EXPECT_EQ(errors.count("No space left on device"), 1u) << "not once per attempt";

    full = false;
    EXPECT_TRUE(writer.flush());
    EXPECT_FALSE(writer.failing(path));
    EXPECT_EQ(marbek::testing::readText(path), "newest");

    // A later failure is news again.
    full = true;
    writer.write(path, bytes("later"));
    EXPECT_FALSE(writer.flush());
    EXPECT_EQ(errors.count("No space left on device"), 2u);
    EXPECT_EQ(marbek::testing::readText(path), "newest");
}

// The owner of a file hears, in a frame of the loop, when its writes start
// failing and when one lands again: once each per run of failures, with the
// cause, and only for its own file.
TEST_F(AtomicWriterTest, WatchersHearTheStartAndTheEndOfARunOfFailuresOnTheLoop) {
    const std::string path = tmp.path() + "/save4.txt", other = tmp.path() + "/keychain.json";
    AtomicWriter& writer = AtomicWriter::instance();
    std::vector<std::string> heard;
    const auto loopThread = std::this_thread::get_id();
    bool onLoop = true;
    auto watcher = [&](const std::string& who) {
        return [&, who](bool written, const std::string& cause) {
            onLoop = onLoop && std::this_thread::get_id() == loopThread;
            heard.push_back(who + (written ? " written" : " failed: " + cause));
        };
    };
    writer.watch(path, watcher("a"));
    writer.watch(path, watcher("b"));
    writer.watch(other, watcher("other"));
    bool full = true;
    rt::detail::setAtomicReplaceFaultHook([&full, &path](const char* step) {
        if (full && std::string(step) == "written") throw rt::IOError("cannot write " + path + ": disk full", 2038);
    });
    ErrorLines errors;
    auto attempt = [&](const std::string& text) {
        writer.write(path, bytes(text));
        writer.settle(path);
        rt::Loop::instance().pump();
    };

    attempt("one");
    attempt("two");
    EXPECT_FALSE(writer.flush());
    rt::Loop::instance().pump();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].rfind("a failed: ", 0), 0u) << heard[0];
    EXPECT_NE(heard[0].find("disk full"), std::string::npos) << heard[0];
    EXPECT_EQ(heard[1].rfind("b failed: ", 0), 0u) << heard[1];

    full = false;
    attempt("three");
    attempt("four");
    EXPECT_EQ(heard, (std::vector<std::string>{heard[0], heard[1], "a written", "b written"}));
    EXPECT_TRUE(onLoop);

    // Forgotten at the loop's reset, as in a fresh program.
    rt::Loop::instance().resetForTests();
    full = true;
    attempt("five");
    EXPECT_EQ(heard.size(), 4u);
}
