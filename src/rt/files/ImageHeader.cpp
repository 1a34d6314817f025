/*
 * Finds the pixel size of a PNG or JPEG from its leading bytes. A PNG's size sits at fixed offsets
 * after its signature. A JPEG's size is found by walking its marker segments to the first frame
 * header the code accepts. Anything else, a cut-short header or a zero dimension gives false.
 */
#include "rt/files/ImageHeader.h"

#include <cstring>

namespace rt::lib {

namespace {
// Big-endian reads; the caller keeps the four or two bytes in range.
uint32_t be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
uint32_t be16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }
}  // namespace

bool imageSize(const uint8_t* d, size_t n, ImageFormat& format, uint32_t& width, uint32_t& height) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Needs 24 bytes: the eight-byte signature, then a chunk header naming IHDR at offset 12, then
    // width at 16 and height at 20.
    if (n >= 24 && std::memcmp(d, png, 8) == 0 && std::memcmp(d + 12, "IHDR", 4) == 0) {
        format = ImageFormat::Png;
        width = be32(d + 16);
        height = be32(d + 20);
        return width > 0 && height > 0;
    }
    if (n >= 4 && d[0] == 0xFF && d[1] == 0xD8) {
        size_t p = 2;
        // Each step needs a marker and a two-byte length in range; running out before a frame
        // header gives false.
        while (p + 4 <= n) {
            if (d[p] != 0xFF) return false;
            const uint8_t marker = d[p + 1];
            if (marker == 0xFF) {  // fill byte
                ++p;
                continue;
            }
            // These markers carry no length field and are stepped over by their two bytes alone.
            if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
                p += 2;
                continue;
            }
            // The length counts its own two bytes, so under 2 is damage; the next marker starts 2
            // + len bytes on.
            const uint32_t len = be16(d + p + 2);
            if (len < 2) return false;
            const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (sof) {
                // Height at p + 5 and width at p + 7 need p + 9 bytes in range.
                if (p + 9 > n) return false;
                format = ImageFormat::Jpeg;
                height = be16(d + p + 5);
                width = be16(d + p + 7);
                return width > 0 && height > 0;
            }
            if (marker == 0xD9 || marker == 0xDA) return false;  // no frame header before the data
            p += 2 + len;
        }
    }
    return false;
}

}  // namespace rt::lib
