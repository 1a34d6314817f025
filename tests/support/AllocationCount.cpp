/*
 * Replaces the program's global operator new and delete with malloc and free versions that bump a
 * per-thread counter whenever counting is on. An AllocationCount turns counting on for its
 * lifetime, remembers the earlier state, and gives it back on destruction, so nested counters
 * restore it correctly. count() is the difference from the counter's value at construction. Under
 * ThreadSanitizer the replacements are compiled out and available() reports false.
 */
#include "support/AllocationCount.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool counting = false;
thread_local size_t allocations = 0;

}  // namespace

#if !MARBEK_ALLOCATIONS_UNCOUNTED
namespace {

void* allocate(size_t size) {
    if (counting) ++allocations;
    // A zero-byte request still asks malloc for one byte, so each new returns a distinct non-null
    // pointer.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t size) { return allocate(size); }
void* operator new[](size_t size) { return allocate(size); }
// The nothrow forms turn the bad_alloc from allocate into nullptr.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif

namespace marbek::testing {

AllocationCount::AllocationCount() : start_(allocations), wasCounting_(counting) { counting = true; }

AllocationCount::~AllocationCount() { counting = wasCounting_; }

// Nested counters share one per-thread total, so an outer count includes what inner ones saw.
size_t AllocationCount::count() const { return allocations - start_; }

bool AllocationCount::available() { return !MARBEK_ALLOCATIONS_UNCOUNTED; }

}  // namespace marbek::testing
