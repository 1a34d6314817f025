/*
 * Relays one fetch's callbacks to the FetchingDispatcher that owns it, as events. The owner is
 * held in owner_ until the first of onComplete, onIOError or onSecurityError takes it through
 * release(). After that, every callback finds owner_ empty and does nothing. Each chunk reaches
 * the owner's received() before its progress event is dispatched.
 */
#include "rt/net/FetchEvents.h"

#include "rt/core/Trace.h"
#include "rt/system/HTTPStatusEvent.h"
#include "rt/system/IOErrorEvent.h"
#include "rt/system/ProgressEvent.h"
#include "rt/system/SecurityErrorEvent.h"

namespace rt {

void dispatchErrorEvent(EventDispatcher& target, const EventPtr& event, const std::string& text) {
    // The event is dispatched whether or not anyone listens; the log line only reports that nobody
    // did.
    if (!target.hasEventListener(event->type()))
        logError("Error #2044: Unhandled " + event->type() + ":. text=" + text);
    target.dispatchEvent(event);
}

void FetchEvents::onOpen() {
    if (owner_) owner_->dispatchEvent(Event::OPEN);
}

void FetchEvents::onHttpStatus(int status, const std::string& url,
                               const std::vector<std::pair<std::string, std::string>>& headers) {
    // Both status events carry the same status, URL and headers, with httpResponseStatus going
    // first; owner_ is checked before each one.
    for (const char* type : {HTTPStatusEvent::HTTP_RESPONSE_STATUS, HTTPStatusEvent::HTTP_STATUS}) {
        if (!owner_) return;
        auto e = std::make_shared<HTTPStatusEvent>(type, false, false, status, false);
        e->responseURL = url;
        e->responseHeaders = headers;
        owner_->dispatchEvent(e);
    }
}

bool FetchEvents::takesFile() const { return owner_ && owner_->takesFile(); }

void FetchEvents::takeFile(std::shared_ptr<const ByteBlock> file) {
    if (owner_) owner_->takeFile(std::move(file));
}

void FetchEvents::onData(const uint8_t* data, size_t size, double loaded, double total) {
    if (!owner_) return;
    owner_->received(data, size, loaded, total);
    owner_->dispatchEvent(std::make_shared<ProgressEvent>(ProgressEvent::PROGRESS, false, false, loaded, total));
}

void FetchEvents::onComplete() {
    if (auto self = release()) self->completed();
}

void FetchEvents::onIOError(const std::string& text) {
    if (auto self = release())
        dispatchErrorEvent(*self, std::make_shared<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false, text, 2032), text);
}

void FetchEvents::onSecurityError(const std::string& text) {
    if (auto self = release())
        dispatchErrorEvent(*self, std::make_shared<SecurityErrorEvent>(SecurityErrorEvent::SECURITY_ERROR, false, false, text, 2048),
                           text);
}

std::shared_ptr<FetchingDispatcher> FetchEvents::release() {
    // Moving owner_ out empties it, so only the first ending callback acts. ended() runs before
    // the last event is dispatched, so that event's handler may start another fetch, and self
    // keeps the owner alive through it.
    auto self = std::move(owner_);
    if (self) self->fetch_.ended();
    return self;
}

}  // namespace rt
