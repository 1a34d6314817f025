#include "framework/utils/HTTP.h"

#include <utility>

#include "rt/core/Errors.h"
#include "rt/system/ResetStatic.h"
#include "rt/net/URLVariables.h"
#include "rt/system/HTTPStatusEvent.h"
#include "rt/system/IOErrorEvent.h"
#include "rt/system/ProgressEvent.h"
#include "rt/system/SecurityErrorEvent.h"

namespace marbek {

HTTP::Transport HTTP::transport_;

namespace {

// A fresh start of the system sends its requests through the runtime's loader.
const rt::ResetStatic resetsTransport{[] { HTTP::setTransport(nullptr); }};

}  // namespace

HTTP::HTTP(const std::string& dataFormat, const std::string& method)
    : _loader(rt::URLLoader::make()), _method(method) {
    _loader->dataFormat = dataFormat;
}

HTTP::Transport HTTP::setTransport(Transport transport) {
    auto previous = std::move(transport_);
    transport_ = std::move(transport);
    return previous;
}

void HTTP::load(const std::string& u) {
    if (u.empty() && url.empty()) throw rt::Error("无效的url！", 0);
    if (!u.empty()) url = u;
    addEvent();

    rt::URLRequest request(url);
    request.setMethod(_method);
    if (auto pairs = data.object()) {
        auto variables = rt::URLVariables::make();
        for (const auto& key : pairs->keys()) variables->set(key, pairs->get(key));
        request.data = variables;
    }
    if (transport_) transport_(request, _loader);
    else _loader->load(request);
}

void HTTP::addEvent() {
    removeEvent();  // a repeated load starts with fresh listeners
    auto self = std::static_pointer_cast<HTTP>(shared_from_this());
    // The running set holds the request until its answer; the listeners on
    // its loader hold it only weakly, so no request and loader keep each
    // other alive once the set lets go (an answer, or a reset of the loop).
    running().insert(self);
    std::weak_ptr<HTTP> weak = self;
    auto bind = [weak](void (HTTP::*handler)()) {
        return rt::fn([weak, handler] {
            if (auto request = weak.lock()) ((*request).*handler)();
        });
    };
    _complete = bind(&HTTP::complete);
    _httpStatus = bind(&HTTP::httpStatus);
    _ioError = bind(&HTTP::ioErrorHandler);
    _securityError = bind(&HTTP::securityErrorHandler);
    _open = bind(&HTTP::openHandler);
    _progress = bind(&HTTP::progressHandler);
    _loader->addEventListener(rt::Event::COMPLETE, _complete);
    _loader->addEventListener(rt::HTTPStatusEvent::HTTP_STATUS, _httpStatus);
    _loader->addEventListener(rt::IOErrorEvent::IO_ERROR, _ioError);
    _loader->addEventListener(rt::SecurityErrorEvent::SECURITY_ERROR, _securityError);
    _loader->addEventListener(rt::Event::OPEN, _open);
    _loader->addEventListener(rt::ProgressEvent::PROGRESS, _progress);
}

void HTTP::removeEvent() {
    if (!_complete) return;
    _loader->removeEventListener(rt::Event::COMPLETE, _complete);
    _loader->removeEventListener(rt::HTTPStatusEvent::HTTP_STATUS, _httpStatus);
    _loader->removeEventListener(rt::IOErrorEvent::IO_ERROR, _ioError);
    _loader->removeEventListener(rt::SecurityErrorEvent::SECURITY_ERROR, _securityError);
    _loader->removeEventListener(rt::Event::OPEN, _open);
    _loader->removeEventListener(rt::ProgressEvent::PROGRESS, _progress);
    _complete = _httpStatus = _ioError = _securityError = _open = _progress = nullptr;
    // The caller keeps this object for the rest of its call.
    running().erase(std::static_pointer_cast<HTTP>(shared_from_this()));
}

std::unordered_set<std::shared_ptr<HTTP>>& HTTP::running() {
    static std::unordered_set<std::shared_ptr<HTTP>> requests;
    // A fresh start of the system forgets the requests under way.
    static const rt::ResetStatic resetsRequests{[] { requests.clear(); }};
    return requests;
}

size_t HTTP::runningCount() { return running().size(); }

void HTTP::complete() {
    auto keep = std::static_pointer_cast<HTTP>(shared_from_this());
    removeEvent();
    if (!onComplete) return;
    // The answer is handed over, not copied: a data file's text is a
    // megabyte at most, and every copy of it is fresh pages on the frame.
    rt::Args answer;
    answer.push_back(std::exchange(_loader->data, rt::Value()));
    onComplete->call(answer);
}

void HTTP::ioErrorHandler() { failed(); }

void HTTP::securityErrorHandler() { failed(); }

void HTTP::failed() {
    auto keep = std::static_pointer_cast<HTTP>(shared_from_this());
    removeEvent();
    if (onError) onError->call();
}

}  // namespace marbek
