#pragma once
// Small helpers around cairo: owning handles, and wrapping the runtime's
// pixel buffers as cairo surfaces without copying them.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace rt {

class BitmapData;

struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct CairoPatternDeleter {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, CairoDeleter>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, CairoPatternDeleter>;

// A new transparent ARGB32 surface (null for an empty size).
SurfacePtr makeImageSurface(int width, int height);

// A surface over a bitmap's own pixels (no copy), for reading: nothing may
// draw into it, since the pixels may be shared with other bitmaps. The bitmap
// must outlive it and must not be resized while it exists. Null for an empty
// or disposed bitmap.
SurfacePtr wrapBitmapData(const BitmapData& bitmap);
// The same for drawing into the bitmap: its pixels become its own first.
// Call bitmap.markChanged() when done.
SurfacePtr wrapBitmapDataForWriting(BitmapData& bitmap);

// Transparent surfaces for drawing that lasts a moment (layers, masks),
// over pixel buffers kept from frame to frame: a fresh surface for each would
// have the system hand over new zeroed pages every time, which can cost more
// than the drawing itself. A surface is leased until the Lease goes; nothing
// may keep a reference to it past that.
class ScratchSurfaces {
public:
    class Lease {
    public:
        Lease() = default;
        Lease(Lease&& o) noexcept : surface_(std::move(o.surface_)), owner_(o.owner_), slot_(o.slot_) { o.owner_ = nullptr; }
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        cairo_surface_t* get() const { return surface_.get(); }
        explicit operator bool() const { return bool(surface_); }

    private:
        friend class ScratchSurfaces;
        SurfacePtr surface_;
        ScratchSurfaces* owner_ = nullptr;
        size_t slot_ = 0;
    };

    // A cleared (transparent) surface of the size; empty for an empty size.
    Lease acquire(int width, int height);
    // Called once a frame: lets go of buffers unused for a while.
    void endFrame();
    // New buffers hold at least this many pixels (a frame's worth, say), so
    // that layers of any size the frame can show reuse them.
    void setMinimumCapacity(size_t pixels) { minimum_ = pixels; }

private:
    struct Free {
        void operator()(uint32_t* p) const;
    };
    struct Buffer {
        std::unique_ptr<uint32_t[], Free> pixels;
        size_t capacity = 0;  // in pixels
        // The pixels past this many are still zero: a buffer comes zeroed
        // from the system (untouched pages), so only what a lease used
        // before needs clearing again.
        size_t used = 0;
        bool leased = false;
        uint64_t lastUsed = 0;
    };
    std::vector<Buffer> buffers_;
    uint64_t frame_ = 0;
    size_t minimum_ = 0;
};

// Sets a 0xRRGGBB colour with an alpha as the source.
void setSourceRgb(cairo_t* cr, uint32_t rgb, double alpha);

}  // namespace rt
