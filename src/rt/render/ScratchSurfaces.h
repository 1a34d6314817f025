#pragma once
// Transparent surfaces for drawing that lasts a moment (layers, masks), over
// pixel buffers of the shared SurfacePool: a fresh surface for each would
// have the system hand over new zeroed pages every time, which can cost more
// than the drawing itself. A surface is leased until the Lease goes; nothing
// may keep a reference to it past that.
#include <cstddef>

#include "SurfacePool.h"

namespace rt {

class ScratchSurfaces {
public:
    using Lease = SurfacePool::Lease;

    explicit ScratchSurfaces(SurfacePool& pool = SurfacePool::shared()) : pool_(&pool) {}

    // A cleared (transparent) surface of the size; empty for an empty size.
    Lease acquire(int width, int height) const;
    // New buffers hold at least this many pixels (a frame's worth, say), so
    // that layers of any size the frame can show reuse them. One such buffer
    // is prepared at once, so that the first frame with a layer finds its
    // pages in memory.
    void setMinimumCapacity(size_t pixels);

private:
    size_t roomFor(size_t need) const;

    SurfacePool* pool_;
    size_t minimum_ = 0;
};

}  // namespace rt
