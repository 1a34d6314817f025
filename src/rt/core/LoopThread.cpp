#include "rt/core/LoopThread.h"

#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace rt {

namespace {

// Read by any thread, written by the loop's while no worker runs (the
// loop's making and reset); atomic all the same, for the sanitizer's sake.
std::atomic<std::thread::id> gLoopThread{std::this_thread::get_id()};

}  // namespace

void setLoopThread(std::thread::id id) { gLoopThread.store(id, std::memory_order_release); }

bool onLoopThread() { return std::this_thread::get_id() == gLoopThread.load(std::memory_order_acquire); }

void loopOnlyCallOffLoop(const char* call) {
    char name[32] = "?";
    pthread_getname_np(pthread_self(), name, sizeof name);
    std::ostringstream id;
    id << std::this_thread::get_id();
    std::fprintf(stderr, "%s is loop-only but was called on thread \"%s\" (%s), not on the loop's thread\n", call, name,
                 id.str().c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace rt
