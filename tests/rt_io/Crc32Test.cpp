/*
 * Checks the buffer CRC-32 routine three ways: against the standard check value, against zlib's
 * crc32 for many lengths and start offsets, and when fed in pieces, each call continuing from the
 * previous result.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

#include "rt/files/Crc32.h"

namespace {

// The length is cast to zlib's uInt, which is safe because the lengths used here are at most
// 70000.
uint32_t zlibCrc(uint32_t crc, const uint8_t* data, size_t size) {
    return static_cast<uint32_t>(crc32(crc, data, static_cast<uInt>(size)));
}

// The fixed seed makes every run hash the same bytes.
std::vector<uint8_t> randomBytes(size_t n) {
    std::mt19937 rng(11);
    std::vector<uint8_t> b(n);
    for (auto& c : b) c = static_cast<uint8_t>(rng());
    return b;
}

}  // namespace

TEST(Crc32, TheCheckValueAndNothingToAdd) {
    const char* check = "123456789";
    EXPECT_EQ(rt::crc32Update(0, reinterpret_cast<const uint8_t*>(check), std::strlen(check)), 0xCBF43926u);
    // Zero bytes leave the incoming value unchanged, even when the pointer is null.
    EXPECT_EQ(rt::crc32Update(0x12345678u, nullptr, 0), 0x12345678u);
}

TEST(Crc32, AgreesWithZlibAroundEveryFoldBoundaryAtAnyAlignment) {
    // Lengths on both sides of the 16-byte steps, the 64-byte minimum of the
    // folding and its 64-byte loop, at every offset within a 16-byte line.
    const auto data = randomBytes(70000);
    const size_t lengths[] = {1, 15, 16, 17, 63, 64, 65, 79, 80, 81, 127, 128, 129, 143, 191, 192, 1000, 4096, 65537};
    for (size_t offset = 0; offset < 16; ++offset)
        for (size_t length : lengths)
            EXPECT_EQ(rt::crc32Update(0, data.data() + offset, length), zlibCrc(0, data.data() + offset, length))
                << "length " << length << " at offset " << offset;
}

TEST(Crc32, ContinuesFromAPreviousValueWhateverThePieces) {
    const auto data = randomBytes(50000);
    const uint32_t whole = zlibCrc(0, data.data(), data.size());
    // The last piece is cut short by std::min: 50000 in pieces of 4099 leaves a final piece of
    // 812.
    for (size_t piece : {size_t(1), size_t(13), size_t(64), size_t(100), size_t(4099), size_t(50000)}) {
        uint32_t crc = 0;
        for (size_t at = 0; at < data.size(); at += piece)
            crc = rt::crc32Update(crc, data.data() + at, std::min(piece, data.size() - at));
        EXPECT_EQ(crc, whole) << "pieces of " << piece;
    }
}
