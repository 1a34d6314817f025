#pragma once
// CRC-32 (the one of zip and zlib) and Adler-32 (zlib's stream trailer and our
// private 0xdada extra field) over a byte range.
//
// Range rules shared by both: a start beyond the data is lowered to the end
// (an empty range); len 0 means "up to the end"; a len reaching past the end
// is cut at the end.
#include <cstddef>
#include <cstdint>
#include <span>

namespace zip {

class ChecksumUtil {
public:
    // An empty range gives 0.
    static uint32_t CRC32(std::span<const uint8_t> data, size_t start = 0, size_t len = 0);
    // An empty range gives 1.
    static uint32_t Adler32(std::span<const uint8_t> data, size_t start = 0, size_t len = 0);

private:
    static std::span<const uint8_t> range(std::span<const uint8_t> data, size_t start, size_t len);
};

}  // namespace zip
