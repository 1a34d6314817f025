// The run record: a frame that touches fresh memory shows the page faults
// it took, a frame that does not shows none of them, a frame whose thread
// had to give its core to another shows that it was preempted, and the
// written record names the fields each frame's row holds.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <fstream>
#include <iterator>

#include "support/TempDir.h"
#include "rt/files/Json.h"
#include "rt/shell/RunMetrics.h"

namespace {

TEST(RunMetrics, EachFrameNotesThePageFaultsOfItsThread) {
    constexpr size_t kPages = 256;
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    rt::RunMetrics metrics;

    // A frame that maps fresh memory and writes to every page of it: each
    // first touch is a fault of this thread.
    metrics.frameBegin();
    void* fresh = mmap(nullptr, kPages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(fresh, MAP_FAILED);
    for (size_t i = 0; i < kPages; ++i) static_cast<volatile char*>(fresh)[i * page] = 1;
    metrics.frameEnd();

    // A frame that only writes to the same pages again.
    metrics.frameBegin();
    for (size_t i = 0; i < kPages; ++i) static_cast<volatile char*>(fresh)[i * page] = 2;
    metrics.frameEnd();
    munmap(fresh, kPages * page);

    ASSERT_EQ(metrics.frames().size(), 2u);
    EXPECT_GE(metrics.frames()[0].minorFaults, kPages);
    EXPECT_LT(metrics.frames()[1].minorFaults, kPages / 8);

    marbek::testing::TempDir dir;
    const std::string path = dir / "metrics.json";
    ASSERT_TRUE(metrics.write(path, nullptr));
    std::ifstream in(path);
    const rt::Value record =
        rt::json::parse(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    const std::vector<rt::Value> fields = record.get("frameFields").asArray()->toVector();
    const std::vector<rt::Value> first = record.get("frames").asArray()->toVector()[0].asArray()->toVector();
    ASSERT_EQ(first.size(), fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].toString() == "minorFaults")
            EXPECT_EQ(first[i].toNumber(), double(metrics.frames()[0].minorFaults));
    for (const char* name : {"majorFaults", "preempted"})
        EXPECT_NE(std::find_if(fields.begin(), fields.end(), [&](const rt::Value& v) { return v.toString() == name; }),
                  fields.end())
            << name;
}

TEST(RunMetrics, AFrameWhoseThreadGaveUpItsCoreShowsItWasPreempted) {
    // This thread and a spinning one share one core; this one never blocks,
    // so the other can only make progress when this one is switched out.
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    int core = -1;
    for (int c = 0; c < CPU_SETSIZE && core < 0; ++c)
        if (CPU_ISSET(c, &allowed)) core = c;
    ASSERT_GE(core, 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);

    std::atomic<bool> stop{false};
    std::atomic<uint64_t> spins{0};
    std::thread other([&] {
        cpu_set_t same;
        CPU_ZERO(&same);
        CPU_SET(core, &same);
        pthread_setaffinity_np(pthread_self(), sizeof same, &same);
        while (!stop.load(std::memory_order_relaxed)) spins.fetch_add(1, std::memory_order_relaxed);
    });

    rt::RunMetrics metrics;
    metrics.frameBegin();
    const uint64_t seen = spins.load();
    while (spins.load() < seen + 1000) {
    }
    metrics.frameEnd();
    stop = true;
    other.join();
    sched_setaffinity(0, sizeof allowed, &allowed);

    ASSERT_EQ(metrics.frames().size(), 1u);
    EXPECT_GE(metrics.frames()[0].preempted, 1u);
}

}  // namespace
