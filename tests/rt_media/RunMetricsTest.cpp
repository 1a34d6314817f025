// The run record: a frame that touches fresh memory shows the page faults
// it took, a frame that does not shows none of them, and the written record
// names the fields each frame's row holds.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "support/TempDir.h"
#include "rt/io/Json.h"
#include "rt/media/RunMetrics.h"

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
    EXPECT_NE(std::find_if(fields.begin(), fields.end(), [](const rt::Value& v) { return v.toString() == "majorFaults"; }),
              fields.end());
}

}  // namespace
