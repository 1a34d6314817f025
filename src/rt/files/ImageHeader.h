#pragma once
// Picture-header sniffing: the format and size of a PNG or JPEG file, read
// from its first bytes without decoding it. Libraries check their images by
// it, and the loader and the picture decoder tell pictures apart with it.
#include <cstddef>
#include <cstdint>

namespace rt::lib {

enum class ImageFormat : uint8_t { Png = 1, Jpeg = 2 };

// Width and height from a PNG or JPEG header; false when neither or damaged.
bool imageSize(const uint8_t* data, size_t size, ImageFormat& format, uint32_t& width, uint32_t& height);

}  // namespace rt::lib
