#include "zip/ChecksumUtil.h"

#include <algorithm>
#include <array>

namespace zip {

namespace {

// The 256-entry table of the reflected polynomial 0xEDB88320, built once on
// first use (a function-local static: its initialisation is thread-safe and
// it is only read afterwards).
const std::array<uint32_t, 256>& crcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
            t[n] = c;
        }
        return t;
    }();
    return table;
}

}  // namespace

std::span<const uint8_t> ChecksumUtil::range(std::span<const uint8_t> data, size_t start, size_t len) {
    if (start > data.size()) start = data.size();
    const size_t left = data.size() - start;
    if (len == 0 || len > left) len = left;
    return data.subspan(start, len);
}

uint32_t ChecksumUtil::CRC32(std::span<const uint8_t> data, size_t start, size_t len) {
    const auto bytes = range(data, start, len);
    if (bytes.empty()) return 0;
    const auto& table = crcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t ChecksumUtil::Adler32(std::span<const uint8_t> data, size_t start, size_t len) {
    const auto bytes = range(data, start, len);
    constexpr uint32_t kMod = 65521;
    // 5552 is the longest run for which the sums cannot overflow 32 bits
    // before the modulo has to be taken.
    constexpr size_t kRun = 5552;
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
