/*
 * Maps private anonymous pages with MAP_POPULATE for large buffers, throws std::bad_alloc when
 * mapping fails, and unmaps them on release.
 */
#include "rt/core/FillLaterVector.h"

#include <sys/mman.h>

namespace rt::detail {

void* mapPopulated(size_t bytes) {
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return p;
}

void unmapPopulated(void* p, size_t bytes) noexcept { ::munmap(p, bytes); }

}  // namespace rt::detail
