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
// once that event is over. The owner gives three steps:
//   received(data, size, loaded, total)  a chunk, before its "progress"
//   ended()                              the fetch is over (forget its id)
//   completed()                          dispatch "complete" (after ended())
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rt/core/EventDispatcher.h"
#include "rt/io/Fetch.h"
#include "rt/system/HTTPStatusEvent.h"
#include "rt/system/IOErrorEvent.h"
#include "rt/system/ProgressEvent.h"
#include "rt/system/SecurityErrorEvent.h"

namespace rt {

// Dispatches an error event, logging it when nobody listens (the runtime's
// "unhandled error" report).
void dispatchErrorEvent(EventDispatcher& target, const EventPtr& event, const std::string& text);

template <class Owner>
class FetchEvents : public net::FetchListener {
public:
    explicit FetchEvents(std::shared_ptr<Owner> owner) : owner_(std::move(owner)) {}

    void onOpen() override {
        if (owner_) owner_->dispatchEvent(Event::OPEN);
    }
    void onHttpStatus(int status, const std::string& url,
                      const std::vector<std::pair<std::string, std::string>>& headers) override {
        for (const char* type : {HTTPStatusEvent::HTTP_RESPONSE_STATUS, HTTPStatusEvent::HTTP_STATUS}) {
            if (!owner_) return;
            auto e = std::make_shared<HTTPStatusEvent>(type, false, false, status, false);
            e->responseURL = url;
            e->responseHeaders = headers;
            owner_->dispatchEvent(e);
        }
    }
    void onData(const uint8_t* data, size_t size, double loaded, double total) override {
        if (!owner_) return;
        owner_->received(data, size, loaded, total);
        owner_->dispatchEvent(std::make_shared<ProgressEvent>(ProgressEvent::PROGRESS, false, false, loaded, total));
    }
    void onComplete() override {
        if (auto self = release()) self->completed();
    }
    void onIOError(const std::string& text) override {
        if (auto self = release())
            dispatchErrorEvent(*self, std::make_shared<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false, text, 2032), text);
    }
    void onSecurityError(const std::string& text) override {
        if (auto self = release())
            dispatchErrorEvent(*self, std::make_shared<SecurityErrorEvent>(SecurityErrorEvent::SECURITY_ERROR, false, false, text, 2048),
                               text);
    }

private:
    // The fetch is over: the owner forgets it, and this listener stops
    // holding the owner (the caller keeps it for the last event).
    std::shared_ptr<Owner> release() {
        auto self = std::move(owner_);
        if (self) self->ended();
        return self;
    }

    std::shared_ptr<Owner> owner_;
};

}  // namespace rt
