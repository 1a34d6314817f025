/*
 * Checks the zip entry reader and writer against local records built field by field in ZipBytes.h.
 * Each record has its 4-byte signature cut off before parse, as the archive reader does, and the
 * tests then read header fields, names, extra fields and content, including parses resumed after a
 * cut and methods that are refused. Deflated content is inflated only on content(), so several
 * tests check isCompressed before and after it, and inflate damage shows up there, while a stored
 * entry's CRC-32 mismatch already fails in parse. Writing goes the other way: entries are built
 * with setters, serialized, then checked byte by byte or parsed back.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "rt/core/Errors.h"
#include "rt/files/ByteArray.h"
#include "zip/ChecksumUtil.h"
#include "zip/ZipBytes.h"
#include "zip/ZipFile.h"

using namespace marbek::testing;
using zip::ZipFile;
using zip::ZipFilePtr;

namespace {

// Parses one local record the way the archive reader does: it has already
// consumed the signature.
ZipFilePtr parseEntry(const Entry& e, const std::string& encoding = "utf-8") {
    // Builds the record with its signature, then drops the signature through subspan(4), since
    // parse expects it already consumed.
    Bytes rec = localRecord(e);
    zip::InputBuffer in(std::span<const uint8_t>(rec).subspan(4));
    // The encoding is the character set for names whose flag bit 11 is clear.
    auto f = ZipFile::make(encoding);
    EXPECT_TRUE(f->parse(in));
    return f;
}

Bytes bytesOfBA(const rt::ByteArrayPtr& b) { return {b->bytes().begin(), b->bytes().end()}; }

// Milliseconds since the epoch for a wall-clock time in the local zone; tm_isdst = -1 lets mktime
// decide summer time, so the expectations follow the same local-time rule the DOS conversion is
// tested against.
double localMs(int y, int mo, int d, int h, int mi, int s) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    return double(std::mktime(&tm)) * 1000.0;
}

}  // namespace

TEST(ZipFile, StoredAndDeflatedEntriesGiveTheirData) {
    Entry stored{.name = "a.txt", .data = bytesOf("hello"), .method = 0};
    // Stored data are never compressed, so content() has nothing to inflate and the flag stays
    // false throughout.
    auto s = parseEntry(stored);
    EXPECT_FALSE(s->isCompressed());
    EXPECT_EQ(bytesOfBA(s->content()), bytesOf("hello"));
    EXPECT_FALSE(s->isCompressed());
    EXPECT_EQ(s->filename(), "a.txt");
    EXPECT_EQ(s->crc32(), crcOf(bytesOf("hello")));

    Bytes big;
    // A repeating 7-byte pattern deflates far below its 5000 bytes, which the size check relies
    // on.
    for (int i = 0; i < 5000; ++i) big.push_back(uint8_t('a' + i % 7));
    Entry deflated{.name = "b.bin", .data = big, .method = 8};
    auto d = parseEntry(deflated);
    EXPECT_TRUE(d->isCompressed());
    EXPECT_LT(d->sizeCompressed(), d->sizeUncompressed());
    // The first content() inflates and replaces the held bytes, so afterwards the entry reports
    // itself as not compressed.
    auto first = d->content();
    EXPECT_EQ(first->bytes(), big);
    EXPECT_FALSE(d->isCompressed());
    EXPECT_EQ(d->content(), first);  // the same buffer, not inflated twice
}

TEST(ZipFile, HeaderFieldsAndNameEncodings) {
    // "衣服.txt" in UTF-8 and in GBK.
    const std::string utf8Name = "\xE8\xA1\xA3\xE6\x9C\x8D.txt";
    const std::string gbkName = "\xD2\xC2\xB7\xFE.txt";

    // Flag bit 11 says UTF-8 whatever the reader was told.
    Entry flagged{.name = utf8Name, .data = bytesOf("x"), .method = 0, .flags = 0x0800};
    // Told "gbk", yet flag 0x0800 forces UTF-8, so the name comes back unchanged.
    auto a = parseEntry(flagged, "gbk");
    EXPECT_EQ(a->filename(), utf8Name);
    EXPECT_EQ(a->filenameEncoding(), "utf-8");

    // Without it, the reader's character set.
    Entry plain{.name = gbkName, .data = bytesOf("x"), .method = 0};
    auto b = parseEntry(plain, "gbk");
    // With no flag the GBK bytes are decoded from "gbk" and the name is given back as UTF-8.
    EXPECT_EQ(b->filename(), utf8Name);

    // Method 8 with speed bits 1 and 2 set; version 0x0314 is host 3, "2.0".
    Entry fast{.name = "f", .data = bytesOf("data data data"), .method = 8, .flags = 0x0006};
    Bytes rec = localRecord(fast);
    // Offsets 4 and 5 of the record, counted with its signature, hold the version-needed field:
    // low byte 20 reads as "2.0" and high byte 3 as the host.
    rec[4] = 20;
    rec[5] = 3;
    zip::InputBuffer in(std::span<const uint8_t>(rec).subspan(4));
    auto c = ZipFile::make();
    ASSERT_TRUE(c->parse(in));
    // Flags 0x0006 set bits 1 and 2, which together read as speed option 3.
    EXPECT_EQ(c->deflateSpeedOption(), 3);
    EXPECT_EQ(c->versionHost(), 3);
    EXPECT_EQ(c->versionNumber(), "2.0");
}

TEST(ZipFile, DosTimesReadAndWriteInLocalTime) {
    // 13:27, seconds field 29, on 15 July 2021.
    Entry e{.name = "t", .data = bytesOf("x"), .method = 0};
    auto f = parseEntry(e);
    ASSERT_TRUE(f->date());
    // DOS time keeps seconds halved, so the seconds field 29 reads back as 58.
    EXPECT_EQ(*f->date(), localMs(2021, 7, 15, 13, 27, 58));

    struct Case {
        double ms;
        uint16_t time, date;
    };
    const Case cases[] = {
        {localMs(2021, 7, 15, 13, 27, 59), (13 << 11) | (27 << 5) | 29, ((2021 - 1980) << 9) | (7 << 5) | 15},
        {localMs(1980, 1, 1, 0, 0, 0), 0, (1 << 5) | 1},
        {localMs(2107, 12, 31, 23, 59, 58), (23 << 11) | (59 << 5) | 29, (127 << 9) | (12 << 5) | 31},
        // Outside the format's years: clamped, never wrapped.
        {localMs(1970, 6, 1, 12, 0, 0), 0, (1 << 5) | 1},
    };
    for (const auto& c : cases) {
        uint16_t t, d;
        zip::msToDos(c.ms, t, d);
        EXPECT_EQ(t, c.time) << c.ms;
        EXPECT_EQ(d, c.date) << c.ms;
    }
    // Round trip to the even second below.
    EXPECT_EQ(zip::dosToMs(cases[0].time, cases[0].date), localMs(2021, 7, 15, 13, 27, 58));

    // Written into the header.
    auto w = ZipFile::make();
    w->setFilename("w");
    w->setDate(localMs(2021, 7, 15, 13, 27, 59));
    rt::ByteArray out;
    w->serialize(&out, false);
    // With the signature, the time sits at offset 10 and the date at 12, after version, flags and
    // method.
    EXPECT_EQ(le16(out.bytes(), 10), cases[0].time);
    EXPECT_EQ(le16(out.bytes(), 12), cases[0].date);
}

TEST(ZipFile, ExtraFields) {
    Bytes adlerOnly;
    // Field 0xdada of 4 bytes is read as the Adler-32 value and taken out of extraFields.
    u16(adlerOnly, 0xdada);
    u16(adlerOnly, 4);
    u32(adlerOnly, 0x12345678);
    auto a = parseEntry(Entry{.name = "a", .data = bytesOf("x"), .method = 0, .extra = adlerOnly});
    EXPECT_TRUE(a->hasAdler32());
    EXPECT_EQ(a->adler32(), 0x12345678u);
    EXPECT_TRUE(a->extraFields().empty());

    // Another field is kept; a field of size 0 is skipped; 3 trailing bytes are dropped.
    Bytes mixed;
    u16(mixed, 0x7075);
    u16(mixed, 3);
    append(mixed, bytesOf("abc"));
    u16(mixed, 0x0001);
    u16(mixed, 0);
    // Three bytes are too few for another 4-byte field header.
    append(mixed, Bytes{9, 9, 9});
    auto b = parseEntry(Entry{.name = "b", .data = bytesOf("payload"), .method = 0, .extra = mixed});
    ASSERT_EQ(b->extraFields().size(), 1u);
    EXPECT_EQ(b->extraFields().at(0x7075)->bytes(), bytesOf("abc"));
    // Right content proves the whole extra area was skipped, trailing bytes included.
    EXPECT_EQ(bytesOfBA(b->content()), bytesOf("payload"));  // the data start where they should

    // A field claiming 5 bytes with 4 left.
    Bytes tooBig;
    u16(tooBig, 0x7075);
    u16(tooBig, 5);
    append(tooBig, bytesOf("abcd"));
    Bytes rec = localRecord(Entry{.name = "bad", .data = bytesOf("x"), .method = 0, .extra = tooBig});
    zip::InputBuffer in(std::span<const uint8_t>(rec).subspan(4));
    auto c = ZipFile::make();
    try {
        c->parse(in);
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        // The message names the file the entry belongs to.
        EXPECT_STREQ(e.what(), "Parse error in file bad: Extra field data size too big.");
    }
}

TEST(ZipFile, EmptyEntryEndsAfterItsName) {
    Bytes rec = localRecord(Entry{.name = "empty", .data = {}, .method = 0});
    ASSERT_EQ(rec.size(), 4u + 26 + 5);
    zip::InputBuffer in(std::span<const uint8_t>(rec).subspan(4));
    auto f = ZipFile::make();
    EXPECT_TRUE(f->parse(in));
    EXPECT_EQ(in.bytesAvailable(), 0u);
    EXPECT_EQ(f->content()->length(), 0u);
}

TEST(ZipFile, WaitsForMoreBytesAtEveryCut) {
    Entry e{.name = "name.txt", .data = bytesOf("some data to deflate, some data to deflate"), .method = 8};
    const Bytes rec = localRecord(e);
    // Cuts at every length from just the signature to one byte short: the first parse must return
    // false and keep its place, and a second parse on the same buffer and entry, after the rest is
    // appended, must finish.
    for (size_t cut = 4; cut < rec.size(); ++cut) {
        zip::InputBuffer in(std::span<const uint8_t>(rec).subspan(4, cut - 4));
        auto f = ZipFile::make();
        EXPECT_FALSE(f->parse(in)) << cut;
        in.append(std::span<const uint8_t>(rec).subspan(cut));
        ASSERT_TRUE(f->parse(in)) << cut;
        EXPECT_EQ(bytesOfBA(f->content()), e.data) << cut;
    }
}

TEST(ZipFile, RefusesWhatItCannotDecode) {
    struct Case {
        int method;
        uint16_t flags;
        const char* message;
    };
    const Case cases[] = {
        {6, 0, "Compression method 6 is not supported."},
        {12, 0, "Compression method 12 is not supported."},
        // Encrypted data are never handed out as content, stored or deflated;
        // only stored ones have a text of their own.
        {0, 0x0001, "Compression method 0 with encryption is not supported."},
        {8, 0x0001, "Compression method 8 is not supported."},
        {6, 0x0001, "Compression method 6 is not supported."},
    };
    for (const auto& c : cases) {
        // compressed is fixed ciphertext, so the refusal can't depend on whether the bytes look
        // like valid data.
        Entry e{.name = "x", .data = bytesOf("secret"), .method = c.method, .flags = c.flags,
                .compressed = bytesOf("ciphertext")};
        Bytes rec = localRecord(e);
        zip::InputBuffer in(std::span<const uint8_t>(rec).subspan(4));
        auto f = ZipFile::make();
        try {
            f->parse(in);
            ADD_FAILURE() << "no error for method " << c.method;
        } catch (const rt::Error& err) {
            EXPECT_STREQ(err.what(), c.message);
        }
        // A refused entry keeps no content.
        EXPECT_EQ(f->content()->length(), 0u);
    }
}

TEST(ZipFile, InflateIsBoundedByTheDeclaredSize) {
    Bytes plain(100000, 'z');
    struct Case {
        const char* what;
        Bytes compressed;
        int declared;
        const char* messagePart;
    };
    // Halving a valid stream leaves data that end before the deflate end block.
    Bytes damaged = deflateRaw(plain);
    damaged.resize(damaged.size() / 2);
    const Case cases[] = {
        // A bomb: 100 KB behind a header that says 1000 bytes.
        {"more than declared", deflateRaw(plain), 1000, "more than the declared 1000 bytes"},
        {"less than declared", deflateRaw(plain), 100001, "not the declared 100001"},
        {"cut short", damaged, 100000, "end too early"},
        {"garbage", bytesOf("\xff\xff\xff\xff not deflate"), 10, "damaged deflate data"},
    };
    for (const auto& c : cases) {
        // declaredSize writes the given uncompressed size into the header whatever the compressed
        // bytes inflate to.
        Entry e{.name = "bomb", .data = plain, .method = 8, .compressed = c.compressed, .declaredSize = c.declared};
        auto f = parseEntry(e);
        try {
            f->content();
            ADD_FAILURE() << c.what;
        } catch (const rt::IOError& err) {
            EXPECT_NE(std::string(err.what()).find(c.messagePart), std::string::npos) << c.what << ": " << err.what();
            // Each message names the entry, here "bomb".
            EXPECT_NE(std::string(err.what()).find("bomb"), std::string::npos) << c.what;
        }
    }

    // Data that inflate cleanly to the declared size but are not the bytes
    // the archive recorded (its CRC-32 disagrees) are damage, not content.
    auto swapped = parseEntry(Entry{.name = "swapped.swf", .data = bytesOf("hello world!"), .method = 8,
                                    .compressed = deflateRaw(bytesOf("HELLO WORLD!"))});
    try {
        swapped->content();
        ADD_FAILURE() << "a CRC-32 mismatch passed";
    } catch (const rt::IOError& err) {
        EXPECT_NE(std::string(err.what()).find("swapped.swf"), std::string::npos) << err.what();
        EXPECT_NE(std::string(err.what()).find("CRC-32"), std::string::npos) << err.what();
    }

    // The runtime's inflate limit caps what any entry may declare.
    const size_t oldLimit = rt::ByteArray::defaultMaxInflatedSize();
    rt::ByteArray::setDefaultMaxInflatedSize(50000);
    auto f = parseEntry(Entry{.name = "big", .data = plain, .method = 8});
    // 100000 declared bytes exceed the 50000 limit even though the data are sound.
    EXPECT_THROW(f->content(), rt::IOError);
    rt::ByteArray::setDefaultMaxInflatedSize(oldLimit);
    // The failed read left the entry compressed, so with the limit restored the same entry
    // inflates normally.
    EXPECT_EQ(f->content()->bytes(), plain);
}

TEST(ZipFile, AStoredEntryWhoseBytesDisagreeWithItsCrcIsRefusedWithItsName) {
    // Stored bytes are the content itself: damage shows only in the CRC-32,
    // and is refused when the entry is read, as inflated bytes are.
    const Entry storedSwap{.name = "stored.swf", .data = bytesOf("hello world!"), .method = 0,
                           .compressed = bytesOf("HELLO WORLD!")};
    try {
        // The failure comes out of parse itself, before content() is ever called.
        parseEntry(storedSwap);
        ADD_FAILURE() << "a stored entry's CRC-32 mismatch passed";
    } catch (const rt::IOError& err) {
        EXPECT_NE(std::string(err.what()).find("stored.swf"), std::string::npos) << err.what();
        EXPECT_NE(std::string(err.what()).find("CRC-32"), std::string::npos) << err.what();
    }
}

TEST(ZipFile, TextContent) {
    const std::string text = "\xE7\xA4\xBC\xE6\x9C\x8D dress \xE2\x9C\xBF";
    auto f = ZipFile::make();
    f->setContentAsString(text);
    // setContentAsString compresses by default.
    EXPECT_TRUE(f->isCompressed());
    EXPECT_EQ(f->getContentAsString(), text);
    EXPECT_TRUE(f->isCompressed());
    // Passing false leaves the content decompressed afterwards, as the next line checks.
    EXPECT_EQ(f->getContentAsString(false), text);
    EXPECT_FALSE(f->isCompressed());
    EXPECT_EQ(f->crc32(), crcOf(bytesOf(text)));

    // Another character set: the bytes held are in that set.
    auto g = ZipFile::make();
    // UTF-8 text converted to "gbk" is held as two GBK bytes and stored uncompressed.
    g->setContentAsString("\xE8\xA1\xA3", "gbk", false);
    EXPECT_EQ(g->content()->bytes(), (Bytes{0xD2, 0xC2}));
    EXPECT_EQ(g->getContentAsString(true, "gbk"), "\xE8\xA1\xA3");
}

TEST(ZipFile, SetContentCompressesAndLeavesHandedOutBuffersAlone) {
    auto f = ZipFile::make();
    Bytes data(4000, 'q');
    f->setContent(std::span<const uint8_t>(data), true);
    EXPECT_TRUE(f->isCompressed());
    EXPECT_EQ(f->sizeUncompressed(), 4000u);
    // 4000 identical bytes deflate to a few bytes.
    EXPECT_LT(f->sizeCompressed(), 100u);
    auto plain = f->content();
    EXPECT_EQ(plain->bytes(), data);
    // Recompresses the entry; the ByteArray returned earlier must keep its bytes.
    f->getContentAsString(true);  // compresses again
    EXPECT_EQ(plain->bytes(), data);  // the buffer handed out keeps its bytes

    // A null buffer resets sizes and CRC to 0 and leaves the entry uncompressed.
    f->setContent(rt::ByteArrayPtr(), true);
    EXPECT_EQ(f->sizeCompressed(), 0u);
    EXPECT_EQ(f->sizeUncompressed(), 0u);
    EXPECT_EQ(f->crc32(), 0u);
    EXPECT_FALSE(f->isCompressed());
}

TEST(ZipFile, SerializeWritesLocalAndCentralRecords) {
    auto f = ZipFile::make();
    f->setFilename("a.txt");
    f->setContent(std::span<const uint8_t>(bytesOf("abc")), false);
    rt::ByteArray local, central;
    // 38 is the 30-byte local header, 5 name bytes and 3 data bytes.
    EXPECT_EQ(f->serialize(&local, false), 38u);
    // The central record is 46 fixed bytes plus the 5-byte name, with no data; 1234 is written as
    // the local header offset.
    EXPECT_EQ(f->serialize(&central, false, true, 1234), 51u);
    const auto& l = local.bytes();
    ASSERT_EQ(l.size(), 38u);
    EXPECT_EQ(le32(l, 0), 0x04034b50u);
    EXPECT_EQ(le16(l, 4), 20u);
    EXPECT_EQ(le16(l, 6), 0x0800u);  // UTF-8 names
    EXPECT_EQ(le16(l, 8), 0u);       // stored
    EXPECT_EQ(le32(l, 14), crcOf(bytesOf("abc")));
    EXPECT_EQ(le32(l, 18), 3u);
    EXPECT_EQ(le32(l, 22), 3u);
    EXPECT_EQ(le16(l, 26), 5u);
    EXPECT_EQ(le16(l, 28), 0u);
    EXPECT_EQ(textOf(Bytes(l.begin() + 30, l.end())), "a.txtabc");

    const auto& c = central.bytes();
    ASSERT_EQ(c.size(), 51u);
    EXPECT_EQ(le32(c, 0), 0x02014b50u);
    EXPECT_EQ(le32(c, 16), crcOf(bytesOf("abc")));
    EXPECT_EQ(le32(c, 20), 3u);
    EXPECT_EQ(le32(c, 24), 3u);
    EXPECT_EQ(le16(c, 28), 5u);
    // Offset 42 of a central record holds the local header's offset.
    EXPECT_EQ(le32(c, 42), 1234u);
    EXPECT_EQ(textOf(Bytes(c.begin() + 46, c.end())), "a.txt");

    // With no output buffer nothing is written and 0 is returned.
    EXPECT_EQ(f->serialize(nullptr, false), 0u);
}

TEST(ZipFile, SerializeWithAdlerAndDeflatedDataReadsBack) {
    auto f = ZipFile::make();
    f->setFilename("deflated.txt");
    f->setComment("only in the central record");
    const std::string text(3000, 'w');
    f->setContentAsString(text);
    rt::ByteArray out;
    // The true argument has an Adler-32 extra field added, so hasAdler32 becomes true on the
    // writing entry too.
    const uint32_t n = f->serialize(&out, true);
    EXPECT_EQ(n, out.length());
    EXPECT_TRUE(f->hasAdler32());
    EXPECT_EQ(f->adler32(), zip::ChecksumUtil::Adler32(bytesOf(text)));

    // Skips the signature again, since parse expects it consumed.
    zip::InputBuffer in(std::span<const uint8_t>(out.bytes()).subspan(4));
    auto back = ZipFile::make();
    ASSERT_TRUE(back->parse(in));
    EXPECT_EQ(back->compressionMethod(), 8);
    EXPECT_TRUE(back->hasAdler32());
    EXPECT_EQ(back->adler32(), f->adler32());
    EXPECT_EQ(back->getContentAsString(false), text);

    rt::ByteArray central;
    // 46 fixed bytes plus a 12-byte name, the 8-byte Adler-32 field (2 id, 2 size, 4 value) and
    // the 26-byte comment.
    EXPECT_EQ(f->serialize(&central, true, true), 46u + 12 + 8 + 26);
}

TEST(ZipFile, ToStringListsTheFields) {
    auto f = ZipFile::make();
    f->setFilename("n");
    f->setContentAsString("abc", "utf-8", false);
    const std::string s = f->toString();
    EXPECT_EQ(s.rfind("[ZipFile]\n  name:n\n  date:", 0), 0u) << s;
    // 352441c2 is the CRC-32 of "abc", printed in hex.
    EXPECT_NE(s.find("\n  crc32:352441c2\n  adler32:0"), std::string::npos) << s;
}

TEST(ZipFile, NewContentRenewsTheAdlerWrittenForIt) {
    // An entry read with our Adler-32 field, then given new content: the
    // field written afterwards must describe the new content.
    Bytes extra;
    u16(extra, 0xdada);
    u16(extra, 4);
    u32(extra, 0x12345678);
    struct Case {
        const char* what;
        Bytes content;
    };
    const Case cases[] = {
        {"other bytes", bytesOf("new content")},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        auto f = parseEntry(Entry{.name = "x", .data = bytesOf("hello"), .method = 0, .extra = extra});
        ASSERT_TRUE(f->hasAdler32()) << c.what;
        // New content must replace the Adler-32 value read from the extra field.
        f->setContent(std::span<const uint8_t>(c.content), false);
        rt::ByteArray out;
        f->serialize(&out, true);
        const auto& o = out.bytes();
        // The Adler-32 field closes the extra area, right before the data.
        EXPECT_EQ(le32(o, o.size() - c.content.size() - 4), zip::ChecksumUtil::Adler32(c.content)) << c.what;
        EXPECT_EQ(f->adler32(), zip::ChecksumUtil::Adler32(c.content)) << c.what;
    }
}
