/*
 * Drives the runtime's loading of local and remote URLs through URLLoader, URLStream and the
 * lower-level rt::net::fetch, against in-process loopback HTTP servers whose routes are fixed in
 * LoopbackServer and HostileServer. Each test starts a load, then runs frames (pumpUntil, or
 * waitForNetwork followed by Loop::pump) until a Recorder or BodyTaker sees a final event, and
 * compares the events in order with the expected list. The fixture writes the application folder's
 * files before every test, so relative and app:/ URLs resolve into that folder. Cases that read
 * rt::net::figures() call Loop::resetForTests first. URL classification, URLVariables encoding and
 * navigateToURL's filtering are checked without any server.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <fstream>
#include <functional>
#include <thread>

#include <zlib.h>

#include "rt/core/Trace.h"
#include "rt/core/Function.h"
#include "rt/files/ByteArray.h"
#include "rt/files/ByteBlock.h"
#include "rt/files/File.h"
#include "rt/net/Fetch.h"
#include "rt/net/NavigateToURL.h"
#include "rt/net/URLLoader.h"
#include "rt/net/URLStream.h"
#include "rt/net/URLVariables.h"
#include "rt/system/HTTPStatusEvent.h"
#include "rt/system/IOErrorEvent.h"
#include "rt/system/Loop.h"
#include "rt/system/ProgressEvent.h"
#include "support/AppFolder.h"
#include "support/LoopbackServer.h"
#include "support/Pump.h"

using rt::URLLoader;
using rt::URLRequest;

namespace {

using marbek::testing::kLoopbackWaitMs;

// The loopback server of these tests and its fixed set of routes.
class LoopbackServer {
public:
    // All routes are registered here, before start() is called at the end of the constructor.
    LoopbackServer() {
        server_.get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello world", "text/plain"); });
        server_.get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            std::string q;
            // Joins the query parameters as "name:value" pairs separated by ";", so a=1 and b="x
            // y&z" come back as "a:1;b:x y&z", showing how the client encoded them.
            for (auto& [k, v] : req.params) q += (q.empty() ? "" : ";") + k + ":" + v;
            res.set_content(q, "text/plain");
        });
        server_.post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // Answers "Content-Type|body", so a test sees both the header the client chose and the
            // exact bytes of the encoded body.
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        // Answers nothing until the server is shut down: for the request time limit.
        server_.get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(stallMutex_);
            // Blocks until released_ is set, which only the destructor does; the predicate also
            // covers spurious wakeups.
            stallCv_.wait(lock, [this] { return released_; });
            res.set_content("late", "text/plain");
        });
        server_.get("/vars", [](const httplib::Request&, httplib::Response& res) { res.set_content("a=1&b=two%20words", "text/plain"); });
        server_.get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        // The same bytes as /big, in one answer that states its length.
        server_.get("/sized", [](const httplib::Request&, httplib::Response& res) {
            // Byte i is i % 251, the same pattern /big sends, so one check fits both routes;
            // set_content gives this answer a stated length.
            std::string body(kBigSize, '\0');
            for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i % 251);
            res.set_content(body, "application/octet-stream");
        });
        server_.get("/big", [](const httplib::Request&, httplib::Response& res) {
            // The provider is called with the number of bytes sent so far and sends at most 16384
            // from there: at offset 294912 it sends the last 5088 bytes, and the next call, at
            // 300000, ends the answer.
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= kBigSize) {
                    sink.done();
                    return true;
                }
                std::string chunk(std::min<size_t>(16384, kBigSize - offset), '\0');
                for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>((offset + i) % 251);
                // Returning the result of write stops the provider once the client no longer takes
                // data.
                return sink.write(chunk.data(), chunk.size());
            });
        });
        server_.start();
    }
    // Releases any /stall handler still waiting before the server is stopped, so that no handler
    // is left blocked while the server shuts down.
    ~LoopbackServer() {
        {
            std::lock_guard<std::mutex> lock(stallMutex_);
            released_ = true;
        }
        stallCv_.notify_all();
        server_.stop();
    }
    std::string url(const std::string& path) const { return server_.url(path); }
    // The size of both /big and /sized; the tests expect an answer this big to arrive in more than
    // one chunk.
    static constexpr size_t kBigSize = 300000;

private:
    std::mutex stallMutex_;
    std::condition_variable stallCv_;
    // Guarded by stallMutex_; once the destructor sets it, it stays true.
    bool released_ = false;
    marbek::testing::LoopbackServer server_;
};

// A port nobody listens on: bound without listening, and released again.
int closedPort() {
    // Binding to port 0 lets the system pick a free port, getsockname reads which one it picked,
    // and closing frees it again, so nothing listens there afterwards.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    // sin_port is held in network byte order, hence ntohs.
    return ntohs(addr.sin_port);
}

// Records the events of a dispatcher as "type" or "type:detail".
struct Recorder {
    std::vector<std::string> events;
    std::vector<double> progress;
    void attach(rt::EventDispatcher& d) {
        // One listener for each event type the tests expect; each captures `this`, so the Recorder
        // must stay alive as long as the dispatcher can still send events.
        for (const char* type : {"open", "httpStatus", "complete", "ioError", "securityError", "progress"}) {
            d.addEventListener(type, rt::fn([this](rt::Event& e) {
                std::string s = e.type();
                // HTTP status events are recorded with their code, e.g. "httpStatus:404".
                if (auto h = dynamic_cast<rt::HTTPStatusEvent*>(&e)) s += ":" + std::to_string(h->status());
                if (auto p = dynamic_cast<rt::ProgressEvent*>(&e)) {
                    progress.push_back(p->bytesLoaded);
                    // Every progress value goes into `progress`, but a run of progress events
                    // makes only one "progress" entry in events, so a load in three chunks still
                    // records open, progress, complete.
                    if (!events.empty() && events.back() == "progress") return;  // one entry for a run of chunks
                }
                events.push_back(s);
            }));
        }
    }
    // A load is over once the last recorded event is complete, ioError or securityError; pumpUntil
    // polls this.
    bool finished() const {
        return !events.empty() && (events.back() == "complete" || events.back() == "ioError" || events.back() == "securityError");
    }
};

bool pumpUntil(const std::function<bool()>& done, int maxFrames = 600) {
    // Waits up to kLoopbackWaitMs each frame and returns false if done() is still false after
    // maxFrames frames.
    return marbek::testing::pumpUntil(done, maxFrames, kLoopbackWaitMs);
}

class Network : public ::testing::Test {
protected:
    void SetUp() override {
        // The 31-byte gameconfig.xml and vars.txt, written as URL variables, are the files the
        // local-load tests read.
        std::filesystem::create_directories(app_.path() + "/assets/xml");
        std::ofstream(app_.path() + "/assets/xml/gameconfig.xml") << "<data><gameid>7</gameid></data>";
        std::ofstream(app_.path() + "/vars.txt") << "x=1&y=%E4%B8%AD";
    }
    std::pair<std::shared_ptr<URLLoader>, std::shared_ptr<Recorder>> start(const std::string& url,
                                                                            const char* format = "text") {
        // dataFormat is set before load(), since it decides what data holds once the load
        // completes.
        auto loader = URLLoader::make();
        loader->dataFormat = format;
        auto rec = std::make_shared<Recorder>();
        rec->attach(*loader);
        loader->load(URLRequest(url));
        // Events must come from the loop, never from inside load(), so listeners added right after
        // load() still hear them all.
        EXPECT_TRUE(rec->events.empty()) << "an event came inside load()";
        EXPECT_TRUE(pumpUntil([&] { return rec->finished(); })) << url;
        // The loader is returned together with its recorder so that the caller keeps both alive.
        return {loader, rec};
    }
    marbek::testing::AppFolder app_;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(Network, LocalPathsAreRelativeToTheApplicationFolderWithoutTheirQuery) {
    struct Case { const char* url; const char* format; Events events; const char* text; };
    const Case cases[] = {
        {"assets/xml/gameconfig.xml?0.6180339887", "text", {"open", "progress", "complete"}, "<data><gameid>7</gameid></data>"},
        {"app:/assets/xml/gameconfig.xml#frag", "text", {"open", "progress", "complete"}, "<data><gameid>7</gameid></data>"},
        {"assets/xml/missing.xml?1", "text", {"open", "ioError"}, ""},
        {"ftp://example.invalid/file", "text", {"securityError"}, ""},
        {"javascript:alert(1)", "text", {"securityError"}, ""},
    };
    for (const auto& c : cases) {
        auto [loader, rec] = start(c.url, c.format);
        EXPECT_EQ(rec->events, c.events) << c.url;
        // Only a completed load has text to compare.
        if (rec->events.back() == "complete") EXPECT_EQ(loader->data.toString(), c.text) << c.url;
    }
    auto [bin, r1] = start("assets/xml/gameconfig.xml", "binary");
    auto bytes = bin->data.as<rt::ByteArray>();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->toString(), "<data><gameid>7</gameid></data>");
    // Both figures equal the file's 31 bytes once the binary load completes.
    EXPECT_EQ(bin->bytesLoaded, 31);
    EXPECT_EQ(bin->bytesTotal, 31);
    auto [vars, r2] = start("vars.txt", "variables");
    // The "variables" format parses the file into URLVariables, so y comes back percent-decoded.
    EXPECT_EQ(vars->data.get("y").toString(), "中");
}

TEST_F(Network, LocalLoadsChainedFromCompletionsEndInOneFrameButNeverInsideTheirCall) {
    // Each load starts in the completion (or failure) of the one before, as
    // the game's start-up chains its files: text, then a stream, then a
    // missing file, then bytes again. The bytes are at hand, so the whole
    // chain ends in the frame that began it; every load still answers after
    // the call that started it has returned.
    std::ofstream(app_.path() + "/data.bin", std::ios::binary).write("\x01\x02\x03", 3);
    std::vector<std::string> log;
    std::vector<std::shared_ptr<rt::EventDispatcher>> keep;
    std::function<void(size_t)> step;
    const std::vector<std::string> urls = {"assets/xml/gameconfig.xml?1", "data.bin", "missing.xml",
                                           "app:/vars.txt"};
    // step(i) starts load i with `next` as its final listener; `next` logs the event and calls
    // step(i + 1), so every load after the first starts inside the listener of the one before.
    step = [&](size_t i) {
        if (i == urls.size()) return;
        auto next = [&, i](rt::Event& e) {
            log.push_back(std::to_string(i) + ":" + e.type());
            step(i + 1);
        };
        std::shared_ptr<rt::EventDispatcher> d;
        // Index 1 is read as a stream that listens only for complete; the others are loaders that
        // also hear ioError, which "missing.xml" ends in.
        if (i == 1) {
            auto stream = rt::URLStream::make();
            stream->addEventListener("complete", rt::fn(next));
            stream->load(URLRequest(urls[i]));
            d = stream;
        } else {
            auto loader = URLLoader::make();
            loader->addEventListener("complete", rt::fn(next));
            loader->addEventListener("ioError", rt::fn(next));
            loader->load(URLRequest(urls[i]));
            d = loader;
        }
        // keep holds every dispatcher, so none is destroyed before its events arrive.
        keep.push_back(d);
        log.push_back(std::to_string(i) + ":started");
    };
    step(0);
    // Right after step(0) only load 0 has started: nothing is answered inside load().
    EXPECT_EQ(log, (Events{"0:started"}));
    // One pump runs the whole chain, including the loads started during that pump by earlier
    // completions.
    rt::Loop::instance().pump();
    EXPECT_EQ(log, (Events{"0:started", "0:complete", "1:started", "1:complete", "2:started", "2:ioError",
                           "3:started", "3:complete"}));
    EXPECT_EQ(std::static_pointer_cast<URLLoader>(keep[3])->data.toString(), "x=1&y=%E4%B8%AD");
    // No fetch is left running once the chain ends.
    EXPECT_EQ(rt::net::activeFetches(), 0u);
}

TEST_F(Network, HttpSuccessNotFoundAndRefused) {
    LoopbackServer server;
    struct Case { std::string url; Events events; const char* text; };
    // A 404 gives its status and then ioError, with no progress or complete; a refused connection
    // gives no status at all.
    const Case cases[] = {
        {server.url("/hello"), {"open", "httpStatus:200", "progress", "complete"}, "hello world"},
        {server.url("/missing"), {"open", "httpStatus:404", "ioError"}, nullptr},
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/x", {"open", "ioError"}, nullptr},
    };
    for (const auto& c : cases) {
        auto [loader, rec] = start(c.url);
        EXPECT_EQ(rec->events, c.events) << c.url;
        if (c.text) EXPECT_EQ(loader->data.toString(), c.text);
        else EXPECT_TRUE(loader->data.isUndefined()) << c.url;
    }
    EXPECT_EQ(rt::net::activeFetches(), 0u);
}

TEST_F(Network, RequestDataTravelsInTheQueryOrTheBody) {
    LoopbackServer server;
    auto vars = rt::URLVariables::make();
    vars->set("a", 1);
    // A value with a space and an ampersand makes the encoding visible on both routes.
    vars->set("b", "x y&z");
    {
        auto loader = URLLoader::make();
        Recorder rec;
        rec.attach(*loader);
        URLRequest req(server.url("/echo"));
        // The method is given in lower case; for GET the variables travel in the query, and the
        // server decodes them back to "x y&z".
        req.setMethod("get");
        req.data = vars;
        loader->load(req);
        ASSERT_TRUE(pumpUntil([&] { return rec.finished(); }));
        EXPECT_EQ(loader->data.toString(), "a:1;b:x y&z");
    }
    {
        auto loader = URLLoader::make();
        Recorder rec;
        rec.attach(*loader);
        URLRequest req(server.url("/echo"));
        req.setMethod("POST");
        req.data = vars;
        loader->load(req);
        ASSERT_TRUE(pumpUntil([&] { return rec.finished(); }));
        // For POST they travel form-encoded in the body, with the space as %20 and "&" as %26.
        EXPECT_EQ(loader->data.toString(), "application/x-www-form-urlencoded|a=1&b=x%20y%26z");
    }
    auto [v, rec] = start(server.url("/vars"), "variables");
    EXPECT_EQ(v->data.get("b").toString(), "two words");
}

TEST_F(Network, RequestsAreBoundedInTime) {
    const auto defaults = rt::net::timeouts();
    // The defaults are a 10 s limit to connect and a 60 s limit on the whole request.
    EXPECT_EQ(defaults.connectMs, 10000);
    EXPECT_EQ(defaults.totalMs, 60000);
    LoopbackServer server;
    // A server that never answers: the whole-request limit ends the fetch.
    rt::net::setTimeouts({defaults.connectMs, 200});
    auto [loader, rec] = start(server.url("/stall"));
    rt::net::setTimeouts(defaults);
    // The time limit ends the load in ioError without an HTTP status, since /stall never sends its
    // headers.
    EXPECT_EQ(rec->events, (Events{"open", "ioError"}));
    EXPECT_TRUE(loader->data.isUndefined());
}

TEST_F(Network, StreamGivesProgressForEveryChunkBeforeComplete) {
    LoopbackServer server;
    auto stream = rt::URLStream::make();
    std::vector<uint8_t> received;
    std::vector<std::string> order;
    int progressEvents = 0;
    double lastLoaded = 0;
    stream->addEventListener("progress", rt::fn([&](rt::Event& e) {
        auto& p = static_cast<rt::ProgressEvent&>(e);
        ++progressEvents;
        // bytesLoaded must strictly increase from one progress event to the next.
        EXPECT_GT(p.bytesLoaded, lastLoaded);
        lastLoaded = p.bytesLoaded;
        // Everything announced so far is readable now.
        EXPECT_EQ(received.size() + stream->bytesAvailable(), static_cast<size_t>(p.bytesLoaded));
        while (stream->bytesAvailable()) received.push_back(static_cast<uint8_t>(stream->readUnsignedByte()));
        if (order.empty() || order.back() != "progress") order.push_back("progress");
    }));
    stream->addEventListener("complete", rt::fn([&] { order.push_back("complete"); }));
    stream->addEventListener("ioError", rt::fn([&] { order.push_back("ioError"); }));
    stream->load(URLRequest(server.url("/big")));
    // The stream reports connected as soon as load() returns.
    EXPECT_TRUE(stream->connected());
    ASSERT_TRUE(pumpUntil([&] { return !order.empty() && order.back() != "progress"; }));
    EXPECT_EQ(order, (Events{"progress", "complete"}));
    EXPECT_GT(progressEvents, 1);  // 300 kB arrive in several chunks
    EXPECT_FALSE(stream->connected());
    ASSERT_EQ(received.size(), LoopbackServer::kBigSize);
    // Every 9973rd byte is checked against the i % 251 pattern the server sends.
    for (size_t i = 0; i < received.size(); i += 9973) ASSERT_EQ(received[i], i % 251) << i;
    // Everything has been read in the progress listener, so one more read finds nothing left.
    EXPECT_THROW(stream->readByte(), rt::EOFError);
    EXPECT_THROW(stream->close(), rt::IOError);  // no longer connected
}

namespace {

// A fetch listener that keeps the answer's body whole: what it heard, in order
// ("data" once for a run of chunks), where every chunk's bytes lay, and the body.
struct BodyTaker : rt::net::FetchListener {
    std::vector<std::string> events;
    // The buffer address each onData call passed, so a test can check it against the buffer
    // finally handed over.
    std::vector<const uint8_t*> chunkData;
    std::vector<size_t> chunkSizes;
    // The third argument of each onData call, i.e. the bytes received so far.
    std::vector<double> loaded;
    std::shared_ptr<const rt::ByteBlock> body;
    int bodies = 0;
    std::function<void()> onChunk;  // run after a chunk is recorded
    bool refuses = false;  // the body, from its first bytes

    // Collapses a run of "data" into one entry and records every other event as it comes.
    void note(const std::string& e) {
        if (e != "data" || events.empty() || events.back() != "data") events.push_back(e);
    }
    // Returning true is what makes the fetch call takeBody; the tests expect it once, just before
    // complete.
    bool takesBody() const override { return true; }
    void takeBody(std::shared_ptr<const rt::ByteBlock> b) override {
        ++bodies;
        body = std::move(b);
        note("body");
    }
    void onOpen() override { note("open"); }
    void onData(const uint8_t* data, size_t size, double l, double) override {
        chunkData.push_back(data);
        chunkSizes.push_back(size);
        loaded.push_back(l);
        note("data");
        if (onChunk) onChunk();
    }
    // Judges nothing but the refuses flag; the bytes are ignored.
    bool refusesBody(const uint8_t*, size_t) override { return refuses; }
    void onComplete() override { note("complete"); }
    void onIOError(const std::string&) override { note("ioError"); }
    // complete and ioError are the only final events a fetch listener hears here.
    bool finished() const { return !events.empty() && (events.back() == "complete" || events.back() == "ioError"); }
    double lastLoaded() const { return loaded.empty() ? 0 : loaded.back(); }
};

}  // namespace

// A listener that keeps the body whole is handed the one buffer the fetch
// built, not a copy: each chunk's progress shows the body so far in that
// same buffer (an answer that states its length never moves it), and the
// buffer goes over once, just before "complete". A failed fetch hands none.
TEST_F(Network, AListenerKeepingTheBodyGetsTheFetchsOwnBufferWithProgressForEveryChunk) {
    LoopbackServer server;
    struct Case {
        const char* path;
        Events events;
        bool statedLength;
    };
    const Case cases[] = {
        {"/sized", {"open", "data", "body", "complete"}, true},
        {"/big", {"open", "data", "body", "complete"}, false},  // chunked: grows as it comes
        {"/missing", {"open", "ioError"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case starts from a fresh loop, so figures() checked at the end concern this fetch
        // only.
        rt::Loop::instance().resetForTests();
        auto taker = std::make_shared<BodyTaker>();
        rt::net::FetchRequest request;
        request.url = server.url(c.path);
        rt::net::fetch(std::move(request), taker);
        ASSERT_TRUE(pumpUntil([&] { return taker->finished(); }));
        EXPECT_EQ(taker->events, c.events);
        if (c.events.back() != "complete") {
            EXPECT_EQ(taker->bodies, 0);
            continue;
        }
        ASSERT_EQ(taker->bodies, 1);
        ASSERT_EQ(taker->body->size(), LoopbackServer::kBigSize);
        for (size_t i = 0; i < taker->body->size(); i += 997) ASSERT_EQ(taker->body->data()[i], i % 251) << i;
        EXPECT_GT(taker->chunkData.size(), 1u) << "300 kB arrive in several chunks";
        for (size_t i = 0; i < taker->chunkData.size(); ++i) {
            // Each onData call's size equals the loaded count, so data and size describe the whole
            // body so far rather than just the latest chunk.
            EXPECT_EQ(taker->chunkSizes[i], static_cast<size_t>(taker->loaded[i])) << "the body so far, chunk " << i;
            if (c.statedLength) EXPECT_EQ(taker->chunkData[i], taker->body->data()) << "moved at chunk " << i;
        }
        EXPECT_EQ(taker->chunkData.back(), taker->body->data()) << "the last chunk's buffer is the one handed over";
        EXPECT_EQ(taker->loaded.back(), static_cast<double>(LoopbackServer::kBigSize));
        // After the handover the network layer holds none of the body's bytes.
        EXPECT_EQ(rt::net::figures().bytesHeld, 0u);
    }
}

// A fetch cancelled from its own progress hands no body and says nothing more.
TEST_F(Network, ACancelledFetchHandsNoBody) {
    LoopbackServer server;
    rt::Loop::instance().resetForTests();
    auto taker = std::make_shared<BodyTaker>();
    rt::net::FetchRequest request;
    request.url = server.url("/sized");
    const rt::net::FetchId id = rt::net::fetch(std::move(request), taker);
    // Set after fetch() returns but before any frame runs, so the first chunk already sees it and
    // cancels from inside its own progress.
    taker->onChunk = [id] { rt::net::cancel(id); };
    ASSERT_TRUE(pumpUntil([&] { return rt::net::activeFetches() == 0; }));
    // Extra frames give any event still queued the chance to arrive before the check.
    for (int i = 0; i < 20; ++i) {
        rt::net::waitForNetwork(5);
        rt::Loop::instance().pump();
    }
    // The cancel leaves the events at open and data: no body, complete or ioError follows.
    EXPECT_EQ(taker->events, (Events{"open", "data"}));
    EXPECT_EQ(taker->chunkData.size(), 1u);
    EXPECT_EQ(taker->bodies, 0);
}

// A listener that keeps the body may refuse it from its first bytes: the
// transfer ends there, the rest of the answer unread, and the listener hears
// the chunk it judged, then an I/O error, or nothing more once it cancelled.
// The transfer is driven to its end with no task run in between, as a
// headless run does, so only the fetch itself can stop the reading.
TEST_F(Network, ABodyRefusedFromItsFirstBytesIsNotReadFurther) {
    LoopbackServer server;
    struct Case {
        const char* what;
        bool refuses, cancels;
        Events events;
    };
    const Case cases[] = {
        {"kept", false, false, {"open", "data", "body", "complete"}},
        {"refused", true, false, {"open", "data", "ioError"}},
        {"refused, then cancelled by the listener", true, true, {"open", "data"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::Loop::instance().resetForTests();
        auto taker = std::make_shared<BodyTaker>();
        taker->refuses = c.refuses;
        rt::net::FetchRequest request;
        request.url = server.url("/sized");
        const rt::net::FetchId id = rt::net::fetch(std::move(request), taker);
        if (c.cancels) taker->onChunk = [id] { rt::net::cancel(id); };
        rt::Loop::instance().pump();  // the transfer starts
        ASSERT_TRUE(rt::net::finishTransfers(10000));
        // mostBytesHeld is read right after the transfer ends, before pumpUntil runs any listener
        // task.
        const size_t read = rt::net::figures().mostBytesHeld;
        ASSERT_TRUE(pumpUntil([&] { return rt::net::activeFetches() == 0; }));
        rt::Loop::instance().pump();  // anything still to come would come now
        EXPECT_EQ(taker->events, c.events);
        if (c.refuses) {
            // After a refusal the fetch must have held well under 64 KiB of the 300000-byte
            // answer; a kept body is read whole.
            EXPECT_LT(read, size_t{64} << 10) << "read on after the refusal";
            EXPECT_EQ(taker->chunkData.size(), 1u);
            EXPECT_EQ(taker->bodies, 0);
        } else {
            EXPECT_EQ(read, LoopbackServer::kBigSize);
        }
    }
}

// A frame takes in a bounded share of the answers' bytes: an answer lying
// whole in the socket arrives over several frames, none reading much more
// than kAnswerBytesPerFrame of it, and still arrives whole.
TEST_F(Network, AFrameReadsABoundedShareOfAnAnswerAlreadyAtHand) {
    // 1 MiB, which the server writes in sixteen 64 KiB pieces.
    constexpr size_t kSize = 1u << 20;  // loopback sockets hold it whole unread
    std::mutex m;
    std::condition_variable cv;
    bool written = false;
    marbek::testing::LoopbackServer server;
    server.get("/whole", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(kSize, "application/octet-stream", [&](size_t offset, size_t, httplib::DataSink& sink) {
            std::string piece(std::min<size_t>(64u << 10, kSize - offset), '\0');
            for (size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<char>((offset + i) % 251);
            if (!sink.write(piece.data(), piece.size())) return false;
            // Only the piece that ends the answer signals `written`.
            if (offset + piece.size() == kSize) {
                std::lock_guard<std::mutex> lock(m);
                written = true;
                cv.notify_all();
            }
            return true;
        });
    });
    server.start();
    rt::Loop::instance().resetForTests();
    auto taker = std::make_shared<BodyTaker>();
    rt::net::FetchRequest request;
    request.url = server.url("/whole");
    // maxBytes is raised to the answer's size so that the size limit is not what ends the fetch.
    request.maxBytes = kSize;
    rt::net::fetch(std::move(request), taker);
    // Waits until the server has logged the request, so the answer is being written.
    ASSERT_TRUE(pumpUntil([&] { return !server.log().empty(); }));
    {
        std::unique_lock<std::mutex> lock(m);
        // The frames below start only once the whole answer lies in the socket, so every frame has
        // more bytes available than it may take.
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(30), [&] { return written; }));
    }
    std::vector<double> perFrame;
    // Each frame waits for the network, pumps once and records how much bytesLoaded grew, until
    // the fetch ends or 600 frames have run.
    for (int i = 0; i < 600 && !taker->finished(); ++i) {
        const double before = taker->lastLoaded();
        rt::net::waitForNetwork(kLoopbackWaitMs);
        rt::Loop::instance().pump();
        perFrame.push_back(taker->lastLoaded() - before);
    }
    ASSERT_TRUE(taker->finished());
    EXPECT_EQ(taker->events.back(), "complete");
    ASSERT_TRUE(taker->body);
    ASSERT_EQ(taker->body->size(), kSize);
    for (size_t i = 0; i < kSize; i += 4093) ASSERT_EQ(taker->body->data()[i], i % 251) << i;
    const double most = *std::max_element(perFrame.begin(), perFrame.end());
    // No frame may take in more than kAnswerBytesPerFrame plus 32 KiB.
    EXPECT_LE(most, static_cast<double>(rt::net::kAnswerBytesPerFrame + (32u << 10))) << "one frame read " << most;
}

TEST_F(Network, LocalStreamChunksAndEndianReads) {
    // The six bytes are 01 00 00 00 00 02: read little-endian, the int 01 00 00 00 is 1 and the
    // short 00 02 is 0x0200.
    std::ofstream(app_.path() + "/data.bin", std::ios::binary).write("\x01\x00\x00\x00\x00\x02", 6);
    auto stream = rt::URLStream::make();
    stream->setEndian(rt::Endian::LITTLE);
    Recorder rec;
    rec.attach(*stream);
    int32_t first = 0;
    uint32_t second = 0;
    stream->addEventListener("complete", rt::fn([&] {
        // The reads run in the complete listener, by which time all six bytes are available.
        first = stream->readInt();
        second = stream->readUnsignedShort();
    }));
    stream->load(URLRequest("data.bin"));
    ASSERT_TRUE(pumpUntil([&] { return rec.finished(); }));
    EXPECT_EQ(rec.events, (Events{"open", "progress", "complete"}));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0x0200u);
}

TEST_F(Network, ClosingStopsEveryFurtherEvent) {
    LoopbackServer server;
    for (const std::string& url : {server.url("/big"), std::string("assets/xml/gameconfig.xml")}) {
        auto loader = URLLoader::make();
        Recorder rec;
        rec.attach(*loader);
        loader->load(URLRequest(url));
        // close() right after load(): neither the remote nor the local load may report anything
        // afterwards, not even open.
        loader->close();
        // Twenty frames, each waiting up to 5 ms for the network, give any late event the chance
        // to arrive.
        for (int i = 0; i < 20; ++i) {
            rt::net::waitForNetwork(5);
            rt::Loop::instance().pump();
        }
        EXPECT_TRUE(rec.events.empty()) << url;
    }
    EXPECT_EQ(rt::net::activeFetches(), 0u);
}

TEST_F(Network, ACloseOrASecondLoadAbandonsTheRunningFetchOfEitherLoader) {
    LoopbackServer server;
    const std::string vars = "x=1&y=%E4%B8%AD";
    // Gives loader and stream the same four operations so one loop covers both; received reads a
    // loader's data or a stream's remaining bytes as text.
    struct Kind {
        const char* name;
        std::function<std::shared_ptr<rt::EventDispatcher>()> make;
        std::function<void(rt::EventDispatcher&, const std::string&)> load;
        std::function<void(rt::EventDispatcher&)> close;
        std::function<std::string(rt::EventDispatcher&)> received;
    } kinds[] = {
        {"loader", [] { return URLLoader::make(); },
         [](rt::EventDispatcher& d, const std::string& url) { static_cast<URLLoader&>(d).load(URLRequest(url)); },
         [](rt::EventDispatcher& d) { static_cast<URLLoader&>(d).close(); },
         [](rt::EventDispatcher& d) { return static_cast<URLLoader&>(d).data.toString(); }},
        {"stream", [] { return rt::URLStream::make(); },
         [](rt::EventDispatcher& d, const std::string& url) { static_cast<rt::URLStream&>(d).load(URLRequest(url)); },
         [](rt::EventDispatcher& d) { static_cast<rt::URLStream&>(d).close(); },
         [](rt::EventDispatcher& d) {
             auto& s = static_cast<rt::URLStream&>(d);
             return s.readUTFBytes(s.bytesAvailable());
         }},
    };
    for (const Kind& kind : kinds) {
        for (const std::string& first : {server.url("/big"), std::string("assets/xml/gameconfig.xml")}) {
            for (bool loadAgain : {false, true}) {
                SCOPED_TRACE(std::string(kind.name) + " " + first + (loadAgain ? " loaded again" : " closed"));
                auto d = kind.make();
                Recorder rec;
                rec.attach(*d);
                kind.load(*d, first);
                // A second load on the same object replaces the first, so only vars.txt's text may
                // come back, whatever the first URL was.
                if (loadAgain) kind.load(*d, "vars.txt");
                else kind.close(*d);
                // Only a second load has events to wait for; a closed load is given the frames
                // below and then expected to be silent.
                if (loadAgain) ASSERT_TRUE(pumpUntil([&] { return rec.finished(); }));
                for (int i = 0; i < 20; ++i) {
                    rt::net::waitForNetwork(5);
                    rt::Loop::instance().pump();
                }
                if (loadAgain) {
                    EXPECT_EQ(rec.events, (Events{"open", "progress", "complete"}));
                    EXPECT_EQ(kind.received(*d), vars) << "nothing of the first fetch";
                } else {
                    EXPECT_TRUE(rec.events.empty());
                }
                // Either way, no fetch is left running.
                EXPECT_EQ(rt::net::activeFetches(), 0u);
            }
        }
    }
}

TEST(URLVariables, EncodeAndDecode) {
    struct Case { const char* text; const char* name; const char* value; };
    const Case cases[] = {
        {"a=1&b=2", "b", "2"}, {"name=two+words", "name", "two words"}, {"q=%E4%B8%AD%26", "q", "中&"}, {"e=", "e", ""},
        {"x=1&&y=2", "y", "2"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::URLVariables(c.text).get(c.name).toString(), c.value) << c.text;
    rt::URLVariables repeated("k=1&k=2&k=3");
    // A repeated name becomes an array of its three values, and toString writes them back in their
    // order.
    EXPECT_EQ(repeated.get("k").asArray()->length(), 3u);
    EXPECT_EQ(repeated.toString(), "k=1&k=2&k=3");
    rt::URLVariables v;
    v.set("id", 42);
    v.set("text", "a b/ü");
    // toString writes a space as %20, "/" as %2F and a non-ASCII character as its UTF-8 bytes,
    // each percent-encoded.
    EXPECT_EQ(v.toString(), "id=42&text=a%20b%2F%C3%BC");
    // A pair without "=" is an error.
    EXPECT_THROW(rt::URLVariables("novalue"), rt::Error);
}

TEST(NavigateToURL, OpensOnlyHttpAndHttpsAndAlwaysLogs) {
    std::vector<std::string> opened;
    // The opener records URLs instead of opening them.
    rt::setUrlOpener([&](const std::string& u) { opened.push_back(u); });
    rt::setBrowserEnabled(true);
    for (const char* url : {"https://example.com/app?id=1", "http://example.com", "file:///etc/passwd", "javascript:x",
                            "mailto:a@b.c", "assets/local.html"})
        rt::navigateToURL(URLRequest(url), "_blank");
    // Only the http and https links reach the opener; the file, javascript, mailto and relative
    // ones do not.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/app?id=1", "http://example.com"}));
    // --no-browser switches browsing off, after which even an https link is not opened.
    rt::configureBrowserFromArgs({"marbek", "--no-browser"});
    EXPECT_FALSE(rt::browserEnabled());
    rt::navigateToURL(URLRequest("https://example.com/later"));
    EXPECT_EQ(opened.size(), 2u);
    rt::setUrlOpener(nullptr);

    // A refused link is logged without its query, which may hold an app's id.
    std::vector<std::string> lines;
    // setTraceSink returns the sink it replaces, which is put back right after the call.
    auto previous = rt::setTraceSink([&lines](const std::string& line) { lines.push_back(line); });
    rt::navigateToURL(URLRequest("store-app://reviews.store.invalid/write?id=9876543210"));
    rt::setTraceSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("store-app://reviews.store.invalid/write"), std::string::npos) << lines[0];
    // The id in the query must not appear anywhere in the logged line.
    EXPECT_EQ(lines[0].find("9876543210"), std::string::npos) << lines[0];
}

TEST(Fetch, ClassifiesUrls) {
    // Local paths are resolved against this folder in the cases below.
    rt::File::setApplicationDirectory("/opt/game");
    struct Case { const char* url; rt::net::UrlKind kind; const char* path; };
    using K = rt::net::UrlKind;
    // A leading "/" still resolves inside the application folder, percent escapes are decoded
    // once, a file: URL with a host is refused, the scheme's case does not matter, and ".." is
    // allowed only while the path stays inside the folder, also when the dots are percent-encoded.
    const Case cases[] = {
        {"0_UI.swf", K::Local, "/opt/game/0_UI.swf"},
        {"assets/xml/task.xml?0.5", K::Local, "/opt/game/assets/xml/task.xml"},
        {"app:/2_Model.zip", K::Local, "/opt/game/2_Model.zip"},
        {"/etc/passwd?x", K::Local, "/opt/game/etc/passwd"},
        {"assets/a%20b%3F.png?v=1", K::Local, "/opt/game/assets/a b?.png"},
        {"app:/x%2Ey%00", K::Local, "/opt/game/x.y%00"},
        {"file:///tmp/a%20b.png", K::Local, "/tmp/a b.png"},
        {"file://otherhost/x", K::Forbidden, ""},
        {"HTTPS://example.com/x", K::Remote, ""},
        {"ftp://example.com/x", K::Forbidden, ""},
        {"data:text/plain,hi", K::Forbidden, ""},
        {"assets/../0_UI.swf", K::Local, "/opt/game/0_UI.swf"},
        {"../secret.txt", K::Forbidden, ""},
        {"assets/../../etc/passwd", K::Forbidden, ""},
        {"%2E%2E/etc/passwd", K::Forbidden, ""},
        {"app:/a/../../b", K::Forbidden, ""},
        {"app-storage:/../save4.txt", K::Forbidden, ""},
    };
    for (const auto& c : cases) {
        std::string path;
        // The resolved path is compared only for Local results; the others leave no path to check.
        EXPECT_EQ(rt::net::classifyUrl(c.url, &path), c.kind) << c.url;
        if (c.kind == K::Local) EXPECT_EQ(path, c.path) << c.url;
    }
    rt::Loop::instance().resetForTests();  // forgets the folder
}

namespace {

// zlib's gzip wrapping of `n` zero bytes: a few kilobytes that inflate a
// thousandfold.
std::string gzipOfZeros(size_t n) {
    z_stream zs{};
    // Window bits 15 + 16 make zlib write a gzip wrapper; level 9 and memory level 9 are the
    // highest settings.
    deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    // deflateBound plus a margin lets a single Z_FINISH call write the whole output.
    std::string out(deflateBound(&zs, n) + 64, '\0');
    std::vector<uint8_t> zeros(n, 0);
    zs.next_in = zeros.data();
    zs.avail_in = static_cast<uInt>(n);
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    // total_out trims the string to the bytes actually written.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// A server that answers as an attacker would: far too much, a small gzip
// answer that inflates far beyond any limit, a length it never sends.
class HostileServer {
public:
    // bomb_ is 64 MiB of zeros, compressed once when the server is built.
    HostileServer() : bomb_(gzipOfZeros(64u << 20)) {
        // 200 MB in 64 KiB chunks, until the client hangs up.
        server_.get("/endless", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/xml", [](size_t offset, httplib::DataSink& sink) {
                // The answer would end only after 200 MiB, far past any limit; each call sends 64
                // KiB of 'x', whatever the offset.
                if (offset >= (200u << 20)) {
                    sink.done();
                    return true;
                }
                const std::string chunk(65536, 'x');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        server_.get("/bomb", [this](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Encoding", "gzip");
            // Sent with Content-Encoding gzip, so the client inflates it as it arrives.
            res.set_content(bomb_, "text/xml");
        });
        server_.get("/small", [](const httplib::Request&, httplib::Response& res) { res.set_content("<a/>", "text/xml"); });
        server_.start();
    }
    std::string url(const std::string& path) const { return server_.url(path); }

private:
    // Declared before server_, so it is built before the server, and the /bomb handler, which
    // reads it through `this`, can only answer after that.
    std::string bomb_;
    marbek::testing::LoopbackServer server_{60};
};

}  // namespace

// Whatever the server sends, a list's answer is cut off at its limit while it
// streams (after content decoding), the fetch ends in ioError, and the frames
// go on: the bytes the network layer holds never pass the limit by more than
// one chunk.
TEST_F(Network, OversizedAnswersAreCutOffWhileTheyStream) {
    HostileServer server;
    for (const char* path : {"/endless", "/bomb"}) {
        SCOPED_TRACE(path);
        rt::Loop::instance().resetForTests();
        // start() loads as text, so the text answer limit applies.
        auto [loader, rec] = start(server.url(path));
        EXPECT_EQ(rec->events.back(), "ioError");
        EXPECT_TRUE(loader->data.isUndefined());
        const auto figures = rt::net::figures();
        // At its peak the network layer held at most kTextAnswerLimit plus one 64 KiB chunk.
        EXPECT_LE(figures.mostBytesHeld, rt::net::kTextAnswerLimit + (64u << 10));
        // Nothing is still held once the fetch has ended in ioError.
        EXPECT_EQ(figures.bytesHeld, 0u);
    }
}

// Many requests at once: at most six transfers run, the others wait their
// turn, and every request is answered.
TEST_F(Network, AtMostSixTransfersRunTheRestWaitInOrder) {
    HostileServer server;
    constexpr int kRequests = 40;
    std::vector<std::shared_ptr<URLLoader>> loaders;
    std::vector<int> order;
    for (int i = 0; i < kRequests; ++i) {
        auto loader = URLLoader::make();
        loader->addEventListener("open", rt::fn([&order, i] { order.push_back(i); }));
        loader->load(URLRequest(server.url("/small")));
        loaders.push_back(loader);
    }
    // All 40 loads are still queued right after the loop: none starts a transfer before a frame
    // runs.
    EXPECT_EQ(rt::net::figures().queued, static_cast<size_t>(kRequests));
    ASSERT_TRUE(pumpUntil([&] { return rt::net::activeFetches() == 0; }, 2000));
    for (const auto& l : loaders) EXPECT_EQ(l->data.toString(), "<a/>");
    const auto figures = rt::net::figures();
    // The most transfers that ran at once equals the limit, which is 6.
    EXPECT_EQ(figures.mostInFlight, rt::net::mostInFlight());
    EXPECT_EQ(rt::net::mostInFlight(), 6u);
    ASSERT_EQ(order.size(), static_cast<size_t>(kRequests));
    // The open events come in the order the loads were started: first come, first served.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));  // first come, first served
}
