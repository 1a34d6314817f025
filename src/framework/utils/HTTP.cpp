#include "framework/utils/HTTP.h"

#include "rt/core/Errors.h"
#include "rt/io/URLVariables.h"
#include "rt/system/HTTPStatusEvent.h"
#include "rt/system/IOErrorEvent.h"
#include "rt/system/ProgressEvent.h"
#include "rt/system/SecurityErrorEvent.h"

namespace marbek {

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
    _complete = rt::fn([self] { self->complete(); });
    _httpStatus = rt::fn([self] { self->httpStatus(); });
    _ioError = rt::fn([self] { self->ioErrorHandler(); });
    _securityError = rt::fn([self] { self->securityErrorHandler(); });
    _open = rt::fn([self] { self->openHandler(); });
    _progress = rt::fn([self] { self->progressHandler(); });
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
    // Dropping them releases the hold the running request had on this object.
    _complete = _httpStatus = _ioError = _securityError = _open = _progress = nullptr;
}

void HTTP::complete() {
    auto keep = std::static_pointer_cast<HTTP>(shared_from_this());
    removeEvent();
    if (onComplete) onComplete->call({_loader->data});
}

void HTTP::ioErrorHandler() { failed(); }

void HTTP::securityErrorHandler() { failed(); }

void HTTP::failed() {
    auto keep = std::static_pointer_cast<HTTP>(shared_from_this());
    removeEvent();
    if (onError) onError->call();
}

}  // namespace marbek
