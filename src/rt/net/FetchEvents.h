#pragma once
// Turns the answers of one fetch into the events of the dispatcher that asked
// for it: "open", "httpResponseStatus" and "httpStatus", "progress" per
// chunk, then "complete", "ioError" or "securityError" (an error event nobody
// listens for is logged). URLLoader and URLStream both hear their fetches
// through it.
//
// The listener holds its owner while the fetch runs (a loader keeps itself
// alive while loading) and lets go as the fetch ends, whichever way, so an
// owner that drops its last other reference in its own completion is freed
// once that event is over. Before the last event the owner forgets the
// fetch, so that event may start another.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rt/core/EventDispatcher.h"
#include "rt/net/Fetch.h"
#include "rt/net/FetchingDispatcher.h"

namespace rt {

// Dispatches an error event, logging it when nobody listens (the runtime's
// "unhandled error" report).
void dispatchErrorEvent(EventDispatcher& target, const EventPtr& event, const std::string& text);

class FetchEvents : public net::FetchListener {
public:
    explicit FetchEvents(std::shared_ptr<FetchingDispatcher> owner) : owner_(std::move(owner)) {}

    void onOpen() override;
    void onHttpStatus(int status, const std::string& url,
                      const std::vector<std::pair<std::string, std::string>>& headers) override;
    bool takesFile() const override;
    void takeFile(std::shared_ptr<const ByteBlock> file) override;
    void onData(const uint8_t* data, size_t size, double loaded, double total) override;
    void onComplete() override;
    void onIOError(const std::string& text) override;
    void onSecurityError(const std::string& text) override;

private:
    // The fetch is over: the owner forgets it, and this listener stops
    // holding the owner (the caller keeps it for the last event).
    std::shared_ptr<FetchingDispatcher> release();

    std::shared_ptr<FetchingDispatcher> owner_;
};

}  // namespace rt
