#pragma once
// Pixel buffers for surfaces that come and go (layers, masks, rasterised
// content), kept from frame to frame and from screen to screen.
//
// A buffer of a megabyte or more is a mapping of its own (the program keeps
// the allocator's threshold low, so that freed remote answers go back to the
// system): made afresh for every surface, its pages would be new ones, each
// faulted in on the frame that first draws there. The pool keeps the buffers
// its surfaces let go of, up to keptBytes(), and lends them again, clearing
// only what an earlier surface drew into. Beyond that bound the buffers let
// go of longest ago are freed.
//
// Small surfaces are not pooled: the allocator's heap reuses their memory.
// One pool serves the process (shared()); it is used from the runtime's thread.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "CairoUtil.h"

namespace rt {

class SurfacePool {
public:
    // Surfaces of at least this many bytes (or asked to hold as many) are pooled.
    static constexpr size_t kPooledBytes = 64 * 1024;
    // Free buffers kept by default: six screens of 640 x 1136, room for a
    // screen's layer and mask buffers (a frame's worth each) and its
    // rasterised backings between two openings.
    static constexpr size_t kDefaultKeptBytes = 6 * size_t(640) * 1136 * 4;

    struct Free {
        void operator()(uint32_t* p) const;
    };
    using Pixels = std::unique_ptr<uint32_t[], Free>;

    // A surface and, when pooled, the buffer under it, given back when the lease goes.
    class Lease {
    public:
        Lease() = default;
        Lease(Lease&& o) noexcept { *this = std::move(o); }
        Lease& operator=(Lease&& o) noexcept;
        ~Lease() { release(); }
        cairo_surface_t* get() const { return surface_.get(); }
        explicit operator bool() const { return bool(surface_); }

    private:
        friend class SurfacePool;
        void release();
        SurfacePtr surface_;
        SurfacePool* pool_ = nullptr;
        Pixels pixels_;
        size_t capacity_ = 0;  // in pixels
        size_t used_ = 0;      // pixels past this many are still zero
    };

    static SurfacePool& shared();

    // A transparent ARGB32 surface of the size (empty for an empty or too
    // large size). A new buffer holds at least `capacity` pixels.
    Lease acquire(int width, int height, size_t capacity = 0);

    // Makes a buffer of `capacity` pixels ahead of the frame that first
    // wants it, once for each size asked: the pages of its first `touched`
    // pixels are faulted in on the background queue, off the loop's thread,
    // and it joins the free buffers in a task of the loop when that is done.
    // A frame that draws its first layer of that size later then finds its
    // pages already in memory.
    void prepare(size_t capacity, size_t touched);

    // Buffers made so far (pooled sizes only): a steady frame makes none.
    uint64_t allocations() const { return allocations_; }
    // Bytes of the free buffers held now, and the most held.
    size_t freeBytes() const { return freeBytes_; }
    size_t keptBytes() const { return kept_; }
    void setKeptBytes(size_t bytes);

private:
    struct Kept {
        Pixels pixels;
        size_t capacity = 0;
        size_t used = 0;
        uint64_t returned = 0;
    };
    void giveBack(Pixels pixels, size_t capacity, size_t used);
    void trim();

    std::vector<Kept> free_;
    std::vector<size_t> prepared_;  // the capacities prepare() was asked for
    // Lets a prepared buffer that comes back after the pool went be freed instead.
    std::shared_ptr<SurfacePool*> self_ = std::make_shared<SurfacePool*>(this);
    size_t freeBytes_ = 0;
    size_t kept_ = kDefaultKeptBytes;
    uint64_t allocations_ = 0;
    uint64_t returns_ = 0;
};

}  // namespace rt
