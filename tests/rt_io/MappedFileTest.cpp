// Files read by mapping them: the bytes are the file's, and a file cut short
// while mapped reads as zeros past its new end and is told as damaged,
// rather than ending the process with a bus error.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "rt/files/AtomicFile.h"
#include "rt/files/ByteBlock.h"
#include "rt/files/FileMapping.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/files/LibraryFormat.h"
#include "support/TempDir.h"

namespace {

constexpr size_t kPage = 4096;

std::vector<uint8_t> noise(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(gen());
    return v;
}

// A picture that does not compress: its bytes span many pages of the file.
std::vector<uint8_t> noisyPng(uint32_t side, unsigned seed) {
    rt::ArgbImage px = rt::image::solid(side, side, 0);
    std::mt19937 gen(seed);
    for (auto& p : px.pixels) p = 0xFF000000u | (gen() & 0xFFFFFF);
    return rt::image::encodePng(px);
}

void cutShort(const std::string& path, size_t size) { ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0); }

}  // namespace

TEST(MappedFile, ReadsTheFilesBytesAndKeepsThemWhenTheFileIsReplaced) {
    marbek::testing::TempDir tmp;
    const std::vector<uint8_t> bytes = noise(5 * kPage + 123, 1);
    const std::string path = tmp.write("f.bin", bytes);
    auto block = rt::ByteBlock::ofFile(path);
    EXPECT_TRUE(block->mapped());
    EXPECT_EQ(block->path(), path);
    EXPECT_EQ(std::vector<uint8_t>(block->begin(), block->end()), bytes);
    // A save replaces a file by renaming a new one over it: the mapping keeps the old file whole.
    rt::replaceFileAtomically(path, noise(100, 2));
    EXPECT_EQ(std::vector<uint8_t>(block->begin(), block->end()), bytes);
    EXPECT_TRUE(block->intact());

    // An empty file has nothing to map, a missing one says why.
    EXPECT_TRUE(rt::ByteBlock::ofFile(tmp.write("empty", std::vector<uint8_t>{}))->empty());
    EXPECT_THROW(rt::ByteBlock::ofFile(tmp / "missing"), std::exception);
}

TEST(MappedFile, AFileCutShortWhileMappedReadsZerosPastItsEndAndIsNoLongerIntact) {
    marbek::testing::TempDir tmp;
    const std::vector<uint8_t> bytes = noise(8 * kPage, 3);
    const std::string path = tmp.write("f.bin", bytes);
    auto block = rt::ByteBlock::ofFile(path);
    ASSERT_TRUE(block->mapped());
    const size_t live = rt::FileMapping::live();
    EXPECT_TRUE(block->intact());
    cutShort(path, 2 * kPage);
    EXPECT_FALSE(block->intact());
    // Before the cut the bytes are the file's; past it (a bus error without
    // the guard) zeros, on every page to the end.
    EXPECT_TRUE(std::equal(block->begin(), block->begin() + 2 * kPage, bytes.begin()));
    EXPECT_EQ(block->data()[5 * kPage + 7], 0);
    EXPECT_TRUE(std::all_of(block->begin() + 2 * kPage, block->end(), [](uint8_t b) { return b == 0; }));
    EXPECT_NE(block->cutShortText().find(path), std::string::npos);
    // Another block of the same file, mapped after the cut, is whole again.
    auto again = rt::ByteBlock::ofFile(path);
    EXPECT_EQ(again->size(), 2 * kPage);
    EXPECT_TRUE(again->intact());
    block.reset();
    again.reset();
    EXPECT_EQ(rt::FileMapping::live(), live - 1);
}

TEST(MappedFile, ABusErrorOutsideAnyMappingStillEndsTheProcess) {
    marbek::testing::TempDir tmp;
    const std::string path = tmp.write("f.bin", noise(4 * kPage, 4));
    auto guarded = rt::ByteBlock::ofFile(path);  // the guard is in place
    ASSERT_TRUE(guarded->mapped());
    const std::string other = tmp.write("g.bin", noise(4 * kPage, 5));
    EXPECT_DEATH(
        {
            const int fd = ::open(other.c_str(), O_RDONLY);
            auto* p = static_cast<volatile const uint8_t*>(::mmap(nullptr, 4 * kPage, PROT_READ, MAP_SHARED, fd, 0));
            if (::truncate(other.c_str(), 0) != 0) std::abort();
            (void)p[3 * kPage];
            std::fprintf(stderr, "survived\n");
            std::exit(0);
        },
        "");
}

TEST(MappedFile, ALibraryCutShortBeforeItsCatalogueIsReadIsRefusedWithItsPath) {
    marbek::testing::TempDir tmp;
    rt::lib::Library lib;
    lib.addBitmap("Big", noisyPng(160, 6));
    const std::string path = tmp / "art.lib";
    rt::lib::writeFile(lib, path, rt::lib::Body::Stored);
    auto file = rt::ByteBlock::ofFile(path);
    ASSERT_GT(file->size(), 8 * kPage);
    cutShort(path, kPage);
    try {
        rt::lib::read(file);
        FAIL() << "a cut-short library was read";
    } catch (const rt::lib::LibraryFormatError& e) {
        EXPECT_NE(std::string(e.what()).find(path + " was cut short"), std::string::npos) << e.what();
    }
}
