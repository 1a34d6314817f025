/*
 * Loads a URL's whole answer into the loader's data, as a ByteArray, as parsed URLVariables or as
 * text, chosen by dataFormat, and reports each step as events on the loader. load starts a fetch
 * whose Listener keeps the loader alive through a shared pointer. The listener appends each chunk
 * to buffer_ and updates bytesLoaded and bytesTotal. On completion or failure it lets go of the
 * loader, zeroes fetch_ and converts or drops the buffer. dispatchErrorEvent is also used by
 * URLStream.
 */
#include "rt/io/URLLoader.h"

#include "rt/core/Milestones.h"
#include "rt/core/Trace.h"
#include "rt/io/ByteArray.h"
#include "rt/io/URLVariables.h"
#include "rt/system/HTTPStatusEvent.h"
#include "rt/system/IOErrorEvent.h"
#include "rt/system/ProgressEvent.h"
#include "rt/system/SecurityErrorEvent.h"

namespace rt {

// Logs error 2044 with the event's type and text when nothing listens for that type, then
// dispatches anyway, so an unheard failure still leaves a trace.
void dispatchErrorEvent(EventDispatcher& target, const EventPtr& event, const std::string& text) {
    if (!target.hasEventListener(event->type()))
        logError("Error #2044: Unhandled " + event->type() + ":. text=" + text);
    target.dispatchEvent(event);
}

class URLLoader::Listener : public net::FetchListener {
public:
    Listener(std::shared_ptr<URLLoader> owner, std::string url) : owner_(std::move(owner)), url_(std::move(url)) {}

    void onOpen() override { owner_->dispatchEvent(Event::OPEN); }
    void onHttpStatus(int status, const std::string& url,
                      const std::vector<std::pair<std::string, std::string>>& headers) override {
        // Each status goes out twice, first as HTTP_RESPONSE_STATUS and then as HTTP_STATUS, and
        // both events carry the same URL and headers.
        for (const char* type : {HTTPStatusEvent::HTTP_RESPONSE_STATUS, HTTPStatusEvent::HTTP_STATUS}) {
            auto e = std::make_shared<HTTPStatusEvent>(type, false, false, status, false);
            e->responseURL = url;
            e->responseHeaders = headers;
            owner_->dispatchEvent(e);
        }
    }
    void onData(const uint8_t* data, size_t size, double loaded, double total) override {
        owner_->buffer_.insert(owner_->buffer_.end(), data, data + size);
        owner_->bytesLoaded = loaded;
        owner_->bytesTotal = total;
        owner_->dispatchEvent(std::make_shared<ProgressEvent>(ProgressEvent::PROGRESS, false, false, loaded, total));
    }
    void onComplete() override {
        auto self = std::move(owner_);  // the load is over: stop keeping the loader alive
        self->fetch_ = 0;
        // The buffer is moved out and then cleared, so the loader keeps an empty buffer whatever
        // state the move left behind.
        std::vector<uint8_t> bytes = std::move(self->buffer_);
        self->buffer_.clear();
        if (self->dataFormat == URLLoaderDataFormat::BINARY) {
            self->data = Value(ByteArray::make(std::move(bytes)));
        } else if (self->dataFormat == URLLoaderDataFormat::VARIABLES) {
            // Text that URLVariables cannot parse ends the load with an IO error carrying the
            // parse error's id; data keeps its earlier value and no COMPLETE follows.
            try {
                self->data = Value(URLVariables::make(std::string(bytes.begin(), bytes.end())));
            } catch (const Error& e) {
                dispatchErrorEvent(*self, std::make_shared<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false, e.what(), e.errorID()), e.what());
                return;
            }
        } else {
            self->data = Value(std::string(bytes.begin(), bytes.end()));
        }
        if (milestonesRecorded()) markMilestone("data " + url_);
        self->dispatchEvent(Event::COMPLETE);
    }
    void onIOError(const std::string& text) override {
        auto self = std::move(owner_);
        self->fetch_ = 0;
        self->buffer_.clear();
        dispatchErrorEvent(*self, std::make_shared<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false, text, 2032), text);
    }
    void onSecurityError(const std::string& text) override {
        auto self = std::move(owner_);
        self->fetch_ = 0;
        self->buffer_.clear();
        dispatchErrorEvent(*self, std::make_shared<SecurityErrorEvent>(SecurityErrorEvent::SECURITY_ERROR, false, false, text, 2048), text);
    }

private:
    std::shared_ptr<URLLoader> owner_;
    std::string url_;
};

URLLoader::~URLLoader() {
    if (fetch_) net::cancel(fetch_);
}

void URLLoader::load(const URLRequest& request) {
    // Any fetch still running is cancelled before progress is zeroed and the buffer emptied for
    // the new load.
    close();
    bytesLoaded = bytesTotal = 0;
    buffer_.clear();
    // The listener's shared pointer keeps this loader alive until the fetch completes or fails,
    // even when script holds no other reference to it.
    auto self = std::static_pointer_cast<URLLoader>(shared_from_this());
    fetch_ = net::fetch(net::fromURLRequest(request), std::make_shared<Listener>(self, request.url));
}

void URLLoader::close() {
    if (fetch_) {
        net::cancel(fetch_);
        fetch_ = 0;
    }
}

// Answers the script-visible properties kept here and passes any other name to EventDispatcher;
// true means the name was handled.
bool URLLoader::getBuiltin(std::string_view name, Value& out) const {
    if (name == "dataFormat") out = Value(dataFormat);
    else if (name == "data") out = data;
    else if (name == "bytesLoaded") out = Value(bytesLoaded);
    else if (name == "bytesTotal") out = Value(bytesTotal);
    else return EventDispatcher::getBuiltin(name, out);
    return true;
}

// Only dataFormat and data are written here; bytesLoaded, bytesTotal and any other name go to
// EventDispatcher.
bool URLLoader::setBuiltin(std::string_view name, const Value& v) {
    if (name == "dataFormat") dataFormat = v.toString();
    else if (name == "data") data = v;
    else return EventDispatcher::setBuiltin(name, v);
    return true;
}

bool URLLoader::hasBuiltin(std::string_view name) const {
    return name == "dataFormat" || name == "data" || name == "bytesLoaded" || name == "bytesTotal" ||
           EventDispatcher::hasBuiltin(name);
}

}  // namespace rt
