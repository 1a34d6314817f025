#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

#include "zip/ChecksumUtil.h"
#include "zip/ZipBytes.h"

using zip::ChecksumUtil;
using marbek::testing::Bytes;
using marbek::testing::bytesOf;

TEST(ChecksumUtil, KnownValues) {
    struct Case {
        const char* text;
        uint32_t crc;
        uint32_t adler;
    };
    const Case cases[] = {
        {"123456789", 0xCBF43926u, 0x091E01DEu},
        {"Wikipedia", 0xADAAC02Eu, 0x11E60398u},
        {"a", 0xE8B7BE43u, 0x00620062u},
    };
    for (const auto& c : cases) {
        const Bytes b = bytesOf(c.text);
        EXPECT_EQ(ChecksumUtil::CRC32(b), c.crc) << c.text;
        EXPECT_EQ(ChecksumUtil::Adler32(b), c.adler) << c.text;
    }
}

TEST(ChecksumUtil, RangesFollowTheStartAndLengthRules) {
    const Bytes data = bytesOf("The quick brown fox jumps over the lazy dog");
    const size_t n = data.size();
    struct Case {
        size_t start, len;
        size_t wantFrom, wantTo;  // the bytes the checksum must cover
    };
    const Case cases[] = {
        {0, 0, 0, n},          // len 0: to the end
        {4, 5, 4, 9},          // a middle range
        {10, 0, 10, n},        // from a start to the end
        {40, 100, 40, n},      // a length past the end is cut
        {n, 0, n, n},          // start at the end: empty
        {n + 7, 3, n, n},      // start beyond the data: empty
    };
    for (const auto& c : cases) {
        const Bytes part(data.begin() + c.wantFrom, data.begin() + c.wantTo);
        EXPECT_EQ(ChecksumUtil::CRC32(data, c.start, c.len), part.empty() ? 0u : crc32(0, part.data(), part.size()))
            << c.start << "+" << c.len;
        EXPECT_EQ(ChecksumUtil::Adler32(data, c.start, c.len), adler32(1, part.data(), part.size()))
            << c.start << "+" << c.len;
    }
    EXPECT_EQ(ChecksumUtil::CRC32(Bytes{}), 0u);
    EXPECT_EQ(ChecksumUtil::Adler32(Bytes{}), 1u);
}

TEST(ChecksumUtil, LongRandomDataMatchZlib) {
    // Long enough, and of bytes high enough, that Adler-32's sums must be
    // reduced many times along the way.
    std::mt19937 rng(7);
    Bytes data(300000);
    for (auto& b : data) b = static_cast<uint8_t>(rng() | 0x80);
    EXPECT_EQ(ChecksumUtil::CRC32(data), crc32(0, data.data(), data.size()));
    EXPECT_EQ(ChecksumUtil::Adler32(data), adler32(1, data.data(), data.size()));
    EXPECT_EQ(ChecksumUtil::Adler32(data, 12345, 99999), adler32(1, data.data() + 12345, 99999));
}
