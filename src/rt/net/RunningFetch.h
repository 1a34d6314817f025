#pragma once
// The one fetch a loader runs at a time. Starting another abandons it, and
// so does the loader's end, so a loader never hears two fetches nor leaves
// one running behind it. Abandoning is silent: the fetch sends nothing more.
#include <memory>

#include "rt/net/Fetch.h"
#include "rt/net/URLRequest.h"

namespace rt {

class RunningFetch {
public:
    RunningFetch() = default;
    RunningFetch(const RunningFetch&) = delete;
    RunningFetch& operator=(const RunningFetch&) = delete;
    ~RunningFetch() { cancel(); }

    // Abandons the running fetch, then fetches the request for `listener`.
    void start(const URLRequest& request, std::shared_ptr<net::FetchListener> listener) {
        start(net::fromURLRequest(request), std::move(listener));
    }
    // The same, for a request its owner has tailored (an answer limit, say).
    void start(net::FetchRequest request, std::shared_ptr<net::FetchListener> listener) {
        cancel();
        id_ = net::fetch(std::move(request), std::move(listener));
    }
    // Abandons the running fetch, if there is one.
    void cancel() {
        if (id_) net::cancel(id_);
        id_ = 0;
    }
    // The fetch came to its end by itself: there is nothing left to cancel.
    void ended() { id_ = 0; }
    bool running() const { return id_ != 0; }

private:
    net::FetchId id_ = 0;
};

}  // namespace rt
