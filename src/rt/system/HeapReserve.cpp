#include "rt/system/HeapReserve.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "rt/core/LoopThread.h"
#include "rt/system/Workers.h"

namespace rt {

// The blocks lent to the worker: freed by whoever lets go last, the job that
// touched them or the queue that dropped it.
struct HeapReserve::Lent {
    HeapReserve& reserve;
    std::vector<void*> blocks;
    bool touched = false;
    ~Lent() {
        for (void* b : blocks) std::free(b);
        reserve.finished(touched);
    }
};

HeapReserve& HeapReserve::instance() {
    // Never destroyed: a refill may still hold it while the program ends.
    static HeapReserve* reserve = new HeapReserve();
    return *reserve;
}

HeapReserve::HeapReserve(size_t bytes) : bytes_(bytes) {
#if defined(__GLIBC__)
    // Freed at the top of the heap, the reserve would otherwise go back to
    // the system as soon as the worker frees it.
    mallopt(M_TRIM_THRESHOLD, int(2 * bytes_));
#endif
    Workers::instance().define({kQueue, 1, Workers::AtStop::DropWaiting});
}

HeapReserve::~HeapReserve() { waitForRefill(); }

void HeapReserve::afterFrame() {
    RT_LOOP_ONLY("HeapReserve::afterFrame");
    // The first refill too waits that many frames: out of the way of the
    // start, whose loading has the workers busy.
    if (++frames_ % kFramesBetweenRefills == 0) refill();
}

bool HeapReserve::refill() {
    RT_LOOP_ONLY("HeapReserve::refill");
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (lent_) return false;
        lent_ = true;
    }
    std::shared_ptr<Lent> lent(new Lent{*this, {}});  // made in place: a moved copy would end twice
    // Taken here, on the loop's thread: its heap is the one that grows on a
    // frame. The worker's own allocations would come from another.
    lent->blocks.reserve(bytes_ / kBlockBytes);
    for (size_t n = 0; n < bytes_ / kBlockBytes; ++n)
        if (void* b = std::malloc(kBlockBytes)) lent->blocks.push_back(b);
    return Workers::instance().run(kQueue, "touching the heap's reserve", [lent]() mutable {
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        for (void* b : lent->blocks)
            for (size_t at = 0; at < kBlockBytes; at += page) static_cast<volatile char*>(b)[at] = 0;
        lent->touched = true;
        lent.reset();  // freed here, off the loop's thread
        return Workers::Answer();
    });
}

void HeapReserve::finished(bool touched) {
    std::lock_guard<std::mutex> lock(mutex_);
    lent_ = false;
    if (touched) ++refills_;
    done_.notify_all();
}

void HeapReserve::waitForRefill() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return !lent_; });
}

uint64_t HeapReserve::refills() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return refills_;
}

}  // namespace rt
