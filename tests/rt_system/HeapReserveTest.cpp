// The heap's reserve: once a worker has touched it, the loop thread's next
// allocations of up to its size take no new page (the thread's own minor
// faults counted, with the same allocations past the reserve as the
// contrast); one refill at a time; a refill the workers refuse frees its
// blocks.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "rt/system/HeapReserve.h"
#include "rt/system/Loop.h"
#include "rt/system/Workers.h"

namespace {

// Allocators that keep freed memory away from the next allocations (the
// sanitizers' quarantine) give the reserve nothing to hand out.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPlainHeap = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kPlainHeap = false;
#else
constexpr bool kPlainHeap = true;
#endif
#else
constexpr bool kPlainHeap = true;
#endif

constexpr size_t kReserve = size_t(4) << 20;
constexpr size_t kPiece = size_t(16) << 10;  // as a decoded icon or a glyph's cache entries take

long threadMinorFaults() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt;
}

// Allocates `bytes` in pieces and writes all of them, as a decoder fills its
// pixels; answers the calling thread's new pages. The pieces stay held in
// `held`, so that the heap grows past them.
long faultsToFill(size_t bytes, std::vector<void*>& held) {
    const long before = threadMinorFaults();
    for (size_t n = 0; n < bytes / kPiece; ++n) {
        auto* p = static_cast<char*>(std::malloc(kPiece));
        for (size_t at = 0; at < kPiece; at += 64) p[at] = char(at);
        held.push_back(p);
    }
    return threadMinorFaults() - before;
}

struct HeapReserveTest : ::testing::Test {
    rt::Loop& loop = rt::Loop::instance();
    std::vector<void*> held;
    void SetUp() override { loop.resetForTests(); }
    void TearDown() override {
        for (void* p : held) std::free(p);
        loop.resetForTests();
    }
};

TEST_F(HeapReserveTest, TheLoopThreadsAllocationsWithinTheReserveTakeNoNewPage) {
    if (!kPlainHeap) GTEST_SKIP() << "this build's allocator keeps freed memory in quarantine";
    rt::HeapReserve reserve(kReserve);
    ASSERT_TRUE(reserve.refill());
    reserve.waitForRefill();
    ASSERT_EQ(1u, reserve.refills());

    const size_t pages = (kReserve / 2) / size_t(sysconf(_SC_PAGESIZE));
    const long within = faultsToFill(kReserve / 2, held);
    EXPECT_LT(within, long(pages / 10)) << "half the reserve, " << pages << " pages, was touched ahead";

    // The reserve spent, the same allocations grow the heap on this thread:
    // the count above is one that sees new pages.
    faultsToFill(kReserve, held);
    const long past = faultsToFill(kReserve / 2, held);
    EXPECT_GT(past, long(pages / 2)) << "past the reserve, the heap's pages are new ones";
}

TEST_F(HeapReserveTest, ARefillIsLentOnceAtATimeAndCountedWhenTheWorkerFreedIt) {
    rt::HeapReserve reserve(kReserve);
    // The reserve's worker is held busy, so the refill stays lent.
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    ASSERT_TRUE(rt::Workers::instance().run(rt::HeapReserve::kQueue, "gate", [&] {
        std::unique_lock<std::mutex> lock(m);
        cv.wait_for(lock, std::chrono::seconds(10), [&] { return open; });
        return rt::Workers::Answer();
    }));
    EXPECT_TRUE(reserve.refill());
    EXPECT_FALSE(reserve.refill()) << "a second refill while the first is lent";
    EXPECT_EQ(0u, reserve.refills());
    {
        std::lock_guard<std::mutex> lock(m);
        open = true;
    }
    cv.notify_all();
    reserve.waitForRefill();
    EXPECT_EQ(1u, reserve.refills());
    EXPECT_TRUE(reserve.refill()) << "the next one, once the first was freed";
    reserve.waitForRefill();
    EXPECT_EQ(2u, reserve.refills());
}

TEST_F(HeapReserveTest, ARefillTheStoppedWorkersRefuseFreesItsBlocksAndIsNotCounted) {
    rt::HeapReserve reserve(kReserve);
    rt::Workers::instance().stop();
    EXPECT_FALSE(reserve.refill());
    reserve.waitForRefill();  // returns: the refused job let go of its blocks
    EXPECT_EQ(0u, reserve.refills());
    rt::Workers::instance().restart();
    EXPECT_TRUE(reserve.refill());
    reserve.waitForRefill();
    EXPECT_EQ(1u, reserve.refills());
}

TEST_F(HeapReserveTest, FramesRefillEveryFewFramesNotEveryFrameNorOnTheFirst) {
    rt::HeapReserve reserve(kReserve);
    const uint64_t every = rt::HeapReserve::kFramesBetweenRefills;
    std::vector<uint64_t> refillsAfter;
    for (uint64_t f = 1; f <= 2 * every + 1; ++f) {
        reserve.afterFrame();
        reserve.waitForRefill();
        refillsAfter.push_back(reserve.refills());
    }
    EXPECT_EQ(0u, refillsAfter[0]) << "the start's first frames are left alone";
    EXPECT_EQ(0u, refillsAfter[every - 2]);
    EXPECT_EQ(1u, refillsAfter[every - 1]);
    EXPECT_EQ(1u, refillsAfter[2 * every - 2]);
    EXPECT_EQ(2u, refillsAfter[2 * every]);
}

}  // namespace
