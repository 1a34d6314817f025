#pragma once
// Pixels as the renderer keeps them: premultiplied ARGB32 in native-endian
// uint32 words, rows `strideBytes` apart (cairo's CAIRO_FORMAT_ARGB32 layout).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "rt/display/PixelBuffer.h"

namespace rt {

// A read-only view of someone else's pixels.
struct PixelsRef {
    const uint32_t* data = nullptr;
    int width = 0;
    int height = 0;
    int strideBytes = 0;

    const uint32_t* row(int y) const {
        return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(data) + static_cast<size_t>(y) * strideBytes);
    }
};

// Owned pixels, rows packed (stride = width * 4): what a decoder gives and
// what a window reads back.
struct ArgbImage {
    int width = 0;
    int height = 0;
    PixelBuffer pixels;
    // Set when the file decoded only in part (a JPEG whose data are damaged or
    // cut short still gives a whole picture, with grey where data were lost).
    std::string damage;

    PixelsRef ref() const { return {pixels.data(), width, height, width * 4}; }
};

// Straight (not premultiplied) components of a premultiplied pixel.
inline void unpremultiply(uint32_t p, uint8_t& a, uint8_t& r, uint8_t& g, uint8_t& b) {
    a = static_cast<uint8_t>(p >> 24);
    uint32_t pr = (p >> 16) & 0xff, pg = (p >> 8) & 0xff, pb = p & 0xff;
    if (a == 0) {
        r = g = b = 0;
    } else if (a == 255) {
        r = static_cast<uint8_t>(pr);
        g = static_cast<uint8_t>(pg);
        b = static_cast<uint8_t>(pb);
    } else {
        r = static_cast<uint8_t>(std::min<uint32_t>(255, (pr * 255 + a / 2) / a));
        g = static_cast<uint8_t>(std::min<uint32_t>(255, (pg * 255 + a / 2) / a));
        b = static_cast<uint8_t>(std::min<uint32_t>(255, (pb * 255 + a / 2) / a));
    }
}

inline uint32_t premultiply(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    if (a == 255) return 0xff000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    auto m = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (uint32_t(a) << 24) | (m(r) << 16) | (m(g) << 8) | m(b);
}

}  // namespace rt
