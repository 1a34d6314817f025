#pragma once
// A fake transport for HTTP requests: records every request (or those the
// test keeps) and lets the test answer or fail it later, through the same
// loader events a real answer brings.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/utils/HTTP.h"
#include "rt/system/IOErrorEvent.h"
#include "rt/system/Loop.h"
#include "rt/system/SecurityErrorEvent.h"

namespace marbek::testing {

struct FakeTransport {
    // Which requests the test takes; the others are left unanswered.
    using Keep = std::function<bool(const rt::URLRequest&)>;

    struct Request {
        std::string url;
        std::string method;
        rt::Value data;
        std::shared_ptr<rt::URLLoader> loader;
    };
    std::vector<Request> requests;
    // Offline: every request taken fails as soon as the loop runs.
    bool failAll = false;

    // Installs itself. A reset of the loop puts the runtime's transport back,
    // so a fixture makes its fake after the reset that starts each case.
    explicit FakeTransport(Keep keep = {}) : keep_(std::move(keep)) { previous_ = HTTP::setTransport(Forward{this}); }
    // Puts back the transport it replaced, unless another was installed since
    // (a reset, or a fake made to replace this one): that one stays.
    ~FakeTransport() {
        HTTP::Transport current = HTTP::setTransport(nullptr);
        const Forward* mine = current.target<Forward>();
        HTTP::setTransport(mine && mine->fake == this ? std::move(previous_) : std::move(current));
    }
    FakeTransport(const FakeTransport&) = delete;
    FakeTransport& operator=(const FakeTransport&) = delete;

    // The URL of request i without its query.
    std::string path(size_t i) const { return requests.at(i).url.substr(0, requests.at(i).url.find('?')); }

    void answer(size_t i, const std::string& body) {
        auto loader = requests.at(i).loader;
        loader->data = body;
        loader->dispatchEvent(rt::Event::COMPLETE);
    }
    void fail(size_t i, bool security = false) {
        auto loader = requests.at(i).loader;
        if (security)
            loader->dispatchEvent(std::make_shared<rt::SecurityErrorEvent>(rt::SecurityErrorEvent::SECURITY_ERROR));
        else
            loader->dispatchEvent(streamError());
    }

private:
    struct Forward {
        FakeTransport* fake;
        void operator()(const rt::URLRequest& r, const std::shared_ptr<rt::URLLoader>& loader) const {
            fake->take(r, loader);
        }
    };
    void take(const rt::URLRequest& r, const std::shared_ptr<rt::URLLoader>& loader) {
        if (keep_ && !keep_(r)) return;
        requests.push_back({r.url, r.method(), r.data, loader});
        if (!failAll) return;
        std::weak_ptr<rt::URLLoader> weak = loader;
        rt::Loop::instance().post([weak] {
            if (auto l = weak.lock()) l->dispatchEvent(streamError());
        });
    }
    static std::shared_ptr<rt::IOErrorEvent> streamError() {
        return std::make_shared<rt::IOErrorEvent>(rt::IOErrorEvent::IO_ERROR, false, false, "Error #2032: Stream Error.");
    }

    Keep keep_;
    HTTP::Transport previous_;
};

}  // namespace marbek::testing
