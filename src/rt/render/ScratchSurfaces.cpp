#include "ScratchSurfaces.h"

#include <algorithm>

namespace rt {

ScratchSurfaces::Lease ScratchSurfaces::acquire(int width, int height) const {
    if (width <= 0 || height <= 0) return Lease();
    const size_t need = size_t(width) * size_t(height);
    // With room to spare: a layer that grows a little every frame (a panel
    // sliding in) would otherwise need a larger buffer every frame.
    return pool_->acquire(width, height, std::max(need + need / 2, minimum_));
}

}  // namespace rt
