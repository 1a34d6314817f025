#pragma once
// Free memory of the loop thread's heap, its pages touched ahead of use by a
// worker.
//
// The first write to a page the process has never used costs a fault in the
// kernel, paid by the thread that writes it. The loop thread's heap grows
// when a screen first draws: its small pictures decoded on the frame, the
// glyphs of new text sizes rasterised and cached. Grown on the frame, each
// new page of it is a fault in that frame.
//
// The reserve keeps about bytes() of that heap free with its pages already
// in memory. Every few frames the loop thread takes that much of its heap
// in blocks (small enough to come from the heap, not from a mapping of
// their own) and lends them to a worker, which writes once into every page
// and frees them. The heap then holds them free, touched, and hands them out
// to the next allocations of the loop thread: the pages a frame takes from
// the reserve are already there. While the heap holds enough free memory,
// the blocks are carved from it and the worker touches nothing new; only
// what the frames used since the last time is grown again.
//
// The heap gives free memory at its top back to the system beyond a
// threshold, which the reserve raises to twice its size (the memory it
// keeps on top of what the program uses). Heaps of other allocators, and
// sanitized builds whose allocator keeps freed memory away, make the
// reserve do nothing useful, but nothing wrong either.
//
// afterFrame, refill and waitForRefill belong to the loop's thread.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace rt {

class HeapReserve {
public:
    static constexpr const char* kQueue = "heap reserve";
    static constexpr size_t kDefaultBytes = size_t(8) << 20;
    // Under the allocator's smallest threshold for mapping a buffer of its
    // own (128 KiB), whatever the program set it to; as large as that allows,
    // since taking a block that grows the heap writes into one new page of
    // it on the loop's thread.
    static constexpr size_t kBlockBytes = size_t(120) << 10;
    // Frames between two refills: a refill of a reserve still whole costs
    // the loop thread only its allocations.
    static constexpr uint64_t kFramesBetweenRefills = 30;

    // The program's reserve, made on the first call.
    static HeapReserve& instance();

    explicit HeapReserve(size_t bytes = kDefaultBytes);
    ~HeapReserve();
    HeapReserve(const HeapReserve&) = delete;
    HeapReserve& operator=(const HeapReserve&) = delete;

    size_t bytes() const { return bytes_; }
    // Ends a frame: refills the reserve every kFramesBetweenRefills frames,
    // the first time after as many.
    void afterFrame();
    // Lends the reserve's blocks to the worker now; false while a refill is
    // under way, or when the workers took no more jobs.
    bool refill();
    // Waits until the refill under way, if any, has freed its blocks.
    void waitForRefill();
    // Refills that reached the worker and freed their blocks.
    uint64_t refills() const;

private:
    struct Lent;
    void finished(bool touched);

    const size_t bytes_;
    uint64_t frames_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable done_;
    bool lent_ = false;
    uint64_t refills_ = 0;
};

}  // namespace rt
