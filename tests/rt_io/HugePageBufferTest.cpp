// Buffers taken in large pages: every byte of the asked size is there to
// write and read back, the mapping holds no more than the size (its spare
// head and tail given back), and a library read from one is the library.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "rt/files/ByteBlock.h"
#include "rt/files/HugePageBuffer.h"
#include "rt/files/LibraryFormat.h"
#include "LibraryFixture.h"

namespace {

constexpr size_t kLarge = rt::HugePageBuffer::kLargePage;
constexpr size_t kPage = 4096;

// The bytes of the process's anonymous mappings (no file, not the heap or a
// stack): a buffer's own mapping changes this by exactly its length.
uintptr_t anonymousBytes() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    uintptr_t total = 0;
    while (std::getline(maps, line)) {
        unsigned long long from = 0, to = 0, inode = 0;
        int nameAt = 0;
        if (std::sscanf(line.c_str(), "%llx-%llx %*s %*s %*s %llu %n", &from, &to, &inode, &nameAt) < 3) continue;
        if (inode == 0 && (nameAt == 0 || line.size() <= size_t(nameAt))) total += to - from;
    }
    return total;
}

// Whether every page of [p, p + n) lies in some mapping.
bool mapped(const uint8_t* p, size_t n) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    auto at = reinterpret_cast<uintptr_t>(p);
    const uintptr_t end = at + n;
    std::vector<std::pair<uintptr_t, uintptr_t>> all;
    while (std::getline(maps, line)) {
        unsigned long long from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%llx-%llx", &from, &to) == 2) all.emplace_back(from, to);
    }
    for (const auto& [from, to] : all)  // listed in address order
        if (from <= at && at < to) at = to;
    return at >= end;
}

void fill(uint8_t* p, size_t n, uint32_t seed) {
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        p[i] = static_cast<uint8_t>(seed >> 24);
    }
}

bool holds(const uint8_t* p, size_t n, uint32_t seed) {
    std::vector<uint8_t> want(n);
    fill(want.data(), n, seed);
    return n == 0 || std::memcmp(p, want.data(), n) == 0;
}

}  // namespace

TEST(HugePageBuffer, EveryByteIsWritableAndTheMappingIsNoLargerThanTheSize) {
    const size_t sizes[] = {1, kPage - 1, kPage + 1, kLarge - 1, kLarge, kLarge + 1, 2 * kLarge + 3 * kPage + 5};
    for (size_t n : sizes) {
        SCOPED_TRACE(n);
        const uintptr_t before = anonymousBytes();
        rt::HugePageBuffer b(n);
        // Its spare head and tail, mapped to find a 2 MiB boundary, went back.
        EXPECT_EQ(anonymousBytes() - before, (n + kPage - 1) / kPage * kPage);
        ASSERT_EQ(b.size(), n);
        ASSERT_NE(b.data(), nullptr);
        fill(b.data(), n, static_cast<uint32_t>(n));
        EXPECT_TRUE(holds(b.data(), n, static_cast<uint32_t>(n)));
        EXPECT_TRUE(mapped(b.data(), n));
        if (n >= kLarge) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(b.data()) % kLarge, 0u) << "large pages need a 2 MiB boundary";
        }
    }
}

TEST(HugePageBuffer, MovesHandOverTheBytesAndFreeingGivesTheMemoryBack) {
    rt::HugePageBuffer a(kLarge + 17);
    ASSERT_EQ(a.size(), kLarge + 17);
    fill(a.data(), a.size(), 7);
    const uint8_t* bytes = a.data();
    rt::HugePageBuffer b(std::move(a));
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.data(), nullptr);
    EXPECT_EQ(b.data(), bytes);
    EXPECT_TRUE(holds(b.data(), b.size(), 7));

    rt::HugePageBuffer c(3);
    c = std::move(b);
    EXPECT_EQ(c.data(), bytes);
    EXPECT_TRUE(holds(c.data(), c.size(), 7));
    const uintptr_t held = anonymousBytes();
    c = rt::HugePageBuffer();
    EXPECT_TRUE(c.empty());
    EXPECT_EQ(held - anonymousBytes(), (kLarge + 17 + kPage - 1) / kPage * kPage) << "the mapping outlived its buffer";
}

TEST(HugePageBuffer, ALibraryReadFromOneIsTheLibraryReadFromItsFile) {
    // Stored, not deflated: the pictures are read where they lie.
    const std::vector<uint8_t> file = rt::lib::write(marbek::testing::sampleLibrary(), false);
    rt::HugePageBuffer copy(file.size());
    std::memcpy(copy.data(), file.data(), file.size());
    auto block = std::make_shared<const rt::ByteBlock>(std::move(copy));
    EXPECT_FALSE(block->holdsBuffer());
    const rt::lib::Library held = rt::lib::read(block);
    EXPECT_EQ(held, rt::lib::read(file.data(), file.size()));
    // The pictures are views of the block, not copies.
    for (const auto& img : held.images) EXPECT_EQ(img.bytes.buffer(), block);
}
