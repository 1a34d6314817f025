/*
 * Computes CRC-32 and Adler-32 over a range that range() clamps to the data.
 */
#include "zip/ChecksumUtil.h"

#include <algorithm>

#include "rt/files/Crc32.h"

namespace zip {

std::span<const uint8_t> ChecksumUtil::range(std::span<const uint8_t> data, size_t start, size_t len) {
    // Example: with 10 bytes, start 12 becomes 10 and the range is empty. Start 4 with len 0 or
    // len 99 covers the last 6 bytes.
    if (start > data.size()) start = data.size();
    const size_t left = data.size() - start;
    if (len == 0 || len > left) len = left;
    return data.subspan(start, len);
}

uint32_t ChecksumUtil::CRC32(std::span<const uint8_t> data, size_t start, size_t len) {
    const auto bytes = range(data, start, len);
    // An empty range returns 0 without calling the CRC routine.
    if (bytes.empty()) return 0;
    return rt::crc32Update(0, bytes.data(), bytes.size());
}

uint32_t ChecksumUtil::Adler32(std::span<const uint8_t> data, size_t start, size_t len) {
    const auto bytes = range(data, start, len);
    constexpr uint32_t kMod = 65521;
    // 5552 is the longest run for which the sums cannot overflow 32 bits
    // before the modulo has to be taken.
    constexpr size_t kRun = 5552;
    // a sums the bytes starting from 1, and b sums the successive values of a. Bytes {1, 2} give a
    // = 4 and b = 6, so the result is 0x00060004. An empty range leaves a = 1 and b = 0.
    uint32_t a = 1, b = 0;
    size_t i = 0;
    while (i < bytes.size()) {
        const size_t end = std::min(bytes.size(), i + kRun);
        for (; i < end; ++i) {
            a += bytes[i];
            b += a;
        }
        a %= kMod;
        b %= kMod;
    }
    return (b << 16) | a;
}

}  // namespace zip
