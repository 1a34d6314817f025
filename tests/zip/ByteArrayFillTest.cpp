// A ByteArray grows without zeroing what a write is about to fill. Every path
// that grows one is run over memory that was just handed back full of a
// marker: the bytes past the old end that no write covers must read as zeros,
// the rest must be the data written, and no marker byte may show through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ZipBytes.h"
#include "rt/files/ByteArray.h"
#include "rt/files/ByteBuffer.h"
#include "rt/files/File.h"
#include "rt/files/FileStream.h"
#include "support/TempDir.h"
#include "zip/ZipArchive.h"

namespace {

using marbek::testing::Bytes;
using marbek::testing::bytesOf;

constexpr uint8_t kMarker = 0xA5;

// Small blocks of every size the cases ask for, filled with the marker and
// freed: the allocator hands them out again first, so a byte left unset shows
// the marker instead of a lucky zero of fresh memory.
void dirtyFreedBlocks() {
    for (size_t size = 8; size <= 1024; size += 8) {
        for (int i = 0; i < 4; ++i) {
            const rt::ByteBuffer scribble(size, kMarker);
            (void)scribble;
        }
    }
}

Bytes zeros(size_t n) { return Bytes(n, 0); }
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// Bytes no zeroed buffer passes for.
Bytes pattern(size_t n) {
    Bytes out(n);
    for (size_t i = 0; i < n; ++i) out[i] = uint8_t(1 + i * 7 % 251);
    return out;
}

TEST(ByteArrayFill, GrowingLeavesZerosInGapsAndTheDataElsewhere) {
    marbek::testing::TempDir dir;
    const std::string file = dir.write("stream.bin", std::string("file bytes"));
    const Bytes plain = pattern(700);
    // The content of the one entry of an archive holding `plain`, stored
    // (method 0) or deflated (method 8).
    auto entryContent = [&plain](int method) {
        auto z = zip::ZipArchive::make();
        z->loadBytes(rt::ByteArray::make(marbek::testing::archive({{.name = "e.bin", .data = plain, .method = method}})));
        return z->getFileAt(0)->content();
    };

    const struct {
        const char* what;
        std::function<rt::ByteArrayPtr()> grow;  // runs after the memory was dirtied
        Bytes want;
    } cases[] = {
        {"length set larger",
         [] {
             auto b = rt::ByteArray::make(bytesOf("abc"));
             b->setLength(300);
             return b;
         },
         cat({bytesOf("abc"), zeros(297)})},
        {"a write at a position past the end",
         [] {
             auto b = rt::ByteArray::make(bytesOf("abc"));
             b->setPosition(200);
             b->writeUnsignedInt(0x01020304u);
             return b;
         },
         cat({bytesOf("abc"), zeros(197), {1, 2, 3, 4}})},
        {"a byte set by index past the end",
         [] {
             auto b = rt::ByteArray::make(bytesOf("abc"));
             b->setAt(250, 9);
             return b;
         },
         cat({bytesOf("abc"), zeros(247), {9}})},
        {"readBytes into an offset past the end",
         [] {
             auto src = rt::ByteArray::make(bytesOf("xyz"));
             auto dest = rt::ByteArray::make(bytesOf("ab"));
             src->readBytes(*dest, 180, 3);
             return dest;
         },
         cat({bytesOf("ab"), zeros(178), bytesOf("xyz")})},
        {"readBytes of an array into itself past its end",
         [] {
             auto b = rt::ByteArray::make(bytesOf("hello"));
             b->readBytes(*b, 150, 5);
             return b;
         },
         cat({bytesOf("hello"), zeros(145), bytesOf("hello")})},
        {"a file stream read into an offset past the end",
         [&file] {
             rt::FileStream stream;
             stream.open(rt::File(file), rt::FileMode::READ);
             auto dest = rt::ByteArray::make();
             stream.readBytes(*dest, 120);
             stream.close();
             return dest;
         },
         cat({zeros(120), bytesOf("file bytes")})},
        {"uncompress",
         [&plain] {
             auto b = rt::ByteArray::make(std::span<const uint8_t>(plain));
             b->compress();
             b->uncompress();
             return b;
         },
         plain},
        {"a deflated zip entry", [&] { return entryContent(8); }, plain},
        {"a stored zip entry", [&] { return entryContent(0); }, plain},
    };
    for (const auto& c : cases) {
        for (int round = 0; round < 3; ++round) {
            dirtyFreedBlocks();
            const rt::ByteArrayPtr grown = c.grow();
            ASSERT_TRUE(grown) << c.what;
            const Bytes got(grown->bytes().begin(), grown->bytes().end());
            EXPECT_EQ(std::count(got.begin(), got.end(), kMarker), std::count(c.want.begin(), c.want.end(), kMarker))
                << c.what;
            EXPECT_EQ(got, c.want) << c.what;
        }
    }
}

}  // namespace
