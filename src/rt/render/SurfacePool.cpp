#include "SurfacePool.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "rt/system/BackgroundWork.h"

namespace rt {

void SurfacePool::Free::operator()(uint32_t* p) const { std::free(p); }

SurfacePool::Lease& SurfacePool::Lease::operator=(Lease&& o) noexcept {
    if (this == &o) return *this;
    release();
    surface_ = std::move(o.surface_);
    pool_ = o.pool_;
    pixels_ = std::move(o.pixels_);
    capacity_ = o.capacity_;
    used_ = o.used_;
    o.pool_ = nullptr;
    o.capacity_ = o.used_ = 0;
    return *this;
}

void SurfacePool::Lease::release() {
    surface_.reset();  // cairo lets go of the pixels before they are lent again
    if (pool_ && pixels_) pool_->giveBack(std::move(pixels_), capacity_, used_);
    pool_ = nullptr;
    pixels_.reset();
}

SurfacePool& SurfacePool::shared() {
    // Never destroyed: leases held by objects that static destruction reaches later give their buffers back to it.
    static SurfacePool* pool = new SurfacePool;
    return *pool;
}

SurfacePool::Lease SurfacePool::acquire(int width, int height, size_t capacity) {
    Lease lease;
    if (width <= 0 || height <= 0 || width > (1 << 15) || height > (1 << 15)) return lease;
    const size_t need = size_t(width) * size_t(height);
    if (std::max(need, capacity) * 4 < kPooledBytes) {
        lease.surface_ = makeImageSurface(width, height);
        return lease;
    }
    // The smallest free buffer with the room asked for, else the smallest
    // that holds the surface, else a new one. Not one more than twice the
    // size asked for: a small surface kept for long (a cache entry) would
    // hold a frame's worth that the next layer then lacks. Nor, while one
    // with the room asked for is free, one just the surface's size: a layer
    // that took the buffer a cache entry of its size gave back would leave
    // that entry, made again a frame later, none it may take.
    const size_t most = 2 * std::max(need, capacity);
    const auto pick = [&](size_t least) {
        size_t best = free_.size();
        for (size_t i = 0; i < free_.size(); ++i)
            if (free_[i].capacity >= least && free_[i].capacity <= most &&
                (best == free_.size() || free_[i].capacity < free_[best].capacity))
                best = i;
        return best;
    };
    size_t best = pick(std::max(need, capacity));
    if (best == free_.size()) best = pick(need);
    if (best < free_.size()) {
        Kept& k = free_[best];
        lease.pixels_ = std::move(k.pixels);
        lease.capacity_ = k.capacity;
        lease.used_ = k.used;
        freeBytes_ -= k.capacity * 4;
        free_.erase(free_.begin() + static_cast<std::ptrdiff_t>(best));
        std::memset(lease.pixels_.get(), 0, std::min(need, lease.used_) * 4);
    } else {
        const size_t n = std::max(need, capacity);
        // calloc: large blocks come as zero pages, touched only where drawn.
        lease.pixels_.reset(static_cast<uint32_t*>(std::calloc(n, sizeof(uint32_t))));
        if (!lease.pixels_) return lease;
        lease.capacity_ = n;
        lease.used_ = 0;
        ++allocations_;
    }
    lease.used_ = std::max(lease.used_, need);
    SurfacePtr s(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(lease.pixels_.get()),
                                                     CAIRO_FORMAT_ARGB32, width, height, width * 4));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) {
        giveBack(std::move(lease.pixels_), lease.capacity_, lease.used_);
        return Lease();
    }
    lease.surface_ = std::move(s);
    lease.pool_ = this;
    return lease;
}

namespace {

// Faults in the pages of n bytes at p: asked of the kernel where it can
// (the memory keeps its zeros), else written.
void faultIn(uint8_t* p, size_t n) {
#ifdef MADV_POPULATE_WRITE
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t from = (uintptr_t(p) + page - 1) & ~(page - 1), to = (uintptr_t(p) + n) & ~(page - 1);
    if (to <= from || madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) == 0) return;
#endif
    std::memset(p, 0, n);
}

}  // namespace

void SurfacePool::prepare(size_t capacity, size_t touched) {
    if (capacity * 4 < kPooledBytes || capacity > (size_t(1) << 30)) return;
    if (std::find(prepared_.begin(), prepared_.end(), capacity) != prepared_.end()) return;
    prepared_.push_back(capacity);
    auto pixels = std::make_shared<Pixels>(static_cast<uint32_t*>(std::calloc(capacity, sizeof(uint32_t))));
    if (!*pixels) return;
    ++allocations_;
    std::weak_ptr<SurfacePool*> pool = self_;
    touched = std::min(touched, capacity);
    background::run("surface buffer (faulting in)", [pixels, capacity, touched, pool]() -> background::Answer {
        faultIn(reinterpret_cast<uint8_t*>(pixels->get()), touched * 4);
        return [pixels, capacity, pool] {
            if (auto self = pool.lock()) (*self)->giveBack(std::move(*pixels), capacity, 0);
        };
    });
}

void SurfacePool::setKeptBytes(size_t bytes) {
    kept_ = bytes;
    trim();
}

void SurfacePool::giveBack(Pixels pixels, size_t capacity, size_t used) {
    free_.push_back(Kept{std::move(pixels), capacity, used, ++returns_});
    freeBytes_ += capacity * 4;
    trim();
}

void SurfacePool::trim() {
    while (freeBytes_ > kept_ && !free_.empty()) {
        auto oldest = std::min_element(free_.begin(), free_.end(),
                                       [](const Kept& a, const Kept& b) { return a.returned < b.returned; });
        freeBytes_ -= oldest->capacity * 4;
        free_.erase(oldest);
    }
}

}  // namespace rt
