#include "ScratchSurfaces.h"

#include <algorithm>

namespace rt {

ScratchSurfaces::Lease ScratchSurfaces::acquire(int width, int height) const {
    if (width <= 0 || height <= 0) return Lease();
    return pool_->acquire(width, height, roomFor(size_t(width) * size_t(height)));
}

size_t ScratchSurfaces::roomFor(size_t need) const {
    // With room to spare: a layer that grows a little every frame (a panel
    // sliding in) would otherwise need a larger buffer every frame.
    return std::max(need + need / 2, minimum_);
}

void ScratchSurfaces::setMinimumCapacity(size_t pixels) {
    minimum_ = pixels;
    // The buffer a layer over the whole frame would make, its frame's worth
    // faulted in.
    pool_->prepare(roomFor(pixels), pixels);
}

}  // namespace rt
