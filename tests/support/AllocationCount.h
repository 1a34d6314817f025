#pragma once
// Counts the allocations the calling thread makes through operator new while
// an AllocationCount lives; other threads (the background worker, the
// network's threads) are not counted. It replaces the global operator new and
// delete of the test program that links it (test_support_allocations), so
// only programs that count link it.
//
// Work whose allocations grow with its input (one object or more per record
// of a list) shows up here without any timing: compare the counts for two
// sizes of the input.
#include <cstddef>

// ThreadSanitizer brings its own operator new and delete, which a program may
// not replace: there nothing is counted, and available() says so.
#if defined(__SANITIZE_THREAD__)
#define MARBEK_ALLOCATIONS_UNCOUNTED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define MARBEK_ALLOCATIONS_UNCOUNTED 1
#endif
#endif
#ifndef MARBEK_ALLOCATIONS_UNCOUNTED
#define MARBEK_ALLOCATIONS_UNCOUNTED 0
#endif

namespace marbek::testing {

class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    // Allocations made by this thread since construction.
    size_t count() const;
    // Whether this build counts at all; compare counts only where it does.
    static bool available();

private:
    size_t start_;
    bool wasCounting_;
};

}  // namespace marbek::testing
