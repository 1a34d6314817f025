#pragma once
// The one way the runtime fetches a URL, shared by URLLoader, URLStream and
// Loader. Every answer arrives later, as tasks of the frame loop, never inside
// the call that started the fetch.
//
//  - No scheme: a path relative to the application folder (a leading "/"
//    included), with any "?query" or "#fragment" dropped and %XX escapes
//    decoded (as for every local URL). "app:/p" is the same; "app-storage:/p" is relative
//    to the storage folder; "file:///abs" is an absolute path.
//  - http and https: libcurl's multi interface, driven by a Poll hook of the
//    loop (connect timeout 10 s, whole request 60 s, at most 5 redirects and
//    only to http or https). An answer may be as long as its request's
//    maxBytes, counted as it streams and after any content decoding (a small
//    gzip answer that inflates beyond the limit is cut off too); longer, the
//    fetch ends in onIOError. At most mostInFlight() transfers run at once;
//    the others wait their turn, first come first served. Open connections
//    hold at most half of the process's file handles; transfers beyond that
//    wait for one to close. A transfer that cannot get a file handle ends in
//    onIOError like any other failed one. A frame's poll reads at most
//    kAnswerBytesPerFrame of answers in all (give or take a chunk): a
//    transfer past it waits, its bytes unread, for the next frame, so that
//    large answers arriving at once cost many frames a little each, not one
//    frame all of it (finishTransfers reads without that bound).
//  - Any other scheme: a security error.
//
// A listener hears, in order: onOpen, then for http(s) onHttpStatus, then
// onData for every chunk, then one of onComplete, onIOError or
// onSecurityError. A status outside 200-299 gives onHttpStatus then onIOError
// (the body is not delivered). Failures are logged on standard error with the
// URL.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rt {
class ByteBlock;
class URLRequest;
}

namespace rt::net {

// The longest remote answers taken: a list or a configuration file, and a picture.
constexpr size_t kTextAnswerLimit = 1u << 20;
constexpr size_t kPictureAnswerLimit = 4u << 20;
// Answer bytes one frame's poll takes in, in all transfers: each byte goes
// into fresh memory, a page at a time, and a quarter of a megabyte of it
// costs a frame a millisecond or two (15 MiB a second at 60 frames).
constexpr size_t kAnswerBytesPerFrame = 256u << 10;

struct FetchRequest {
    std::string url;     // as given (for messages and events)
    std::string method = "GET";
    std::vector<uint8_t> body;
    std::string contentType;
    size_t maxBytes = kTextAnswerLimit;  // of an http(s) answer's body
};

// The request of a URLRequest: GET data goes into the query, POST data into the body.
FetchRequest fromURLRequest(const URLRequest& request);

class FetchListener {
public:
    virtual ~FetchListener() = default;
    virtual void onOpen() {}
    virtual void onHttpStatus(int status, const std::string& responseURL,
                              const std::vector<std::pair<std::string, std::string>>& headers) {}
    virtual void onData(const uint8_t* data, size_t size, double bytesLoaded, double bytesTotal) {}
    // A local file is read whole before its first onData. A listener that
    // keeps the whole body may have it mapped instead of copying it chunk by
    // chunk (ByteBlock::ofFile): asked before the file is read; the onData
    // calls still follow, one a chunk, for progress, but carry no data (null,
    // with the chunk's size).
    virtual bool takesFile() const { return false; }
    virtual void takeFile(std::shared_ptr<const ByteBlock> file) {}
    // An http(s) answer's body, for a listener that keeps it whole (asked as
    // the transfer starts): the fetch builds it on its side, in one buffer
    // sized by the answer's stated length where it gives one, and hands that
    // buffer over (takeBody) just before onComplete, not a copy of it. The
    // onData calls still follow, one a chunk, for progress; each carries the
    // body received so far (data at its start, size all of it), readable
    // during the call only. A fetch that fails or is cancelled hands nothing.
    virtual bool takesBody() const { return false; }
    virtual void takeBody(std::shared_ptr<const ByteBlock> body) {}
    // Such a listener may refuse the body from its first bytes (a picture
    // whose header says it cannot be shown), so that the rest is never read:
    // asked after each chunk joins the body, with the body so far, on the
    // loop's thread inside the transfer's poll, so it only judges (no events,
    // no cancel). A refused transfer ends there and reads nothing more; the
    // listener still hears that chunk's onData, where it acts on its verdict,
    // then onIOError unless it cancelled the fetch meanwhile.
    virtual bool refusesBody(const uint8_t* body, size_t size) { return false; }
    virtual void onComplete() {}
    virtual void onIOError(const std::string& text) {}
    virtual void onSecurityError(const std::string& text) {}
};

using FetchId = uint64_t;

// Starts a fetch; the listener is kept until the fetch ends or is cancelled.
FetchId fetch(FetchRequest request, std::shared_ptr<FetchListener> listener);
// Stops a fetch: its listener hears nothing more. Unknown ids are ignored.
void cancel(FetchId id);
// Fetches still running.
size_t activeFetches();
// Their URLs, oldest first (for messages about what is still awaited).
std::vector<std::string> activeFetchUrls();
// Blocks until a network transfer has something to do or maxMs passed
// (returns at once when nothing is in flight). For headless runs and tests
// that pump the loop until an answer arrives.
void waitForNetwork(int maxMs);
// Drives every http(s) transfer already under way to its end, blocking for
// at most maxMs of real time in all; the answers are queued for the next
// frame's tasks as usual. A transfer whose start is still queued is left for
// that frame. Answers true when no transfer is left running. Headless runs
// use it to let each answer reach the game at a fixed frame, whatever the
// network's real speed.
bool finishTransfers(int maxMs);

// The limits of an http(s) transfer: reaching the server, and the whole
// request from start to last byte. Past either, the fetch ends in onIOError.
struct Timeouts {
    long connectMs = 10000;
    long totalMs = 60000;
};
Timeouts timeouts();
// Changes the limits of fetches started afterwards (tests shorten them).
void setTimeouts(Timeouts t);

// Transfers run at once, at most; the rest wait in a queue.
size_t mostInFlight();
// Changes that bound (tests raise it to drive the transfer layer without the queue).
void setMostInFlight(size_t n);

// What the network layer holds right now and the most it held since the
// loop's last reset: transfers running and waiting, and the answer bytes
// received by fetches not yet ended.
struct Figures {
    size_t inFlight = 0, queued = 0, bytesHeld = 0;
    size_t mostInFlight = 0, mostQueued = 0, mostBytesHeld = 0;
};
Figures figures();

enum class UrlKind { Local, Remote, Forbidden };
// What a URL is; for a local one, its file path.
UrlKind classifyUrl(const std::string& url, std::string* localPath = nullptr);

}  // namespace rt::net
