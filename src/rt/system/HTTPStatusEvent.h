/*
 * Carries the result of an HTTP request. The status code and the redirected flag are set by the
 * constructor; the final URL and the response headers are public fields assigned afterwards.
 * toString and getBuiltin show status, redirected and responseURL. Headers appear in neither; only
 * clone carries them over.
 */
#pragma once
// "httpStatus" / "httpResponseStatus": the status code of an HTTP answer
// (0 when there was no answer), with the final URL and the answer's headers.
#include <utility>
#include <vector>

#include "EventText.h"

namespace rt {

class HTTPStatusEvent : public Event {
public:
    static constexpr const char* HTTP_STATUS = "httpStatus";
    static constexpr const char* HTTP_RESPONSE_STATUS = "httpResponseStatus";

    explicit HTTPStatusEvent(std::string type, bool bubbles = false, bool cancelable = false, int status = 0,
                             bool redirected = false)
        : Event(std::move(type), bubbles, cancelable), redirected(redirected), status_(status) {}

    std::string className() const override { return "HTTPStatusEvent"; }
    std::string toString() const override {
        return formatEvent(*this, "HTTPStatusEvent", {{"status", status_}, {"redirected", redirected}, {"responseURL", responseURL}});
    }
    std::shared_ptr<Event> clone() const override {
        // The constructor does not take the URL or the headers, so clone must copy them
        // afterwards. A new field needs the same step here.
        auto e = std::make_shared<HTTPStatusEvent>(type(), bubbles(), cancelable(), status_, redirected);
        e->responseURL = responseURL;
        e->responseHeaders = responseHeaders;
        return e;
    }

    int status() const { return status_; }
    bool redirected;
    std::string responseURL;
    std::vector<std::pair<std::string, std::string>> responseHeaders;

protected:
    bool getBuiltin(std::string_view name, Value& out) const override {
        if (name == "status") out = status_;
        else if (name == "redirected") out = redirected;
        else if (name == "responseURL") out = responseURL.empty() ? Value::null() : Value(responseURL);
        else return Event::getBuiltin(name, out);
        return true;
    }

private:
    int status_;
};

}  // namespace rt
