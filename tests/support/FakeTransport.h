#pragma once
// A fake transport for the framework's HTTP requests: records every request
// and lets the test answer or fail it later, through the same loader events a
// real answer brings.
#include <memory>
#include <string>
#include <vector>

#include "framework/utils/HTTP.h"
#include "rt/system/IOErrorEvent.h"
#include "rt/system/SecurityErrorEvent.h"

namespace marbek::testing {

struct FakeTransport {
    struct Request {
        std::string url;
        std::string method;
        rt::Value data;
        std::shared_ptr<rt::URLLoader> loader;
    };
    std::vector<Request> requests;
    HTTP::Transport previous;

    FakeTransport() {
        previous = HTTP::setTransport([this](const rt::URLRequest& r, const std::shared_ptr<rt::URLLoader>& loader) {
            requests.push_back({r.url, r.method(), r.data, loader});
        });
    }
    ~FakeTransport() { HTTP::setTransport(previous); }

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
            loader->dispatchEvent(std::make_shared<rt::IOErrorEvent>(rt::IOErrorEvent::IO_ERROR, false, false,
                                                                     "Error #2032: Stream Error."));
    }
};

}  // namespace marbek::testing
