#include "rt/net/Fetch.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>

#include <sys/resource.h>

#include "rt/core/Trace.h"
#include "rt/files/AtomicFile.h"
#include "rt/files/ByteArray.h"
#include "rt/files/ByteBlock.h"
#include "rt/files/File.h"
#include "rt/pictures/PictureDecoder.h"
#include "rt/net/URLRequest.h"
#include "rt/net/URLVariables.h"
#include "rt/system/Loop.h"

namespace rt::net {

namespace {

constexpr size_t kLocalChunk = 64u << 10;

// The most file handles one connection may hold: two sockets while two
// addresses of a host are tried at once, and a resolver's pair.
constexpr long kHandlesPerConnection = 4;

// Connections curl may keep open at once: together they hold at most half
// of the process's file handles, whatever the number of transfers, so that
// the rest of the process (a save being written, a library being read, a
// sanitizer probing memory) can always open one. 0 means no bound.
long connectionBudget() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
    const long handles = static_cast<long>(std::min<rlim_t>(limit.rlim_cur, 1u << 20));
    return std::max(1L, handles / 2 / kHandlesPerConnection);
}

// %XX escapes only ('+' stays '+' in a path). "%00" stays as it is: a NUL
// would cut the path short when it reaches the file system.
std::string percentDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2])) && !(s[i + 1] == '0' && s[i + 2] == '0')) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string streamError(const std::string& url) { return "Error #2032: Stream Error. URL: " + url; }

struct FetchState {
    FetchId id = 0;
    FetchRequest request;
    std::shared_ptr<FetchListener> listener;
    bool cancelled = false;
    bool finished = false;
    // http(s) only
    CURL* easy = nullptr;
    bool added = false;  // handed to the multi handle
    bool queued = false;  // waiting for a free transfer slot
    curl_slist* headersOut = nullptr;
    bool statusSent = false;
    long status = 0;
    double loaded = 0;
    bool tooLarge = false;
    bool refused = false;  // by its listener, from the body's first bytes
    bool paused = false;  // the frame's answer bytes were spent: resumed by the next poll
    // The answer's body, built here for a listener that takes it whole. A
    // plain vector on purpose: its pages are made as the bytes arrive, chunk
    // by chunk, rather than all at once (as a ByteBuffer's are) in the frame
    // that sees the answer's first bytes.
    bool keepsBody = false;
    std::vector<uint8_t> body;
    std::vector<std::pair<std::string, std::string>> headers;
    char errorBuffer[CURL_ERROR_SIZE] = {0};
};

using StatePtr = std::shared_ptr<FetchState>;

class Fetcher {
public:
    // Never destroyed: loaders still pending at exit cancel their fetch from
    // their destructors, which may run after static destruction has begun.
    static Fetcher& instance() {
        static Fetcher* f = new Fetcher;
        return *f;
    }

    FetchId start(FetchRequest request, std::shared_ptr<FetchListener> listener) {
        if (!resetHooked_) {
            // A loop reset drops the queued answers: drop the fetches waiting for them.
            resetHooked_ = true;
            Loop::instance().addResetHandler([this] {
                std::vector<FetchId> ids;
                for (auto& [id, st] : states_) ids.push_back(id);
                for (FetchId id : ids) cancel(id);
                queue_.clear();
                launchPosted_ = false;
                figures_ = Figures{};
            });
        }
        auto st = std::make_shared<FetchState>();
        st->id = ++lastId_;
        st->request = std::move(request);
        st->listener = std::move(listener);
        states_[st->id] = st;
        std::string path;
        switch (classifyUrl(st->request.url, &path)) {
        case UrlKind::Local: Loop::instance().post([this, st, path] { runLocal(st, path); }); break;
        case UrlKind::Remote: startRemote(st); break;
        case UrlKind::Forbidden:
            Loop::instance().post([this, st] {
                if (st->cancelled) return;
                const std::string text = "Error #2048: Security sandbox violation: cannot load data from " + st->request.url + ".";
                logError(text);
                auto l = st->listener;
                finish(st);
                l->onSecurityError(text);
            });
            break;
        }
        return st->id;
    }

    void cancel(FetchId id) {
        auto it = states_.find(id);
        if (it == states_.end()) return;
        StatePtr st = it->second;
        st->cancelled = true;
        finish(st);
    }

    size_t active() const { return states_.size(); }
    Timeouts timeouts() const { return timeouts_; }
    void setTimeouts(Timeouts t) { timeouts_ = t; }
    size_t mostInFlight() const { return mostInFlight_; }
    void setMostInFlight(size_t n) { mostInFlight_ = std::max<size_t>(n, 1); }
    Figures figures() const {
        Figures f = figures_;
        f.inFlight = static_cast<size_t>(running_);
        f.queued = queuedCount_;
        f.bytesHeld = bytesHeld_;
        return f;
    }

    void wait(int maxMs) {
        if (!image::waitForDecodes(maxMs)) return;
        if (!multi_ || running_ == 0) return;
        if (anyPaused()) return;  // the next frame's poll has bytes to read at once
        curl_multi_poll(multi_, nullptr, 0, maxMs, nullptr);
    }

    std::vector<std::string> urls() const {
        std::vector<std::string> out;
        for (const auto& [id, st] : states_) out.push_back(st->request.url);
        for (const auto& name : image::pendingDecodes()) out.push_back(name);
        return out;
    }

    bool finishRunning(int maxMs) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(maxMs, 0));
        while (multi_ && running_ > 0) {
            poll(SIZE_MAX);  // outside the frames: no bound on what is read
            if (running_ == 0) break;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0) return false;
            curl_multi_poll(multi_, nullptr, 0, static_cast<int>(std::min<long long>(left, 50)), nullptr);
        }
        // Pictures already fetched are decoding: their answers are due too.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        return image::waitForDecodes(static_cast<int>(std::max<long long>(left, 0)));
    }

private:
    Fetcher() = default;

    // Ends a fetch: forgets it and releases its transfer.
    void finish(const StatePtr& st) {
        if (st->finished) return;
        st->finished = true;
        states_.erase(st->id);
        bytesHeld_ -= static_cast<size_t>(st->loaded);
        std::vector<uint8_t>().swap(st->body);  // tasks still queued for the state hold no answer
        if (st->queued) {
            st->queued = false;  // left in the queue, skipped when its turn comes
            --queuedCount_;
        }
        if (st->easy) releaseTransfer(*st);
        if (st->headersOut) {
            curl_slist_free_all(st->headersOut);
            st->headersOut = nullptr;
        }
        // The listener stays with the state for tasks already queued; they
        // check `cancelled` before speaking.
    }

    // ---------------------------------------------------------------- local

    void runLocal(const StatePtr& st, const std::string& path) {
        if (st->cancelled) return;
        auto l = st->listener;
        l->onOpen();
        if (st->cancelled) return;
        ByteBuffer bytes;
        std::shared_ptr<const ByteBlock> file;
        try {
            if (l->takesFile()) file = ByteBlock::ofFile(path);
            else bytes = readWholeFile(path);
        } catch (const std::exception& e) {
            logError("Cannot load " + st->request.url + ": " + e.what());
            finish(st);
            l->onIOError(streamError(st->request.url));
            return;
        }
        const size_t size = file ? file->size() : bytes.size();
        const double total = static_cast<double>(size);
        const bool taken = file != nullptr;
        if (file) l->takeFile(std::move(file));
        size_t done = 0;
        while (done < size) {
            const size_t n = std::min(kLocalChunk, size - done);
            done += n;
            l->onData(taken ? nullptr : bytes.data() + done - n, n, static_cast<double>(done), total);
            if (st->cancelled) return;
        }
        finish(st);
        l->onComplete();
    }

    // ---------------------------------------------------------------- remote

    static size_t onHeader(char* data, size_t size, size_t n, void* user) {
        auto* st = static_cast<FetchState*>(user);
        std::string line(data, size * n);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (line.rfind("HTTP/", 0) == 0) {
            st->headers.clear();  // a new response (after a redirect)
        } else if (const size_t colon = line.find(':'); colon != std::string::npos) {
            size_t v = colon + 1;
            while (v < line.size() && line[v] == ' ') ++v;
            st->headers.emplace_back(line.substr(0, colon), line.substr(v));
        }
        return size * n;
    }

    static size_t onBody(char* data, size_t size, size_t n, void* user) {
        auto* st = static_cast<FetchState*>(user);
        const size_t bytes = size * n;
        Fetcher::instance().sendStatus(*st);
        // An error page is not delivered: stop its transfer rather than read it.
        if (st->status < 200 || st->status > 299) return 0;
        curl_off_t len = -1;
        curl_easy_getinfo(st->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len);
        // The bytes here are decoded already: a compressed answer is
        // measured by what it grows to.
        if (st->loaded + bytes > st->request.maxBytes || (len > 0 && static_cast<size_t>(len) > st->request.maxBytes)) {
            st->tooLarge = true;
            return 0;  // aborts the transfer
        }
        Fetcher& f = Fetcher::instance();
        // The frame has read its share: curl keeps this chunk and offers it
        // again when the next poll resumes the transfer.
        if (f.bytesLeftToRead_ == 0) {
            st->paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        f.bytesLeftToRead_ -= std::min(f.bytesLeftToRead_, bytes);
        st->loaded += bytes;
        f.bytesHeld_ += bytes;
        f.figures_.mostBytesHeld = std::max(f.figures_.mostBytesHeld, f.bytesHeld_);
        const double total = len > 0 ? static_cast<double>(len) : 0;
        // As bytes, not chars: the copy is then one memmove, not a loop of conversions.
        const auto* first = reinterpret_cast<const uint8_t*>(data);
        const double loaded = st->loaded;
        StatePtr self = Fetcher::instance().stateOf(st->easy);
        if (st->keepsBody) {
            st->body.insert(st->body.end(), first, first + bytes);
            const size_t upTo = st->body.size();
            // The task reads the body where it lies when it runs: the room
            // made below is where the listener first sees it.
            Loop::instance().post([self, upTo, loaded, total] {
                if (self->cancelled) return;
                self->listener->onData(self->body.data(), std::min(upTo, self->body.size()), loaded, std::max(total, loaded));
            });
            // A refused answer stops here: its remaining bytes are neither
            // read nor kept, in this poll or any later one.
            if (st->listener->refusesBody(st->body.data(), upTo)) {
                st->refused = true;
                return 0;  // aborts the transfer
            }
            // One buffer for the whole answer: its stated length, when it
            // has one (a compressed answer grows past it, still within the
            // limit checked above), so that it is not moved as it grows.
            // Made only once the body was not refused at its first chunk: a
            // large buffer is a mapping of its own, and a refused answer
            // would have the loop's thread unmap it again for nothing.
            if (len > 0 && st->body.capacity() < static_cast<size_t>(len)) st->body.reserve(static_cast<size_t>(len));
            return bytes;
        }
        auto chunk = std::make_shared<std::vector<uint8_t>>(first, first + bytes);
        Loop::instance().post([self, chunk, loaded, total] {
            if (self->cancelled) return;
            self->listener->onData(chunk->data(), chunk->size(), loaded, std::max(total, loaded));
        });
        return bytes;
    }

    void sendStatus(FetchState& st) {
        if (st.statusSent) return;
        st.statusSent = true;
        curl_easy_getinfo(st.easy, CURLINFO_RESPONSE_CODE, &st.status);
        char* effective = nullptr;
        curl_easy_getinfo(st.easy, CURLINFO_EFFECTIVE_URL, &effective);
        const std::string url = effective ? effective : st.request.url;
        StatePtr self = stateOf(st.easy);
        const int status = static_cast<int>(st.status);
        auto headers = st.headers;
        Loop::instance().post([self, status, url, headers] {
            if (self->cancelled) return;
            self->listener->onHttpStatus(status, url, headers);
        });
    }

    StatePtr stateOf(CURL* easy) {
        auto it = easyToState_.find(easy);
        return it == easyToState_.end() ? nullptr : it->second;
    }

    void ensureMulti() {
        if (multi_) return;
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        Loop::instance().addFrameHook(FramePhase::Poll, [this] { poll(kAnswerBytesPerFrame); }, true);
    }

    void startRemote(const StatePtr& st) {
        ensureMulti();
        st->queued = true;
        queue_.push_back(st);
        ++queuedCount_;
        figures_.mostQueued = std::max(figures_.mostQueued, queuedCount_);
        postLaunch();
    }

    // Transfers start from a task, so that "open" is never heard inside the
    // call that asked for the fetch, nor inside a Poll hook.
    void postLaunch() {
        if (launchPosted_ || queue_.empty()) return;
        launchPosted_ = true;
        Loop::instance().post([this] {
            launchPosted_ = false;
            launchQueued();
        });
    }

    void launchQueued() {
        while (static_cast<size_t>(running_) < mostInFlight_ && !queue_.empty()) {
            StatePtr st = queue_.front();
            queue_.pop_front();
            if (!st->queued) continue;  // cancelled while it waited
            st->queued = false;
            --queuedCount_;
            launch(st);
        }
    }

    void launch(const StatePtr& st) {
        st->listener->onOpen();
        if (st->cancelled) return;
        st->keepsBody = st->listener->takesBody();
        CURL* e = curl_easy_init();
        if (!e) {
            answerLater(st, "cannot start a transfer");
            return;
        }
        st->easy = e;
        easyToState_[e] = st;
        const FetchRequest& r = st->request;
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
#if LIBCURL_VERSION_NUM >= 0x075500
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
        curl_easy_setopt(e, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeouts_.connectMs);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeouts_.totalMs);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Marbek");
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, st->errorBuffer);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Fetcher::onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, st.get());
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Fetcher::onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, st.get());
        if (r.method == "POST") {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, reinterpret_cast<const char*>(r.body.data()));
            if (!r.contentType.empty()) st->headersOut = curl_slist_append(st->headersOut, ("Content-Type: " + r.contentType).c_str());
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, st->headersOut);
        }
        boundConnections();
        if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
            releaseTransfer(*st);
            answerLater(st, "cannot start a transfer");
            return;
        }
        st->added = true;
        ++running_;
        figures_.mostInFlight = std::max(figures_.mostInFlight, static_cast<size_t>(running_));
    }

    // Transfers past the budget wait inside curl for a connection to close.
    // The limit is read again at every start: it may be changed at run time.
    void boundConnections() {
        const long budget = connectionBudget();
        if (budget == connectionBudget_) return;
        connectionBudget_ = budget;
        // Idle connections kept for reuse count too: curl closes the oldest
        // of them before it makes a transfer wait.
        curl_multi_setopt(multi_, CURLMOPT_MAX_TOTAL_CONNECTIONS, budget);
    }

    // Gives a transfer's curl handle back; its slot goes to the next in the queue.
    void releaseTransfer(FetchState& st) {
        easyToState_.erase(st.easy);
        if (st.added) {
            curl_multi_remove_handle(multi_, st.easy);
            st.added = false;
            --running_;
            postLaunch();
        }
        curl_easy_cleanup(st.easy);
        st.easy = nullptr;
    }

    // A transfer's end is heard on the loop: complete when `why` is empty,
    // else an I/O error naming the cause.
    void answerLater(const StatePtr& st, std::string why) {
        Loop::instance().post([this, st, why = std::move(why)] {
            if (st->cancelled) return;
            auto l = st->listener;
            // The body goes over as it was built, before finish lets go of it.
            std::shared_ptr<const ByteBlock> body;
            if (st->keepsBody && why.empty()) body = std::make_shared<const ByteBlock>(std::move(st->body));
            finish(st);
            if (why.empty()) {
                if (body) l->takeBody(std::move(body));
                l->onComplete();
            } else {
                logError("Cannot load " + st->request.url + ": " + why);
                l->onIOError(streamError(st->request.url));
            }
        });
    }

    // Lets curl move every transfer on, reading at most `bytes` of answers.
    void poll(size_t bytes) {
        if (!multi_ || running_ == 0) return;
        bytesLeftToRead_ = bytes;
        resumePaused();
        int still = 0;
        curl_multi_perform(multi_, &still);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            StatePtr st = stateOf(msg->easy_handle);
            if (!st) continue;
            const CURLcode rc = msg->data.result;
            if (rc == CURLE_OK) sendStatus(*st);
            const long status = st->status;
            std::string why;
            if (st->refused) why = "the answer was refused by its reader";
            else if (st->tooLarge) why = "the answer is larger than " + std::to_string(st->request.maxBytes) + " bytes";
            else if (st->statusSent && (status < 200 || status > 299)) why = "HTTP status " + std::to_string(status);
            else if (rc != CURLE_OK) why = st->errorBuffer[0] ? st->errorBuffer : curl_easy_strerror(rc);
            // The transfer is over: release curl's side now (its slot goes to
            // the next waiting fetch), answer on the loop.
            releaseTransfer(*st);
            answerLater(st, std::move(why));
        }
    }

    // Resumes the transfers an earlier poll paused. curl hands each its kept
    // chunk from within curl_easy_pause, so this poll's bound applies to it.
    void resumePaused() {
        std::vector<StatePtr> paused;
        for (const auto& [easy, st] : easyToState_)
            if (st->paused) paused.push_back(st);
        for (const StatePtr& st : paused) {
            st->paused = false;
            curl_easy_pause(st->easy, CURLPAUSE_CONT);
        }
    }

    bool anyPaused() const {
        return std::any_of(easyToState_.begin(), easyToState_.end(), [](const auto& e) { return e.second->paused; });
    }

    CURLM* multi_ = nullptr;
    size_t bytesLeftToRead_ = SIZE_MAX;  // in the poll under way
    Timeouts timeouts_;
    bool resetHooked_ = false;
    int running_ = 0;  // transfers handed to curl
    long connectionBudget_ = -1;  // as last given to curl
    size_t mostInFlight_ = 6;
    std::deque<StatePtr> queue_;
    size_t queuedCount_ = 0;  // of the queue's entries, those still waiting
    bool launchPosted_ = false;
    size_t bytesHeld_ = 0;
    Figures figures_;
    FetchId lastId_ = 0;
    std::map<FetchId, StatePtr> states_;
    std::map<CURL*, StatePtr> easyToState_;
};

}  // namespace

FetchRequest fromURLRequest(const URLRequest& request) {
    FetchRequest r;
    r.url = request.url;
    r.method = request.method();
    r.contentType = request.contentType;
    const Value& data = request.data;
    std::string text;
    std::vector<uint8_t> bytes;
    if (auto ba = data.as<ByteArray>()) bytes.assign(ba->bytes().begin(), ba->bytes().end());
    else if (!data.isNullish()) text = data.toString();  // URLVariables encode themselves
    if (r.method == "GET") {
        if (!text.empty()) {
            const size_t hash = r.url.find('#');
            std::string frag;
            if (hash != std::string::npos) {
                frag = r.url.substr(hash);
                r.url.resize(hash);
            }
            r.url += (r.url.find('?') == std::string::npos ? "?" : "&") + text + frag;
        }
    } else {
        r.body = !bytes.empty() ? bytes : std::vector<uint8_t>(text.begin(), text.end());
    }
    return r;
}

FetchId fetch(FetchRequest request, std::shared_ptr<FetchListener> listener) {
    return Fetcher::instance().start(std::move(request), std::move(listener));
}

void cancel(FetchId id) { Fetcher::instance().cancel(id); }
size_t activeFetches() { return Fetcher::instance().active(); }
void waitForNetwork(int maxMs) { Fetcher::instance().wait(maxMs); }
std::vector<std::string> activeFetchUrls() { return Fetcher::instance().urls(); }
bool finishTransfers(int maxMs) { return Fetcher::instance().finishRunning(maxMs); }
Timeouts timeouts() { return Fetcher::instance().timeouts(); }
size_t mostInFlight() { return Fetcher::instance().mostInFlight(); }
void setMostInFlight(size_t n) { Fetcher::instance().setMostInFlight(n); }
Figures figures() { return Fetcher::instance().figures(); }
void setTimeouts(Timeouts t) { Fetcher::instance().setTimeouts(t); }

namespace {

// True when a relative path ("a/../b") never climbs above the folder it is
// relative to: a URL from outside cannot reach files beside the game's folders.
bool staysInside(const std::string& rel) {
    int depth = 0;
    size_t i = 0;
    while (i <= rel.size()) {
        size_t j = rel.find('/', i);
        if (j == std::string::npos) j = rel.size();
        const std::string_view part(rel.data() + i, j - i);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        i = j + 1;
    }
    return true;
}

}  // namespace

UrlKind classifyUrl(const std::string& url, std::string* localPath) {
    size_t i = 0;
    while (i < url.size() && (std::isalnum(static_cast<unsigned char>(url[i])) || url[i] == '+' || url[i] == '-' || url[i] == '.')) ++i;
    const bool hasScheme = i > 1 && i < url.size() && url[i] == ':' && std::isalpha(static_cast<unsigned char>(url[0]));
    auto stripQuery = [](std::string p) {
        const size_t cut = p.find_first_of("?#");
        if (cut != std::string::npos) p.resize(cut);
        return p;
    };
    auto dropSlashes = [](std::string p) {
        size_t k = 0;
        while (k < p.size() && p[k] == '/') ++k;
        return p.substr(k);
    };
    // Inside one of the game's folders, or refused.
    auto inside = [localPath](const std::string& folder, const std::string& rel) {
        if (!staysInside(rel)) return UrlKind::Forbidden;
        if (localPath) *localPath = joinPath(folder, rel);
        return UrlKind::Local;
    };
    if (!hasScheme) {
        // A leading slash still means the application folder's root, as for
        // "app:/": a bare URL never reaches the rest of the file system.
        return inside(File::applicationDirectory()->nativePath(), percentDecode(dropSlashes(stripQuery(url))));
    }
    const std::string scheme = asciiLower(url.substr(0, i));
    std::string rest = url.substr(i + 1);
    if (scheme == "http" || scheme == "https") return UrlKind::Remote;
    if (scheme == "app") return inside(File::applicationDirectory()->nativePath(), percentDecode(dropSlashes(stripQuery(rest))));
    if (scheme == "app-storage")
        return inside(File::applicationStorageDirectory()->nativePath(), percentDecode(dropSlashes(stripQuery(rest))));
    if (scheme == "file") {
        // file:///abs/path or file://localhost/abs/path
        if (rest.rfind("//", 0) != 0) return UrlKind::Forbidden;
        rest = rest.substr(2);
        const size_t slash = rest.find('/');
        const std::string host = slash == std::string::npos ? rest : rest.substr(0, slash);
        if (!host.empty() && host != "localhost") return UrlKind::Forbidden;
        if (localPath) *localPath = joinPath("/", percentDecode(stripQuery(slash == std::string::npos ? "" : rest.substr(slash))));
        return UrlKind::Local;
    }
    return UrlKind::Forbidden;
}

}  // namespace rt::net
