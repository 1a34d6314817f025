// Buffers filled whole without being zeroed first: a file read and an
// inflated stream, at sizes on both sides of the read's block and of the
// size from which buffers are mapped, come back byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "rt/core/Errors.h"
#include "rt/files/AtomicFile.h"
#include "rt/files/ByteBuffer.h"
#include "rt/files/Deflate.h"
#include "support/TempDir.h"

namespace bytebuffer_test {

constexpr size_t kMapped = rt::detail::kPopulatedBytes;

// Bytes no zeroed or shifted buffer passes for: every position differs from its neighbours.
std::vector<uint8_t> pattern(size_t n) {
    std::vector<uint8_t> out(n);
    uint32_t x = 0x9E3779B9u ^ static_cast<uint32_t>(n);
    for (auto& b : out) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(x >> 24);
    }
    return out;
}

const std::vector<size_t> kSizes = {0, 1, 16384, 16385, kMapped - 1, kMapped, 3 * kMapped + 7};

TEST(ByteBuffer, AFileReadWholeComesBackByteForByte) {
    marbek::testing::TempDir dir("marbek-bytebuffer");
    for (size_t n : kSizes) {
        SCOPED_TRACE(n);
        const std::vector<uint8_t> want = pattern(n);
        const std::string path = dir.path() + "/f" + std::to_string(n);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(want.data()), std::streamsize(n));
        const rt::ByteBuffer got = rt::readWholeFile(path);
        ASSERT_EQ(got.size(), n);
        EXPECT_TRUE(std::equal(got.begin(), got.end(), want.begin()));
    }
    EXPECT_THROW(rt::readWholeFile(dir.path() + "/missing"), rt::IOError);
    EXPECT_THROW(rt::readWholeFile(dir.path()), rt::IOError);
}

TEST(ByteBuffer, AnInflatedStreamComesBackByteForByte) {
    for (auto format : {rt::deflate::Format::Zlib, rt::deflate::Format::Raw})
        for (size_t n : kSizes) {
            SCOPED_TRACE(std::to_string(n) + (format == rt::deflate::Format::Raw ? " raw" : " zlib"));
            // Half pattern, half runs: the stream inflates well beyond its own size.
            std::vector<uint8_t> want = pattern(n);
            for (size_t i = 0; i < n / 2; ++i) want[i] = static_cast<uint8_t>(i / 4096);
            const std::vector<uint8_t> packed = rt::deflate::compress(want.data(), want.size(), format);
            const rt::ByteBuffer got = rt::deflate::inflate(packed.data(), packed.size(), format, n);
            ASSERT_EQ(got.size(), n);
            EXPECT_TRUE(std::equal(got.begin(), got.end(), want.begin()));
            if (n > 0) EXPECT_THROW(rt::deflate::inflate(packed.data(), packed.size(), format, n - 1), rt::IOError);
        }
}

// A buffer that grows past the mapped size and shrinks again keeps what was
// written: the elements move from the heap to a mapping and back intact.
TEST(ByteBuffer, GrowingAndShrinkingKeepsWhatWasWritten) {
    rt::ByteBuffer b;
    const std::vector<uint8_t> want = pattern(2 * kMapped + 3);
    for (size_t at = 0; at < want.size(); at += 100000) {
        const size_t n = std::min<size_t>(100000, want.size() - at);
        b.insert(b.end(), want.begin() + std::ptrdiff_t(at), want.begin() + std::ptrdiff_t(at + n));
    }
    ASSERT_EQ(b.size(), want.size());
    EXPECT_TRUE(std::equal(b.begin(), b.end(), want.begin()));
    b.resize(10);
    b.shrink_to_fit();
    ASSERT_EQ(b.size(), 10u);
    EXPECT_TRUE(std::equal(b.begin(), b.end(), want.begin()));
}

}  // namespace bytebuffer_test
