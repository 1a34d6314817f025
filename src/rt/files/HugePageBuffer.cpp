#include "rt/files/HugePageBuffer.h"

#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace rt {

namespace {

size_t roundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

}  // namespace

HugePageBuffer::HugePageBuffer(size_t size) : size_(size) {
    if (size == 0) return;
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t length = roundUp(size, page);
    if (length / kLargePage == 0) {
        // Smaller than one large page: ordinary pages, as a plain mapping.
        void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        data_ = static_cast<uint8_t*>(p);
        mapped_ = length;
        return;
    }
    // Mapped with a large page's worth to spare, then trimmed so that it
    // starts on a large page's boundary: the kernel only backs aligned 2 MiB
    // stretches with a large page.
    const size_t spare = kLargePage - page;
    void* p = ::mmap(nullptr, length + spare, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    auto* raw = static_cast<uint8_t*>(p);
    auto* start = reinterpret_cast<uint8_t*>(roundUp(reinterpret_cast<uintptr_t>(raw), kLargePage));
    if (start > raw) ::munmap(raw, static_cast<size_t>(start - raw));
    uint8_t* const end = start + length;
    if (end < raw + length + spare) ::munmap(end, static_cast<size_t>(raw + length + spare - end));
    data_ = start;
    mapped_ = length;
    // Advice only: without large pages (switched off, none free) the writes
    // fault ordinary pages in, as for any memory.
    ::madvise(start, length / kLargePage * kLargePage, MADV_HUGEPAGE);
}

HugePageBuffer::~HugePageBuffer() { release(); }

HugePageBuffer::HugePageBuffer(HugePageBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

HugePageBuffer& HugePageBuffer::operator=(HugePageBuffer&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

void HugePageBuffer::release() noexcept {
    if (mapped_) ::munmap(data_, mapped_);
    data_ = nullptr;
    size_ = 0;
    mapped_ = 0;
}

}  // namespace rt
