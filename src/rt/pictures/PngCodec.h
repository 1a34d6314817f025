#pragma once
// PNG files of the renderer's pixels: screenshots, saved photos, and reading
// pictures back (tests, art).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ArgbImage.h"

namespace rt {

// Encodes premultiplied pixels as an 8-bit RGBA PNG (straight alpha, as PNG wants).
std::vector<uint8_t> encodePng(const PixelsRef& pixels);
// Replaces a PNG file atomically (the folder must exist): false with a message in
// `error` on failure, and the previous file is then left whole.
bool writePngFile(const std::string& path, const PixelsRef& pixels, std::string* error = nullptr);
// Decodes any PNG (palette, grey, 16-bit, interlaced) to premultiplied ARGB32;
// nothing with a message in `error` when the bytes are not a readable PNG.
std::optional<ArgbImage> decodePng(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
std::optional<ArgbImage> readPngFile(const std::string& path, std::string* error = nullptr);
// Decodes a PNG or a JPEG, told apart by their first bytes.
std::optional<ArgbImage> decodePicture(const std::vector<uint8_t>& bytes, std::string* error = nullptr);

}  // namespace rt
