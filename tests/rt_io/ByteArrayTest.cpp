/*
 * Exercises a byte buffer that holds a read/write position, a byte order, text codecs and zlib or
 * raw deflate compression. Each test writes through one set of methods and reads back through
 * another, or compares against fixed bytes. Failed reads must throw and leave the position and
 * bytes as they were. Compression, when it fails, must leave the stored bytes untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "rt/files/ByteArray.h"

using rt::ByteArray;

namespace {
// Copies the stored bytes into a vector so that EXPECT_EQ can compare them with the expected
// tables and print both on a mismatch.
std::vector<uint8_t> bytesOf(const ByteArray& b) { return {b.bytes().begin(), b.bytes().end()}; }
}  // namespace

TEST(ByteArray, ScalarsInBothByteOrders) {
    struct Case { const char* endian; std::vector<uint8_t> expected; };
    // Each row holds the 24 bytes the seven writes produce (1+1+2+4+4+4+8) in one byte order, so
    // the orders differ only by reversing each scalar: 0x1234 becomes 12 34 or 34 12, and
    // 0x80000001 becomes 80 00 00 01 or 01 00 00 80.
    const Case cases[] = {
        {rt::Endian::BIG, {0x01, 0xFF, 0x12, 0x34, 0x80, 0x00, 0x00, 0x01, 0xDE, 0xAD, 0xBE, 0xEF,
                                  0x3F, 0xC0, 0x00, 0x00, 0x40, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18}},
        {rt::Endian::LITTLE, {0x01, 0xFF, 0x34, 0x12, 0x01, 0x00, 0x00, 0x80, 0xEF, 0xBE, 0xAD, 0xDE,
                                     0x00, 0x00, 0xC0, 0x3F, 0x18, 0x2D, 0x44, 0x54, 0xFB, 0x21, 0x09, 0x40}},
    };
    for (const auto& c : cases) {
        ByteArray b;
        b.setEndian(c.endian);
        b.writeBoolean(true);
        // -1 is stored as 0xFF, which reads back as -1 signed and as 0xFF unsigned further down.
        b.writeByte(-1);
        b.writeShort(0x1234);
        b.writeInt(static_cast<int32_t>(0x80000001u));
        b.writeUnsignedInt(0xDEADBEEF);
        b.writeFloat(1.5);
        b.writeDouble(M_PI);
        EXPECT_EQ(bytesOf(b), c.expected) << c.endian;
        b.setPosition(0);
        EXPECT_TRUE(b.readBoolean());
        EXPECT_EQ(b.readByte(), -1);
        EXPECT_EQ(b.readShort(), 0x1234);
        EXPECT_EQ(b.readInt(), static_cast<int32_t>(0x80000001u));
        EXPECT_EQ(b.readUnsignedInt(), 0xDEADBEEFu);
        EXPECT_EQ(b.readFloat(), 1.5);
        EXPECT_EQ(b.readDouble(), M_PI);
        EXPECT_EQ(b.bytesAvailable(), 0u);
        b.setPosition(1);
        EXPECT_EQ(b.readUnsignedByte(), 0xFFu);
        b.setPosition(1);
        // The two bytes at index 1 are 0xFF and then the short's first byte, 0x12 in big order and
        // 0x34 in little order, which gives 0xFF12 or 0x34FF.
        EXPECT_EQ(b.readUnsignedShort(), c.endian == std::string("bigEndian") ? 0xFF12u : 0x34FFu);
    }
}

TEST(ByteArray, ReadPastEndThrowsEofAndKeepsPosition) {
    ByteArray b;
    b.writeShort(7);
    b.writeByte(1);
    b.setPosition(1);
    // Three bytes are stored and the position is 1, so a four-byte read fails before consuming
    // anything and the position stays 1.
    EXPECT_THROW(b.readInt(), rt::EOFError);
    EXPECT_EQ(b.position(), 1u);
    EXPECT_THROW(b.readUTFBytes(3), rt::EOFError);
    b.setPosition(10);  // past the end: reads fail, a write zero-fills the gap
    EXPECT_EQ(b.bytesAvailable(), 0u);
    EXPECT_THROW(b.readBoolean(), rt::EOFError);
    b.writeByte(9);
    // Writing at position 10 of a three-byte buffer zero-fills indices 3 to 9, so the length
    // becomes 11.
    EXPECT_EQ(b.length(), 11u);
    EXPECT_EQ(b.at(5), 0);
    EXPECT_EQ(b.at(10), 9);
    // A UTF length prefix larger than what follows: nothing is consumed.
    ByteArray u;
    u.writeShort(5);
    u.writeUTFBytes("abc");
    u.setPosition(0);
    EXPECT_THROW(u.readUTF(), rt::EOFError);
    EXPECT_EQ(u.position(), 0u);
}

TEST(ByteArray, LengthPositionAndClear) {
    ByteArray b;
    b.writeUTFBytes("hello");
    EXPECT_EQ(b.position(), 5u);
    // Shrinking below the position pulls the position back to the new length, from 5 to 2.
    b.setLength(2);
    EXPECT_EQ(b.position(), 2u);
    EXPECT_EQ(b.toString(), "he");
    b.setLength(4);
    EXPECT_EQ(b.at(3), 0);
    b.clear();
    EXPECT_EQ(b.length(), 0u);
    EXPECT_EQ(b.position(), 0u);
    EXPECT_THROW(b.setEndian("middle"), rt::ArgumentError);
    // Byte access by index name, as game code does it.
    b.set("3", rt::Value(300));
    EXPECT_EQ(b.length(), 4u);
    EXPECT_EQ(b.get("3").toInt32(), 300 & 0xFF);
    EXPECT_TRUE(b.get("9").isUndefined());
}

TEST(ByteArray, Texts) {
    ByteArray b;
    b.writeUTF("héllo");
    // The é takes two UTF-8 bytes, so "héllo" is 6 bytes behind the 2-byte length prefix.
    EXPECT_EQ(b.length(), 2u + 6u);
    b.writeUTFBytes("\xEF\xBB\xBFok\0tail");  // literal stops at the embedded NUL
    b.writeMultiByte("中文", "gb2312");
    b.writeMultiByte("x", "utf-8");
    b.setPosition(0);
    EXPECT_EQ(b.readUTF(), "héllo");
    EXPECT_EQ(b.readUTFBytes(5), "ok");  // BOM skipped
    EXPECT_EQ(b.readMultiByte(4, "gb2312"), "中文");
    EXPECT_EQ(b.readMultiByte(1, "utf-8"), "x");
    std::string big(70000, 'a');
    // 70000 bytes cannot fit the 2-byte length prefix, whose largest value is 65535.
    EXPECT_THROW(b.writeUTF(big), rt::RangeError);
    ByteArray nul;
    nul.writeUTFBytes(std::string("ab\0cd", 5));
    nul.setPosition(0);
    // The text stops at the embedded NUL, yet the read consumes all five requested bytes.
    EXPECT_EQ(nul.readUTFBytes(5), "ab");
    EXPECT_EQ(nul.position(), 5u);
    // A buffer that never held a byte has no storage: its texts are empty
    // (the sanitizer build checks that no null pointer is scanned).
    ByteArray empty;
    EXPECT_EQ(empty.toString(), "");
    EXPECT_EQ(empty.readUTFBytes(0), "");
    EXPECT_EQ(empty.readMultiByte(0, "utf-8"), "");
}

TEST(ByteArray, ReadAndWriteBytesWithOffsets) {
    auto src = ByteArray::fromString("0123456789");
    ByteArray dst;
    dst.writeUTFBytes("ab");
    src->setPosition(4);
    // Reads src[4..6], "456", into dst starting at index 1, which overwrites "b" and grows dst
    // from 2 to 4 bytes. The source position moves from 4 to 7.
    src->readBytes(dst, 1, 3);  // overwrite from index 1, growing
    EXPECT_EQ(dst.toString(), "a456");
    EXPECT_EQ(src->position(), 7u);
    // Length 0 takes everything from position 7 to the end, "789", and places it at index 4.
    src->readBytes(dst, 4);  // length 0: everything left
    EXPECT_EQ(dst.toString(), "a456789");
    // The source position is now at the end (10), so even one byte is past the end.
    EXPECT_THROW(src->readBytes(dst, 0, 1), rt::EOFError);
    ByteArray w;
    // writeBytes copies from the given offset regardless of the source's position: offset 2,
    // length 3 gives "234", and offset 8 with length 0 runs to the end and gives "89".
    w.writeBytes(*src, 2, 3);
    w.writeBytes(*src, 8);
    EXPECT_EQ(w.toString(), "23489");
    // Offset 11 starts past the 10-byte source, and offset 5 plus length 6 ends past it. Both are
    // range errors, not EOF.
    EXPECT_THROW(w.writeBytes(*src, 11), rt::RangeError);
    EXPECT_THROW(w.writeBytes(*src, 5, 6), rt::RangeError);
}

TEST(ByteArray, CompressionRoundTripsAndKnownFraming) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "dress-up " + std::to_string(i) + "; ";
    struct Case { const char* algorithm; bool zlibHeader; };
    const Case cases[] = {{rt::CompressionAlgorithm::ZLIB, true}, {rt::CompressionAlgorithm::DEFLATE, false}};
    for (const auto& c : cases) {
        auto b = ByteArray::fromString(text);
        b->compress(c.algorithm);
        EXPECT_LT(b->length(), text.size());
        EXPECT_EQ(b->position(), b->length());
        // Only the zlib framing is expected to begin with the 0x78 header byte. For this input the
        // raw deflate output must not begin with it.
        EXPECT_EQ(b->at(0) == 0x78, c.zlibHeader) << c.algorithm;
        b->uncompress(c.algorithm);
        EXPECT_EQ(b->position(), 0u);
        EXPECT_EQ(b->toString(), text) << c.algorithm;
    }
    auto raw = ByteArray::fromString(text);
    raw->deflate();
    raw->inflate();
    EXPECT_EQ(raw->toString(), text);
    EXPECT_THROW(raw->compress("lzma"), rt::ArgumentError);
}

TEST(ByteArray, DamagedOrOversizedCompressedDataIsAClearErrorAndLosesNothing) {
    auto make = [] {
        auto b = ByteArray::fromString(std::string(100000, 'z'));
        b->compress();
        return b;
    };
    // Past the caller's bound.
    auto big = make();
    const auto before = big->bytes();
    try {
        // The 100000 bytes inflate well past the 1000-byte bound. The error must name the bound,
        // and the compressed bytes must stay as they were.
        big->uncompress("zlib", 1000);
        FAIL() << "no error past the bound";
    } catch (const rt::IOError& e) {
        EXPECT_NE(std::string(e.what()).find("more than 1000 bytes"), std::string::npos) << e.what();
    }
    EXPECT_EQ(big->bytes(), before);
    // Exactly at the bound is fine.
    auto exact = make();
    // A bound equal to the inflated size succeeds, so the bound is inclusive.
    exact->uncompress("zlib", 100000);
    EXPECT_EQ(exact->length(), 100000u);
    // Cut short, corrupted, or not compressed at all.
    auto cut = make();
    cut->setLength(cut->length() / 2);
    auto bad = make();
    // Flipping bits in two early bytes corrupts the stream, just as halving the length truncates
    // it.
    bad->setAt(5, bad->at(5) ^ 0x55);
    bad->setAt(6, bad->at(6) ^ 0xAA);
    auto plain = ByteArray::fromString("not compressed");
    for (auto* b : {cut.get(), bad.get(), plain.get()}) {
        const auto keep = b->bytes();
        EXPECT_THROW(b->uncompress(), rt::IOError);
        EXPECT_EQ(b->bytes(), keep);
    }
}

TEST(ByteArray, MultiByteCharacterSets) {
    struct Case { const char* charSet; std::vector<uint8_t> bytes; const char* text; };
    // Each row's bytes must decode to its text and encode back to the same bytes. The "unicode"
    // and "unicodeFFFE" rows hold the same 16-bit units in opposite byte order.
    const Case cases[] = {
        {"iso-8859-1", {0x63, 0x61, 0x66, 0xE9}, "café"},
        {"us-ascii", {0x6F, 0x6B}, "ok"},
        {"gb2312", {0xD6, 0xD0, 0xCE, 0xC4}, "中文"},
        {"big5", {0xA4, 0xA4, 0xA4, 0xE5}, "中文"},
        {"shift_jis", {0x93, 0xFA, 0x96, 0x7B}, "日本"},
        {"unicode", {0x2D, 0x4E, 0x41, 0x00}, "中A"},
        {"unicodeFFFE", {0x4E, 0x2D, 0x00, 0x41}, "中A"},
        {"UTF-8", {0xE4, 0xB8, 0xAD, 0x00, 0x41}, "中"},  // cut at NUL
    };
    for (const auto& c : cases) {
        auto b = ByteArray::make(c.bytes);
        EXPECT_EQ(b->readMultiByte(static_cast<uint32_t>(c.bytes.size()), c.charSet), c.text) << c.charSet;
        EXPECT_EQ(b->position(), c.bytes.size()) << c.charSet;
        // UTF-8 decoding stops at the NUL, so "中" would not encode back to all five bytes. That
        // row checks only reading and the position.
        if (std::string(c.charSet) == "UTF-8") continue;
        ByteArray w;
        w.writeMultiByte(c.text, c.charSet);
        EXPECT_EQ(w.bytes(), c.bytes) << c.charSet;
    }
    auto cut = ByteArray::make({0x41, 0x42});
    // Three bytes are asked for and two are stored, so the read throws and the position stays 0.
    EXPECT_THROW(cut->readMultiByte(3, "iso-8859-1"), rt::EOFError);
    EXPECT_EQ(cut->position(), 0u);
}

TEST(ByteArray, SignedShortsAndFloatsInBothOrders) {
    struct Case { const char* endian; std::vector<uint8_t> bytes; int32_t s; uint32_t us; double f; };
    const Case cases[] = {
        {rt::Endian::BIG, {0xFF, 0xFE, 0xC0, 0x20, 0x00, 0x00}, -2, 0xFFFEu, -2.5},
        {rt::Endian::LITTLE, {0xFE, 0xFF, 0x00, 0x00, 0x20, 0xC0}, -2, 0xFFFEu, -2.5},
    };
    for (const auto& c : cases) {
        auto b = ByteArray::make(c.bytes);
        b->setEndian(c.endian);
        EXPECT_EQ(b->readShort(), c.s) << c.endian;
        b->setPosition(0);
        EXPECT_EQ(b->readUnsignedShort(), c.us) << c.endian;
        EXPECT_EQ(b->readFloat(), c.f) << c.endian;
        EXPECT_THROW(b->readByte(), rt::EOFError);
    }
}

TEST(ByteArray, UtfLengthPrefixLimitAndByteOrder) {
    struct Case { size_t size; bool fits; };
    // 65535 is the largest length the 2-byte prefix holds, written as FF FF after the leading byte
    // 7, and 65536 is one past it.
    for (const Case c : {Case{65535, true}, Case{65536, false}}) {
        ByteArray b;
        b.writeByte(7);
        if (c.fits) {
            b.writeUTF(std::string(c.size, 'x'));
            EXPECT_EQ(b.length(), 1 + 2 + c.size);
            EXPECT_EQ(b.at(1), 0xFF);
            EXPECT_EQ(b.at(2), 0xFF);
            b.setPosition(1);
            EXPECT_EQ(b.readUTF().size(), c.size);
        } else {
            EXPECT_THROW(b.writeUTF(std::string(c.size, 'x')), rt::RangeError);
            EXPECT_EQ(b.length(), 1u);  // nothing half-written
        }
    }
    // The prefix follows the byte order.
    ByteArray le;
    le.setEndian(rt::Endian::LITTLE);
    le.writeUTF("abc");
    // In little order the length 3 is written as 03 00 before the text.
    EXPECT_EQ(bytesOf(le), (std::vector<uint8_t>{0x03, 0x00, 'a', 'b', 'c'}));
}

TEST(ByteArray, UncompressesStandardStreamsAndKeepsTheFormatsApart) {
    // "abc" as any zlib writes it: a zlib header and Adler-32 trailer around
    // the raw deflate block.
    const std::vector<uint8_t> zlib = {0x78, 0x9C, 0x4B, 0x4C, 0x4A, 0x06, 0x00, 0x02, 0x4D, 0x01, 0x27};
    const std::vector<uint8_t> raw = {0x4B, 0x4C, 0x4A, 0x06, 0x00};
    struct Case { const char* algorithm; std::vector<uint8_t> bytes; bool ok; };
    const Case cases[] = {
        {rt::CompressionAlgorithm::ZLIB, zlib, true},
        {rt::CompressionAlgorithm::DEFLATE, raw, true},
        {rt::CompressionAlgorithm::ZLIB, raw, false},
        {rt::CompressionAlgorithm::DEFLATE, zlib, false},
    };
    for (const auto& c : cases) {
        auto b = ByteArray::make(c.bytes);
        if (c.ok) {
            b->uncompress(c.algorithm);
            EXPECT_EQ(b->toString(), "abc") << c.algorithm;
            // Recompressing with the same algorithm and inflating again shows that the buffer's
            // own output is readable, not only the standard stream.
            b->compress(c.algorithm);
            b->uncompress(c.algorithm);
            EXPECT_EQ(b->toString(), "abc") << c.algorithm;
        } else {
            EXPECT_THROW(b->uncompress(c.algorithm), rt::IOError) << c.algorithm;
        }
    }
    // The zlib trailer is the Adler-32 of the data.
    auto ours = ByteArray::fromString("abc");
    ours->compress();
    const auto& out = ours->bytes();
    ASSERT_GE(out.size(), 6u);
    // The last four bytes of the buffer's own stream must equal the trailer of the standard stream
    // above for the same "abc".
    EXPECT_EQ(std::vector<uint8_t>(out.end() - 4, out.end()), (std::vector<uint8_t>{0x02, 0x4D, 0x01, 0x27}));
    // An empty buffer compresses to a valid stream and back to nothing.
    ByteArray empty;
    // Compressing zero bytes still emits header and trailer bytes, so the length becomes greater
    // than zero.
    empty.compress();
    EXPECT_GT(empty.length(), 0u);
    empty.uncompress();
    EXPECT_EQ(empty.length(), 0u);
}
