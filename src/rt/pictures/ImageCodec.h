#pragma once
// Decoding of PNG and JPEG pictures into the runtime's pixel layout
// (premultiplied ARGB32 in native-endian uint32, row after row, no padding),
// and PNG encoding of such pixels (for the art tools and tests).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rt::image {

struct Pixels {
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> argb;  // premultiplied
    // Set when the file decoded only in part (a JPEG whose data are damaged or
    // cut short still gives a whole picture, with grey where data were lost).
    std::string damage;
};

// Decodes a PNG or JPEG file (told apart by its first bytes). A damaged file,
// another format, or a picture larger than maxSide pixels a side gives an
// IOError naming the fault.
Pixels decode(const uint8_t* data, size_t size, uint32_t maxSide = 8192);

// A read-only view of premultiplied ARGB pixels whose rows lie strideBytes apart
// (a cairo surface's or a bitmap's own memory, encoded without copying).
struct PixelView {
    const uint32_t* data = nullptr;
    uint32_t width = 0, height = 0;
    size_t strideBytes = 0;
    const uint32_t* row(uint32_t y) const {
        return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(data) + y * strideBytes);
    }
};
inline PixelView view(const Pixels& px) { return {px.argb.data(), px.width, px.height, size_t(px.width) * 4}; }

// PNG file of premultiplied ARGB pixels (stored un-premultiplied, RGBA).
// An IOError when encoding fails.
std::vector<uint8_t> encodePng(const PixelView& pixels);
inline std::vector<uint8_t> encodePng(const Pixels& pixels) { return encodePng(view(pixels)); }

// JPEG file (quality 0..100) of premultiplied ARGB pixels; alpha is dropped and
// translucent pixels keep their straight colour. An IOError when encoding fails.
std::vector<uint8_t> encodeJpeg(const PixelView& pixels, int quality = 80);
inline std::vector<uint8_t> encodeJpeg(const Pixels& pixels, int quality = 80) { return encodeJpeg(view(pixels), quality); }

// A solid-colour picture (colour 0xAARRGGBB, not premultiplied): handy for art tools and tests.
Pixels solid(uint32_t width, uint32_t height, uint32_t argb);

}  // namespace rt::image
