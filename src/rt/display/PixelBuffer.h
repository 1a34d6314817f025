#pragma once
// The storage of a picture's pixels (premultiplied ARGB32, row after row).
// A decoder or a copy writes every pixel of a new buffer, so new pixels are
// left unset rather than zeroed first (see FillLaterVector). Who wants a
// colour in every pixel says so: filledPixels(n, colour), assign(n, colour).
// PixelBuffer(n) and resize(n) leave the new pixels undefined until written.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "rt/core/FillLaterVector.h"

namespace rt {

using PixelBuffer = FillLaterVector<uint32_t>;

// A new buffer of `count` pixels, each `stored` (premultiplied). A colour of
// four equal bytes (white, black, clear) is one memset, which the C library
// does far faster than a loop storing a pixel at a time.
inline std::shared_ptr<PixelBuffer> filledPixels(size_t count, uint32_t stored) {
    auto px = std::make_shared<PixelBuffer>(count);
    const auto byte = static_cast<uint8_t>(stored);
    if (stored == 0x01010101u * byte) std::memset(px->data(), byte, count * sizeof(uint32_t));
    else std::fill_n(px->data(), count, stored);
    return px;
}

}  // namespace rt
