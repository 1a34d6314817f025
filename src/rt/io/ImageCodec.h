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
};

// Decodes a PNG or JPEG file (told apart by its first bytes). A damaged file,
// another format, or a picture larger than maxSide pixels a side gives an
// IOError naming the fault.
Pixels decode(const uint8_t* data, size_t size, uint32_t maxSide = 8192);

// PNG file of premultiplied ARGB pixels (stored un-premultiplied, RGBA).
std::vector<uint8_t> encodePng(const Pixels& pixels);

// JPEG file (quality 0..100) of premultiplied ARGB pixels; alpha is dropped.
std::vector<uint8_t> encodeJpeg(const Pixels& pixels, int quality = 80);

// A solid-colour picture (colour 0xAARRGGBB, not premultiplied): handy for art tools and tests.
Pixels solid(uint32_t width, uint32_t height, uint32_t argb);

}  // namespace rt::image
