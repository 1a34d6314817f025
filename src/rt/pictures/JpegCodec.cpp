/*
 * Wraps rt::image's throwing codec in a quiet interface. encodeJpeg returns an empty vector for
 * empty pixels or any failure. decodeJpeg returns nothing, with an optional message, unless the
 * bytes start with a JPEG marker and decodePicture accepts them.
 */
#include "JpegCodec.h"

#include <algorithm>

#include "PngCodec.h"
#include "rt/pictures/ImageCodec.h"

namespace rt {

std::vector<uint8_t> encodeJpeg(const PixelsRef& px, int quality) {
    if (px.width <= 0 || px.height <= 0 || !px.data) return {};
    try {
        return image::encodeJpeg({px.data, static_cast<uint32_t>(px.width), static_cast<uint32_t>(px.height),
                                  static_cast<size_t>(px.strideBytes)},
                                 std::clamp(quality, 1, 100));
    } catch (const std::exception&) {
        return {};
    }
}

std::optional<ArgbImage> decodeJpeg(const std::vector<uint8_t>& bytes, std::string* error) {
    // Only the three marker bytes are checked here; everything past them is left to decodePicture.
    if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF) {
        if (error) *error = "not a readable JPEG: no JPEG marker";
        return std::nullopt;
    }
    return decodePicture(bytes, error);
}

}  // namespace rt
