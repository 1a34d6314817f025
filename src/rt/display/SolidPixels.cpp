/*
 * The pixels are filled lazily under the mutex, so concurrent first reads make a single buffer
 * that all later reads share.
 */
#include "rt/display/SolidPixels.h"

#include <utility>

namespace rt {

SolidPixels::SolidPixels(int width, int height, uint32_t argb)
    : count_(size_t(width > 0 ? width : 0) * size_t(height > 0 ? height : 0)),
      stored_(BitmapData::premultiply(argb)) {}

BitmapData::SharedPixels SolidPixels::pixels() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pixels_) return pixels_;
    pixels_ = filledPixels(count_, stored_);
    return pixels_;
}

bool SolidPixels::made() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pixels_ != nullptr;
}

std::shared_ptr<BitmapData> SolidPixels::sheet(int width, int height, bool transparent, uint32_t argb) {
    // An opaque bitmap keeps every alpha at 0xFF, as a filled one does.
    const uint32_t colour = transparent ? argb : (argb | 0xFF000000u);
    return BitmapData::showing(width, height, transparent, std::make_shared<SolidPixels>(width, height, colour));
}

}  // namespace rt
