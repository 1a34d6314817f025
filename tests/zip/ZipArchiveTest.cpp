/*
 * Tests the archive reader on whole in-memory buffers, and the writer. loadBytes parses
 * synchronously: it announces each entry with FILE_LOADED, then "complete". Cut-off bytes end in a
 * PARSE_ERROR "EOF", while an unknown record signature throws out of the call. Entries can be
 * added, found by name and removed, and serialize writes local records, a central directory and an
 * end record at the stream's position. An archive over the format's 16-bit limits is refused
 * before any byte is written. Taking content moves the entry's bytes out, and it throws when
 * deflated data are damaged.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "rt/core/Errors.h"
#include "rt/files/ByteArray.h"
#include "zip/ZipArchive.h"
#include "zip/ZipBytes.h"
#include "zip/ZipErrorEvent.h"
#include "zip/ZipEvent.h"

using namespace marbek::testing;
using zip::ZipArchive;

namespace {

// Records what an archive reader announces.
struct Recorder {
    // Events in arrival order; files keeps each announced entry.
    std::vector<std::string> log;  // "file:<name>", "complete", "error:<text>"
    std::vector<zip::ZipFilePtr> files;

    void listen(const std::shared_ptr<ZipArchive>& z) {
        z->addEventListener(zip::ZipEvent::FILE_LOADED, rt::fn([this](std::shared_ptr<zip::ZipEvent> e) {
            log.push_back("file:" + e->file->filename());
            files.push_back(e->file);
        }));
        z->addEventListener(rt::Event::COMPLETE, rt::fn([this] { log.push_back("complete"); }));
        z->addEventListener(zip::ZipErrorEvent::PARSE_ERROR, rt::fn([this](std::shared_ptr<zip::ZipErrorEvent> e) {
            log.push_back("error:" + e->text);
        }));
    }
};

// Wraps test bytes in a fresh ByteArray for loadBytes.
rt::ByteArrayPtr buffer(const Bytes& b) { return rt::ByteArray::make(b); }

// n copies of s in a row: long and repetitive, so deflate shrinks them.
Bytes repeated(const std::string& s, int n) {
    Bytes out;
    for (int i = 0; i < n; ++i) append(out, bytesOf(s));
    return out;
}

// Stored, deflated under a folder name, deflated with a trailing data descriptor, and empty
// stored.
std::vector<Entry> sampleEntries() {
    return {
        Entry{.name = "stored.txt", .data = bytesOf("plain text"), .method = 0},
        Entry{.name = "dir/deflated.bin", .data = repeated("dress ", 400), .method = 8},
        Entry{.name = "described.txt", .data = repeated("shoes ", 300), .method = 8, .descriptor = true},
        Entry{.name = "empty", .data = {}, .method = 0},
    };
}

}  // namespace

// The log is complete once loadBytes returns, since the whole parse runs inside the call.
TEST(ZipArchive, LoadBytesAnnouncesEveryEntryThenCompletes) {
    const auto entries = sampleEntries();
    auto z = ZipArchive::make();
    Recorder r;
    r.listen(z);
    z->loadBytes(buffer(archive(entries)));
    EXPECT_EQ(r.log, (std::vector<std::string>{"file:stored.txt", "file:dir/deflated.bin", "file:described.txt",
                                                "file:empty", "complete"}));
    ASSERT_EQ(z->getFileCount(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(z->getFileAt(i)->content()->bytes(), entries[i].data) << i;
        EXPECT_EQ(z->getFileAt(i)->crc32(), crcOf(entries[i].data)) << i;
    }
    // An index equal to the count is out of range and gives nullptr.
    EXPECT_EQ(z->getFileAt(uint32_t(entries.size())), nullptr);
    EXPECT_EQ(z->getFileByName("dir/deflated.bin"), z->getFileAt(1));
    EXPECT_FALSE(z->active());

    // Idle again: a second archive can be read with the same reader.
    z->loadBytes(buffer(archive({entries[0]})));
    EXPECT_EQ(z->getFileCount(), 1u);
    EXPECT_EQ(r.log.back(), "complete");
}

// first, second and third are the byte offsets where the first three local records end. For
// example, a cut at first + 10 falls inside the second header, so only one entry is announced.
TEST(ZipArchive, BytesCutOffMidEntryEndWithEOF) {
    const auto entries = sampleEntries();
    Bytes whole = archive(entries);
    const size_t first = localRecord(entries[0]).size();
    const size_t second = first + localRecord(entries[1]).size();
    const size_t third = second + localRecord(entries[2]).size();
    struct Case {
        size_t cut;
        size_t announced;
    };
    const Case cases[] = {
        {2, 0},               // inside the first signature
        {first - 3, 0},       // inside the first entry's data
        {first + 10, 1},      // inside the second header
        {second + 40, 2},     // inside the described entry's data
        {third - 5, 2},       // inside its data descriptor
        {third, 3},           // right before the fourth signature
    };
    for (const auto& c : cases) {
        auto z = ZipArchive::make();
        Recorder r;
        r.listen(z);
        z->loadBytes(buffer(Bytes(whole.begin(), whole.begin() + c.cut)));
        ASSERT_EQ(r.files.size(), c.announced) << c.cut;
        // Exactly one event follows the announced entries, and it is the EOF error.
        EXPECT_EQ(r.log.back(), "error:EOF") << c.cut;
        EXPECT_EQ(r.log.size(), c.announced + 1) << c.cut;
        // A reader whose bytes ran out stays busy and takes no new load.
        EXPECT_TRUE(z->active());
        // The whole archive offered to the stalled reader is ignored: no further entry is
        // announced.
        z->loadBytes(buffer(whole));
        EXPECT_EQ(r.files.size(), c.announced) << c.cut;
    }
}

// Even with a PARSE_ERROR listener, loadBytes throws on an unknown signature, after the entry
// before it has been announced. The trailing zeros keep the parse from running out of bytes first.
TEST(ZipArchive, UnknownSignatureIsAnError) {
    Bytes b = localRecord(sampleEntries()[0]);
    append(b, Bytes{0x50, 0x4B, 0x09, 0x09, 0, 0, 0, 0});
    auto z = ZipArchive::make();
    Recorder r;
    r.listen(z);
    try {
        z->loadBytes(buffer(b));
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "Unknown record signature: 0x9094b50");
    }
    EXPECT_EQ(r.log, (std::vector<std::string>{"file:stored.txt"}));
}

// A described entry's data length is unknown until its descriptor, so the reader scans for the
// descriptor signature. Each payload plants copies of that signature that must not be taken as the
// end. A stored deflate block keeps the payload's bytes, signatures included, inside the
// compressed data.
TEST(ZipArchive, DescriptorSignaturesInsideTheData) {
    const Bytes sig{0x50, 0x4B, 0x07, 0x08};
    struct Case {
        const char* what;
        Bytes payload;
    };
    // Twelve bytes after a false signature that give no valid size.
    Bytes falseThenTwelve = bytesOf("begin");
    append(falseThenTwelve, sig);
    append(falseThenTwelve, bytesOf("twelve bytes"));
    append(falseThenTwelve, bytesOf("end"));
    // A false signature at the very end of the data: the real descriptor
    // starts inside the twelve bytes read after it.
    Bytes falseAtEnd = bytesOf("the data end in ");
    append(falseAtEnd, sig);
    Bytes falseNearEnd = bytesOf("nearly ");
    append(falseNearEnd, sig);
    append(falseNearEnd, bytesOf("ab"));
    // Two false signatures in a row.
    Bytes twoInARow = sig;
    append(twoInARow, sig);
    append(twoInARow, bytesOf("0123456789abcdef"));
    const Case cases[] = {
        {"false then twelve", falseThenTwelve},
        {"false at the end", falseAtEnd},
        {"false two bytes before the end", falseNearEnd},
        {"two in a row", twoInARow},
    };
    for (const auto& c : cases) {
        // Deflated data made of one stored block carry the payload verbatim.
        Entry e{.name = "dd.bin", .data = c.payload, .method = 8, .descriptor = true,
                .compressed = storedDeflateBlock(c.payload)};
        Entry after{.name = "after.txt", .data = bytesOf("next"), .method = 0};
        auto z = ZipArchive::make();
        Recorder r;
        r.listen(z);
        z->loadBytes(buffer(archive({e, after})));
        ASSERT_EQ(r.log, (std::vector<std::string>{"file:dd.bin", "file:after.txt", "complete"})) << c.what;
        // The compressed size equals the whole stored block: the reader did not stop at a false
        // signature.
        EXPECT_EQ(z->getFileAt(0)->sizeCompressed(), e.compressed.size()) << c.what;
        EXPECT_EQ(z->getFileAt(0)->content()->bytes(), c.payload) << c.what;
        // The next entry parses cleanly, so the reader resumed exactly after the real descriptor.
        EXPECT_EQ(z->getFileAt(1)->content()->bytes(), bytesOf("next")) << c.what;
    }
}

TEST(ZipArchive, DuplicateNamesAndRemoval) {
    Entry a1{.name = "same", .data = bytesOf("first"), .method = 0};
    Entry b{.name = "other", .data = bytesOf("b"), .method = 0};
    Entry a2{.name = "same", .data = bytesOf("second"), .method = 0};
    auto z = ZipArchive::make();
    z->loadBytes(buffer(archive({a1, b, a2})));
    ASSERT_EQ(z->getFileCount(), 3u);
    // With duplicates, the name maps to the last entry added under it.
    EXPECT_EQ(z->getFileByName("same"), z->getFileAt(2));

    // Removing the earlier entry leaves the later one reachable by name.
    auto removed = z->removeFileAt(0);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->content()->bytes(), bytesOf("first"));
    ASSERT_TRUE(z->getFileByName("same"));
    EXPECT_EQ(z->getFileByName("same")->content()->bytes(), bytesOf("second"));
    // Removing the one the name maps to removes the name.
    EXPECT_EQ(z->removeFileAt(1)->content()->bytes(), bytesOf("second"));
    EXPECT_EQ(z->getFileByName("same"), nullptr);
    // Removal at the count is out of range: nullptr, and the count stays 1.
    EXPECT_EQ(z->removeFileAt(z->getFileCount()), nullptr);
    EXPECT_EQ(z->getFileCount(), 1u);
}

TEST(ZipArchive, AddingEntries) {
    auto z = ZipArchive::make();
    EXPECT_EQ(z->getFileCount(), 0u);
    EXPECT_EQ(z->getFileAt(0), nullptr);
    z->addFileFromString("b.txt", "bee");
    z->addFile("c.bin", rt::ByteArray::make(bytesOf("sea")), false);
    // Insertion at 0 puts a.txt first; index 99, past the end, appends d.txt, and null content is
    // accepted.
    z->addFileFromStringAt(0, "a.txt", "ay");
    z->addFileAt(99, "d.txt", nullptr);
    ASSERT_EQ(z->getFileCount(), 4u);
    const char* order[] = {"a.txt", "b.txt", "c.bin", "d.txt"};
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(z->getFileAt(i)->filename(), order[i]);
    EXPECT_EQ(z->getFileByName("c.bin")->content()->bytes(), bytesOf("sea"));
    // A name already present throws, and the count shows nothing was added.
    try {
        z->addFileFromString("b.txt", "again");
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "File already exists: b.txt. Please remove first.");
    }
    EXPECT_EQ(z->getFileCount(), 4u);
}

TEST(ZipArchive, SerializeLayoutAndRoundTrip) {
    auto z = ZipArchive::make();
    z->addFileFromString("one.txt", std::string(500, 'x'));                    // deflated
    // The false argument keeps two.bin stored, while the 500-byte string is deflated.
    z->addFile("two.bin", rt::ByteArray::make(bytesOf("12345")), false);        // stored
    rt::ByteArray out;
    out.writeRaw("HEAD", 4);  // written at the stream's position
    z->serialize(&out);
    const Bytes all(out.bytes().begin(), out.bytes().end());
    ASSERT_EQ(textOf(Bytes(all.begin(), all.begin() + 4)), "HEAD");
    const Bytes b(all.begin() + 4, all.end());

    const auto one = z->getFileAt(0);
    // A local header is 30 bytes plus the 7-byte name with no extra field, followed by the
    // compressed data.
    const size_t local1 = 30 + 7 + one->sizeCompressed();
    const size_t local2 = 30 + 7 + 5;
    // Each central record is 46 bytes plus the name; the end record adds 22 bytes with an empty
    // comment.
    const size_t central = 2 * (46 + 7);
    ASSERT_EQ(b.size(), local1 + local2 + central + 22);
    EXPECT_EQ(le32(b, 0), 0x04034b50u);
    // Offset 8 in a local header is the compression method: 8 for deflate, 0 for stored.
    EXPECT_EQ(le16(b, 8), 8u);
    EXPECT_EQ(le32(b, local1), 0x04034b50u);
    EXPECT_EQ(le16(b, local1 + 8), 0u);
    EXPECT_EQ(le32(b, local1 + local2), 0x02014b50u);
    // Offset 42 in a central record is the offset of its local record.
    EXPECT_EQ(le32(b, local1 + local2 + 42), 0u);  // offset of local record 1
    // The second central record starts 46 + 7 = 53 bytes after the first.
    EXPECT_EQ(le32(b, local1 + local2 + 53), 0x02014b50u);
    EXPECT_EQ(le32(b, local1 + local2 + 53 + 42), local1);
    const size_t end = local1 + local2 + central;
    EXPECT_EQ(le32(b, end), 0x06054b50u);
    EXPECT_EQ(le16(b, end + 8), 2u);
    EXPECT_EQ(le16(b, end + 10), 2u);
    // Offsets count from where serialize began, not from the stream's start: the four "HEAD" bytes
    // are left out.
    EXPECT_EQ(le32(b, end + 12), central);
    EXPECT_EQ(le32(b, end + 16), local1 + local2);
    EXPECT_EQ(le16(b, end + 20), 0u);

    auto back = ZipArchive::make();
    back->loadBytes(buffer(b));
    ASSERT_EQ(back->getFileCount(), 2u);
    EXPECT_EQ(back->getFileByName("one.txt")->getContentAsString(), std::string(500, 'x'));
    EXPECT_EQ(back->getFileByName("two.bin")->content()->bytes(), bytesOf("12345"));

    rt::ByteArray none;
    // With no entries nothing is written, not even an end record.
    ZipArchive::make()->serialize(&none);
    EXPECT_EQ(none.length(), 0u);
}

// An archive the format cannot hold is refused before its first byte: the
// stream keeps exactly what it held, never local records without their
// central directory.
TEST(ZipArchive, ARefusedArchiveLeavesTheStreamAsItWas) {
    // 65536 bytes, one more than a 16-bit length field can hold.
    const std::string longName(0x10000, 'n');
    struct Case {
        const char* what;
        std::function<void(ZipArchive&)> fill;
        std::string message;
    } cases[] = {
        {"65536 entries",
         [](ZipArchive& z) {
             for (int i = 0; i < 0x10000; ++i) z.addFile(std::to_string(i));
         },
         "A zip archive holds at most 65535 entries."},
        {"a name over 65535 bytes after a good entry",
         [&](ZipArchive& z) {
             z.addFileFromString("first.txt", "first");
             z.addFileFromString(longName, "second");
         },
         "The name, extra field or comment of " + longName + " is longer than 65535 bytes."},
        {"an extra field over 65535 bytes after a good entry",
         [](ZipArchive& z) {
             z.addFileFromString("first.txt", "first");
             // 65532 data bytes plus the extra field's 2-byte id and 2-byte length make 65536.
             z.addFileFromString("second.txt", "second")->setExtraField(0x7075, rt::ByteArray::make(Bytes(65532)));
         },
         "The name, extra field or comment of second.txt is longer than 65535 bytes."},
        {"a comment over 65535 bytes after a good entry",
         [&](ZipArchive& z) {
             z.addFileFromString("first.txt", "first");
             z.addFileFromString("second.txt", "second")->setComment(longName);
         },
         "The name, extra field or comment of second.txt is longer than 65535 bytes."},
    };
    // Each case starts with "abc" at position 3, and after the refusal both bytes and position
    // must be unchanged.
    for (const auto& c : cases) {
        auto z = ZipArchive::make();
        c.fill(*z);
        rt::ByteArray out;
        out.writeRaw("abc", 3);
        try {
            z->serialize(&out);
            ADD_FAILURE() << "no error for " << c.what;
        } catch (const rt::RangeError& e) {
            EXPECT_EQ(e.what(), c.message) << c.what;
        }
        EXPECT_EQ(out.bytes(), bytesOf("abc")) << c.what;
        EXPECT_EQ(out.position(), 3u) << c.what;
    }
}

// 0xFFFF entries, the largest count the end record's 16-bit fields hold, must be written and read
// back.
TEST(ZipArchive, TheMostEntriesAnArchiveHoldsAreWrittenWholeAndReadBack) {
    auto z = ZipArchive::make();
    for (int i = 0; i < 0xFFFF; ++i) z->addFile(std::to_string(i));
    rt::ByteArray out;
    out.writeRaw("abc", 3);
    z->serialize(&out);
    const Bytes b(out.bytes().begin() + 3, out.bytes().end());
    ASSERT_GE(b.size(), 22u);
    // With no archive comment, the end record is the last 22 bytes.
    const size_t end = b.size() - 22;
    EXPECT_EQ(le32(b, end), 0x06054b50u);
    EXPECT_EQ(le16(b, end + 8), 0xFFFFu);
    EXPECT_EQ(le16(b, end + 10), 0xFFFFu);

    auto back = ZipArchive::make();
    Recorder r;
    r.listen(back);
    back->loadBytes(buffer(b));
    ASSERT_EQ(back->getFileCount(), 0xFFFFu);
    EXPECT_EQ(back->getFileAt(0)->filename(), "0");
    EXPECT_EQ(back->getFileAt(0xFFFE)->filename(), "65534");
    EXPECT_EQ(r.log.back(), "complete");
}

// After deleteMe the entries are gone and a later load announces nothing.
TEST(ZipArchive, DeletedReaderTakesNoLoad) {
    auto z = ZipArchive::make();
    z->loadBytes(buffer(archive(sampleEntries())));
    z->deleteMe();
    EXPECT_EQ(z->getFileCount(), 0u);
    Recorder r;
    r.listen(z);
    z->loadBytes(buffer(archive(sampleEntries())));
    EXPECT_TRUE(r.log.empty());
}

TEST(ZipArchive, TakenContentIsWholeAndLeavesEntriesSharingTheArchiveIntact) {
    // Three entries read from one buffer: a stored one taken while the others
    // still lie in it, then the deflated one, then the last stored one, which
    // by then holds the buffer alone and is handed the buffer itself.
    const std::vector<Entry> entries = {
        Entry{.name = "first.bin", .data = repeated("hat ", 700), .method = 0},
        Entry{.name = "packed.bin", .data = repeated("coat ", 900), .method = 8},
        Entry{.name = "last.bin", .data = repeated("scarf ", 500), .method = 0},
    };
    const Bytes whole = archive(entries);
    auto z = ZipArchive::make();
    z->loadBytes(buffer(whole));
    ASSERT_EQ(z->getFileCount(), 3u);
    auto first = z->getFileAt(0), packed = z->getFileAt(1), last = z->getFileAt(2);
    // The entries outlive the archive that read them: they keep the shared buffer themselves.
    z.reset();

    EXPECT_EQ(first->takeContent(), entries[0].data);
    // Taking empties the content but keeps the recorded CRC.
    EXPECT_EQ(first->content()->length(), 0u);  // left empty
    EXPECT_EQ(first->crc32(), crcOf(entries[0].data));
    EXPECT_EQ(packed->takeContent(), entries[1].data);

    const rt::ByteBuffer taken = last->takeContent();
    EXPECT_EQ(taken, entries[2].data);
    // The archive's buffer itself, cut to the entry's data: not a fresh one.
    EXPECT_GE(taken.capacity(), whole.size());
    EXPECT_EQ(last->content()->length(), 0u);
}

TEST(ZipArchive, TakingDamagedDeflatedContentIsRefusedWithTheEntrysName) {
    Entry damaged{.name = "broken.bin", .data = repeated("bag ", 300), .method = 8};
    damaged.compressed = deflateRaw(damaged.data);
    // Flipping bits in the middle of the deflate stream damages it, while the header still parses.
    damaged.compressed[damaged.compressed.size() / 2] ^= 0x5A;
    auto z = ZipArchive::make();
    z->loadBytes(buffer(archive({damaged})));
    ASSERT_EQ(z->getFileCount(), 1u);
    try {
        z->getFileAt(0)->takeContent();
        ADD_FAILURE() << "damaged data were handed over";
    } catch (const rt::Error& e) {
        EXPECT_NE(std::string(e.what()).find("broken.bin"), std::string::npos) << e.what();
    }
}
