#include "rt/files/FileMapping.h"

#include <atomic>
#include <csignal>
#include <mutex>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace {

// The live mappings, readable from the signal handler without a lock: a
// slot's range is published (begin last) only once its pages are mapped, and
// withdrawn (begin first) before they are unmapped.
struct Slot {
    std::atomic<bool> used{false};
    std::atomic<uintptr_t> begin{0};
    std::atomic<uintptr_t> end{0};  // page-rounded
    std::atomic<bool> cut{false};
};

Slot gSlots[FileMapping::kMostMappings];
std::atomic<size_t> gLive{0};
uintptr_t gPageSize = 4096;
struct sigaction gPrevious {};

void onBusError(int sig, siginfo_t* info, void* context) {
    const auto at = reinterpret_cast<uintptr_t>(info->si_addr);
    for (Slot& s : gSlots) {
        const uintptr_t begin = s.begin.load(std::memory_order_acquire);
        const uintptr_t end = s.end.load(std::memory_order_acquire);
        if (begin == 0 || at < begin || at >= end) continue;
        // The file ends before this page: zeros from here to the mapping's
        // end, so that this read and every later one past the end go on.
        const uintptr_t page = at & ~(gPageSize - 1);
        void* p = ::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (p == MAP_FAILED) break;
        s.cut.store(true, std::memory_order_release);
        return;
    }
    // Not a mapped file's: what would have happened without the guard.
    if (gPrevious.sa_flags & SA_SIGINFO) {
        gPrevious.sa_sigaction(sig, info, context);
    } else if (gPrevious.sa_handler != SIG_IGN && gPrevious.sa_handler != SIG_DFL) {
        gPrevious.sa_handler(sig);
    } else if (gPrevious.sa_handler == SIG_DFL) {
        ::signal(SIGBUS, SIG_DFL);
        ::raise(SIGBUS);
    }
}

bool installGuard() {
    static const bool installed = [] {
        gPageSize = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
        struct sigaction sa {};
        sa.sa_sigaction = onBusError;
        sa.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&sa.sa_mask);
        return ::sigaction(SIGBUS, &sa, &gPrevious) == 0;
    }();
    return installed;
}

}  // namespace

std::unique_ptr<FileMapping> FileMapping::open(int fd, size_t size) {
    if (size == 0 || !installGuard()) return nullptr;
    size_t slot = 0;
    for (; slot < kMostMappings; ++slot) {
        bool expected = false;
        if (gSlots[slot].used.compare_exchange_strong(expected, true)) break;
    }
    if (slot == kMostMappings) return nullptr;
    // Private and populated: the file's pages are in the page cache after a
    // first run, and populating maps them all in one call rather than one
    // fault a few pages at a time (the whole file is read by its checksum).
    void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    const int own = p == MAP_FAILED ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) {
        if (p != MAP_FAILED) ::munmap(p, size);
        gSlots[slot].used.store(false);
        return nullptr;
    }
    const auto begin = reinterpret_cast<uintptr_t>(p);
    Slot& s = gSlots[slot];
    s.cut.store(false, std::memory_order_relaxed);
    s.end.store((begin + size + gPageSize - 1) & ~(gPageSize - 1), std::memory_order_release);
    s.begin.store(begin, std::memory_order_release);
    gLive.fetch_add(1);
    return std::unique_ptr<FileMapping>(new FileMapping(static_cast<uint8_t*>(p), size, slot, own));
}

FileMapping::~FileMapping() {
    Slot& s = gSlots[slot_];
    s.begin.store(0, std::memory_order_release);
    s.end.store(0, std::memory_order_release);
    ::munmap(data_, size_);
    ::close(fd_);
    gLive.fetch_sub(1);
    s.used.store(false, std::memory_order_release);
}

bool FileMapping::intact() const {
    Slot& s = gSlots[slot_];
    if (s.cut.load(std::memory_order_acquire)) return false;
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && static_cast<uint64_t>(st.st_size) >= size_) return true;
    s.cut.store(true, std::memory_order_release);
    return false;
}

size_t FileMapping::live() { return gLive.load(); }

}  // namespace rt
