/*
 * Streams a URL's answer into a ByteArray that script can read while bytes are still arriving,
 * rather than handing it over whole. load cancels any open fetch, empties the buffer while keeping
 * its byte order, and starts a fetch whose Listener keeps the stream alive through a shared
 * pointer. Each chunk is appended after already-read bytes may be trimmed, and a PROGRESS event
 * follows. Completion or failure lets go of the stream and zeroes fetch_.
 */
#include "rt/io/URLStream.h"

#include <cstring>

#include "rt/io/URLLoader.h"
#include "rt/system/HTTPStatusEvent.h"
#include "rt/system/IOErrorEvent.h"
#include "rt/system/ProgressEvent.h"
#include "rt/system/SecurityErrorEvent.h"

namespace rt {

class URLStream::Listener : public net::FetchListener {
public:
    explicit Listener(std::shared_ptr<URLStream> owner) : owner_(std::move(owner)) {}

    void onOpen() override { owner_->dispatchEvent(Event::OPEN); }
    void onHttpStatus(int status, const std::string& url,
                      const std::vector<std::pair<std::string, std::string>>& headers) override {
        for (const char* type : {HTTPStatusEvent::HTTP_RESPONSE_STATUS, HTTPStatusEvent::HTTP_STATUS}) {
            auto e = std::make_shared<HTTPStatusEvent>(type, false, false, status, false);
            e->responseURL = url;
            e->responseHeaders = headers;
            owner_->dispatchEvent(e);
        }
    }
    void onData(const uint8_t* data, size_t size, double loaded, double total) override {
        owner_->append(data, size);
        owner_->dispatchEvent(std::make_shared<ProgressEvent>(ProgressEvent::PROGRESS, false, false, loaded, total));
    }
    // Completion leaves the buffer as it is, so bytes not yet read stay readable after COMPLETE.
    void onComplete() override {
        auto self = std::move(owner_);
        self->fetch_ = 0;
        self->dispatchEvent(Event::COMPLETE);
    }
    void onIOError(const std::string& text) override {
        auto self = std::move(owner_);
        self->fetch_ = 0;
        dispatchErrorEvent(*self, std::make_shared<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false, text, 2032), text);
    }
    void onSecurityError(const std::string& text) override {
        auto self = std::move(owner_);
        self->fetch_ = 0;
        dispatchErrorEvent(*self, std::make_shared<SecurityErrorEvent>(SecurityErrorEvent::SECURITY_ERROR, false, false, text, 2048), text);
    }

private:
    std::shared_ptr<URLStream> owner_;
};

URLStream::~URLStream() {
    if (fetch_) net::cancel(fetch_);
}

void URLStream::load(const URLRequest& request) {
    if (fetch_) {
        net::cancel(fetch_);
        fetch_ = 0;
    }
    // The byte order is read before clear and set again after it, so an endian chosen before load
    // still holds for the new stream.
    const std::string endian = buffer_.endian();
    buffer_.clear();
    buffer_.setEndian(endian);
    auto self = std::static_pointer_cast<URLStream>(shared_from_this());
    fetch_ = net::fetch(net::fromURLRequest(request), std::make_shared<Listener>(self));
}

void URLStream::close() {
    // Closing when no fetch is under way, including after one completed or failed, throws IOError
    // 2029.
    if (!fetch_) throw IOError("Error #2029: This URLStream object does not have a stream opened.", 2029);
    net::cancel(fetch_);
    fetch_ = 0;
}

void URLStream::append(const uint8_t* data, size_t size) {
    // Drop what was read already once it is the larger part, so a long
    // stream does not keep every byte it ever carried.
    auto& bytes = buffer_.mutableBytes();
    const size_t read = buffer_.position();
    // Example: with 100000 bytes read out of 150000 held, 200000 > 150000, so the first 100000 are
    // erased and the position becomes 0. With 40000 read nothing moves, because the 65536 floor
    // keeps small streams from shifting on every chunk.
    if (read > 65536 && read * 2 > bytes.size()) {
        bytes.erase(bytes.begin(), bytes.begin() + read);
        buffer_.setPosition(0);
    }
    bytes.insert(bytes.end(), data, data + size);
}

bool URLStream::getBuiltin(std::string_view name, Value& out) const {
    if (name == "connected") out = Value(connected());
    else if (name == "bytesAvailable") out = Value(bytesAvailable());
    else if (name == "endian") out = Value(endian());
    else return EventDispatcher::getBuiltin(name, out);
    return true;
}

bool URLStream::setBuiltin(std::string_view name, const Value& v) {
    // endian is the only property written here; connected, bytesAvailable and any other name go to
    // EventDispatcher.
    if (name == "endian") setEndian(v.toString());
    else return EventDispatcher::setBuiltin(name, v);
    return true;
}

bool URLStream::hasBuiltin(std::string_view name) const {
    return name == "connected" || name == "bytesAvailable" || name == "endian" || EventDispatcher::hasBuiltin(name);
}

}  // namespace rt
