#pragma once
// JPEG encoding of the renderer's pixels (photos are shared as JPEG) and
// decoding (to check what was written, and for JPEG art).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ArgbImage.h"

namespace rt {

// Encodes pixels as a baseline JPEG of the given quality (1..100, clamped).
// JPEG has no alpha: translucent pixels are written with their straight colour.
std::vector<uint8_t> encodeJpeg(const PixelsRef& pixels, int quality);
// Decodes a JPEG to opaque ARGB32; nothing with a message in `error` when the
// bytes are not a readable JPEG.
std::optional<ArgbImage> decodeJpeg(const std::vector<uint8_t>& bytes, std::string* error = nullptr);

}  // namespace rt
