/*
 * Checks that the streaming reader gets its entries right however its bytes arrive: fed by hand
 * one byte at a time, read from a local file, or downloaded from a loopback HTTP server.
 * FedArchive exposes the protected streaming entry points, and Log turns every event into a string
 * so whole sequences can be compared. Loads announce nothing inside the call; events come only as
 * the loop is pumped. A load ends with "complete", "ioError" or "parseError". The reader is idle
 * afterwards, except when the bytes stop partway through an entry.
 */
#include <gtest/gtest.h>

#include "rt/core/Trace.h"
#include "rt/net/URLRequest.h"
#include "rt/system/IOErrorEvent.h"
#include "rt/system/ProgressEvent.h"
#include "support/AppFolder.h"
#include "support/LoopbackServer.h"
#include "support/Pump.h"
#include "zip/ZipArchive.h"
#include "zip/ZipBytes.h"
#include "zip/ZipErrorEvent.h"
#include "zip/ZipEvent.h"

using namespace marbek::testing;
using namespace marbek::testing;
using zip::ZipArchive;

namespace {

// Feeds an archive's bytes in chunks of our choosing, as a download would.
struct FedArchive : ZipArchive {
    // Exposes the protected start of a streamed parse; the first test calls it once before feeding
    // any chunk.
    void begin() { beginStreamParse(); }
    void feed(std::span<const uint8_t> chunk) { streamBytes(chunk); }
};

// Events in the order they came, the announced entries kept alive, and a count of progress events.
struct Log {
    std::vector<std::string> events;
    std::vector<zip::ZipFilePtr> files;
    int progress = 0;

    // The listeners capture this, so the Log must outlive any dispatch from the archive it listens
    // to.
    void listen(const std::shared_ptr<ZipArchive>& z) {
        z->addEventListener(zip::ZipEvent::FILE_LOADED, rt::fn([this](std::shared_ptr<zip::ZipEvent> e) {
            events.push_back("file:" + e->file->filename());
            files.push_back(e->file);
        }));
        // Each lambda captures type by value, and it points at a string literal, which lives for
        // the whole program.
        for (const char* type : {"complete", "open", "ioError", "securityError"})
            z->addEventListener(type, rt::fn([this, type] { events.push_back(type); }));
        z->addEventListener(zip::ZipErrorEvent::PARSE_ERROR, rt::fn([this](std::shared_ptr<zip::ZipErrorEvent> e) {
            events.push_back("parseError:" + e->text);
        }));
        z->addEventListener(rt::ProgressEvent::PROGRESS, rt::fn([this] { ++progress; }));
    }
    // rfind with position 0 is a prefix test, so "parseError:<text>" counts as an end; "open" and
    // "securityError" do not.
    bool ended() const {
        return !events.empty() && (events.back() == "complete" || events.back() == "ioError" ||
                                   events.back().rfind("parseError", 0) == 0);
    }
};

// A linear congruential sequence that takes bits 16 to 23 of each step: bytes that vary but are
// the same on every run.
Bytes filler(size_t n) {
    Bytes b(n);
    uint32_t x = 12345;
    for (auto& c : b) {
        x = x * 1103515245 + 12345;
        c = uint8_t(x >> 16);
    }
    return b;
}

// Covers a stored entry, a large deflated one, a deflated one whose sizes follow its data in a
// descriptor, and a stored entry last.
std::vector<Entry> streamEntries() {
    return {
        Entry{.name = "a.txt", .data = bytesOf("first entry"), .method = 0},
        Entry{.name = "big.bin", .data = filler(150000), .method = 8},  // spans several download chunks
        Entry{.name = "dd.txt", .data = bytesOf("described data described data"), .method = 8, .descriptor = true},
        Entry{.name = "z.txt", .data = bytesOf("last"), .method = 0},
    };
}

}  // namespace

// One-byte chunks split every signature, header field and descriptor, so every partial-record
// state of the parser is hit.
TEST(ZipArchiveStream, OneBytePerChunkGivesTheSameEntriesAsAWholeParse) {
    const auto entries = streamEntries();
    const Bytes bytes = archive(entries);

    auto whole = ZipArchive::make();
    whole->loadBytes(rt::ByteArray::make(bytes));

    auto fed = std::make_shared<FedArchive>();
    Log log;
    log.listen(fed);
    fed->begin();
    // Feeding stops at the first ending event, so no byte is pushed into a finished parse.
    for (size_t i = 0; i < bytes.size() && !log.ended(); ++i) fed->feed(std::span<const uint8_t>(&bytes[i], 1));

    ASSERT_EQ(log.events, (std::vector<std::string>{"file:a.txt", "file:big.bin", "file:dd.txt", "file:z.txt",
                                                    "complete"}));
    ASSERT_EQ(fed->getFileCount(), whole->getFileCount());
    for (uint32_t i = 0; i < whole->getFileCount(); ++i) {
        EXPECT_EQ(fed->getFileAt(i)->filename(), whole->getFileAt(i)->filename());
        EXPECT_EQ(fed->getFileAt(i)->content()->bytes(), entries[i].data) << i;
    }
    // After "complete" the reader is idle again.
    EXPECT_FALSE(fed->active());
}

// The file is written without "?v=3", so the load must resolve the path with the query left off.
TEST(ZipArchiveStream, LoadsALocalFileInChunks) {
    AppFolder app;
    const auto entries = streamEntries();
    app.write("pkg/archive.zip", archive(entries));
    auto z = ZipArchive::make();
    Log log;
    log.listen(z);
    z->load(rt::URLRequest::make("pkg/archive.zip?v=3"));
    EXPECT_TRUE(z->active());
    // Even "open" waits for a pump.
    EXPECT_TRUE(log.events.empty());  // nothing arrives inside the call
    ASSERT_TRUE(pumpUntil([&] { return log.ended(); }));
    // Extra frames make any event that arrives late after the end show up in the comparison.
    pumpFrames(3);  // nothing may follow the end
    EXPECT_EQ(log.events, (std::vector<std::string>{"open", "file:a.txt", "file:big.bin", "file:dd.txt",
                                                    "file:z.txt", "complete"}));
    // The 150000-byte entry makes the file arrive in more than one piece, so progress is reported
    // at least twice.
    EXPECT_GE(log.progress, 2);
    EXPECT_FALSE(z->active());
    EXPECT_EQ(z->getFileAt(1)->content()->bytes(), entries[1].data);

    // Idle again: the same reader loads another archive.
    app.write("again.zip", archive({entries[0]}));
    // Clearing the log after load() is safe because, as checked above, nothing is dispatched
    // inside the call.
    z->load(rt::URLRequest::make("again.zip"));
    log.events.clear();
    ASSERT_TRUE(pumpUntil([&] { return log.ended(); }));
    EXPECT_EQ(log.events, (std::vector<std::string>{"open", "file:a.txt", "complete"}));
}

TEST(ZipArchiveStream, LoadsARemoteArchiveAsItsChunksCome) {
    // A download's chunks are gathered as they come (a local file is read
    // where it lies instead): the same entries either way.
    const auto entries = streamEntries();
    const Bytes bytes = archive(entries);
    LoopbackServer server;
    server.get("/pkg.zip", [&bytes](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(bytes.begin(), bytes.end()), "application/zip");
    });
    server.start();
    auto z = ZipArchive::make();
    Log log;
    log.listen(z);
    z->load(rt::URLRequest::make(server.url("/pkg.zip")));
    // A real socket is involved, so this waits far longer than the local loads, which use the
    // default 50 frames.
    ASSERT_TRUE(pumpUntil([&] { return log.ended(); }, 600, kLoopbackWaitMs));
    EXPECT_EQ(log.events, (std::vector<std::string>{"open", "file:a.txt", "file:big.bin", "file:dd.txt",
                                                    "file:z.txt", "complete"}));
    ASSERT_EQ(z->getFileCount(), entries.size());
    for (uint32_t i = 0; i < z->getFileCount(); ++i)
        EXPECT_EQ(z->getFileAt(i)->takeContent(), entries[i].data) << i;
}

// A listener that closes the reader during the first FILE_LOADED must stop the parse, both with
// and without a descriptor on that entry.
TEST(ZipArchiveStream, CloseDuringFileLoadedStopsTheParse) {
    AppFolder app;
    for (bool descriptor : {false, true}) {
        auto entries = streamEntries();
        entries[0].descriptor = descriptor;
        app.write("c.zip", archive(entries));
        auto z = ZipArchive::make();
        Log log;
        log.listen(z);
        // A weak pointer keeps the listener stored on z from holding z alive through its own
        // capture.
        std::weak_ptr<ZipArchive> weak = z;
        // Registered after log.listen, so the Log records "file:a.txt" before this closes the
        // reader.
        z->addEventListener(zip::ZipEvent::FILE_LOADED, rt::fn([weak] {
            if (auto self = weak.lock()) self->close();
        }));
        z->load(rt::URLRequest::make("c.zip"));
        ASSERT_TRUE(pumpUntil([&] { return log.ended(); })) << descriptor;
        pumpFrames(3);
        // Closing leaves the entries after the first unannounced and yields a single "complete".
        EXPECT_EQ(log.events, (std::vector<std::string>{"open", "file:a.txt", "complete"})) << descriptor;
        EXPECT_EQ(z->getFileCount(), 1u);
        EXPECT_FALSE(z->active());
    }
}

TEST(ZipArchiveStream, DownloadFailuresAndDamagedData) {
    AppFolder app;
    // A missing file: the download's error is passed on and the reader closes.
    {
        auto z = ZipArchive::make();
        Log log;
        log.listen(z);
        // The file was never written, so the request fails.
        z->load(rt::URLRequest::make("missing.zip"));
        ASSERT_TRUE(pumpUntil([&] { return log.ended(); }));
        EXPECT_EQ(log.events.back(), "ioError");
        EXPECT_FALSE(z->active());
    }
    // Cut off mid-entry: the entries before the cut, then the download's own
    // "complete"; the reader stays busy until closed.
    {
        Bytes bytes = archive(streamEntries());
        // One hundred bytes past the first record falls inside big.bin's header or data, so only
        // a.txt is complete.
        bytes.resize(localRecord(streamEntries()[0]).size() + 100);
        app.write("cut.zip", bytes);
        auto z = ZipArchive::make();
        Log log;
        log.listen(z);
        z->load(rt::URLRequest::make("cut.zip"));
        ASSERT_TRUE(pumpUntil([&] { return log.ended(); }));
        EXPECT_EQ(log.events, (std::vector<std::string>{"open", "file:a.txt", "complete"}));
        // The download finished, but the parse still waits for the rest of an entry, so only
        // close() makes the reader idle.
        EXPECT_TRUE(z->active());
        z->close();
        EXPECT_FALSE(z->active());
    }
    // A damaged record: "parseError" with the message when listened for...
    Bytes bad = localRecord(streamEntries()[0]);
    // Four bytes that begin like a record but match no known signature; the message prints them as
    // one little-endian number in hex.
    append(bad, Bytes{0x50, 0x4B, 0x09, 0x09});
    app.write("bad.zip", bad);
    {
        auto z = ZipArchive::make();
        Log log;
        log.listen(z);
        z->load(rt::URLRequest::make("bad.zip"));
        ASSERT_TRUE(pumpUntil([&] { return log.ended(); }));
        EXPECT_EQ(log.events, (std::vector<std::string>{"open", "file:a.txt",
                                                        "parseError:Unknown record signature: 0x9094b50"}));
        EXPECT_FALSE(z->active());
    }
    // ...else raised, and logged by the event dispatch that carried the bytes.
    {
        // With no PARSE_ERROR listener, the error is thrown and logged through the trace sink.
        // setTraceSink returns the previous sink so it can be put back.
        std::vector<std::string> lines;
        auto old = rt::setTraceSink([&](const std::string& l) { lines.push_back(l); });
        auto z = ZipArchive::make();
        bool opened = false;
        z->addEventListener("open", rt::fn([&] { opened = true; }));
        z->load(rt::URLRequest::make("bad.zip"));
        pumpFrames(10);
        // Restored before the checks, so a failing assertion cannot leave the capturing sink in
        // place for later tests.
        rt::setTraceSink(old);
        EXPECT_TRUE(opened);
        EXPECT_FALSE(z->active());
        bool logged = false;
        for (const auto& l : lines) logged |= l.find("Unknown record signature: 0x9094b50") != std::string::npos;
        EXPECT_TRUE(logged);
    }
}
