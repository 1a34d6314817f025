#pragma once
// The picture codec: PNG and JPEG files to and from the runtime's pixels
// (premultiplied ARGB32 in native-endian uint32, see ArgbImage.h). Every
// failure is an IOError whose message names the fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rt/pictures/ArgbImage.h"

namespace rt::image {

// Decodes a PNG or JPEG file (told apart by their first bytes). A damaged
// file, another format, or a picture larger than maxSide pixels a side gives
// an IOError #2124 naming the fault. A JPEG whose data are damaged or cut short
// still decodes whole, with the fault in the answer's `damage`.
ArgbImage decode(const uint8_t* data, size_t size, uint32_t maxSide = 8192);
// Reads and decodes a PNG or JPEG file; the IOError names the file.
ArgbImage readFile(const std::string& path, uint32_t maxSide = 8192);

// PNG file (8-bit RGBA, straight alpha as PNG wants) of premultiplied pixels.
// compressionLevel is zlib's (0..9, -1 for its default): the art tools trade
// a little size for speed.
std::vector<uint8_t> encodePng(const PixelsRef& pixels, int compressionLevel = -1);
inline std::vector<uint8_t> encodePng(const ArgbImage& image, int compressionLevel = -1) {
    return encodePng(image.ref(), compressionLevel);
}
// Replaces a PNG file whole or not at all (the folder must exist): on failure
// the previous file is left as it was.
void writePngFile(const std::string& path, const PixelsRef& pixels);

// Baseline JPEG file (quality 1..100, clamped) of premultiplied pixels. JPEG
// has no alpha: translucent pixels are written with their straight colour.
std::vector<uint8_t> encodeJpeg(const PixelsRef& pixels, int quality = 80);
inline std::vector<uint8_t> encodeJpeg(const ArgbImage& image, int quality = 80) {
    return encodeJpeg(image.ref(), quality);
}

// A solid-colour picture (colour 0xAARRGGBB, not premultiplied): handy for art tools and tests.
ArgbImage solid(int width, int height, uint32_t argb);

}  // namespace rt::image
