#pragma once
// A one-shot text request over the runtime's URL loader, with a completion
// and an error callback. A class-wide set of running requests keeps each
// request alive while it runs and lets go when the answer has arrived (or
// the loop is reset); the loader's listeners hold the request weakly.
//
// Where a request goes is the transport: the runtime's loader by default,
// and again after every reset of the loop. Tests install a fake transport,
// after the reset that starts them, that records each request and answers it
// later through the same loader events a real answer would bring.
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

#include "rt/core/Function.h"
#include "rt/core/Value.h"
#include "rt/net/URLLoader.h"
#include "rt/net/URLRequest.h"

namespace marbek {

class HTTP : public rt::ScriptObject {
public:
    // Takes the request and the loader that must hear its answer.
    using Transport = std::function<void(const rt::URLRequest&, const std::shared_ptr<rt::URLLoader>&)>;

    explicit HTTP(const std::string& dataFormat = "text", const std::string& method = "get");
    static std::shared_ptr<HTTP> make(const std::string& dataFormat = "text", const std::string& method = "get") {
        return std::make_shared<HTTP>(dataFormat, method);
    }

    std::string className() const override { return "HTTP"; }

    // Requests u, or the last URL again when u is empty. Without any URL: an
    // Error "无效的url！".
    void load(const std::string& u = "");

    std::string url;                                 // the last URL requested
    rt::Value data = rt::Value::null();              // name/value pairs sent as URL variables
    rt::FunctionPtr onComplete;                      // called with the loader's data, moved out of it
    rt::FunctionPtr onError;                         // called with no argument on an I/O or security error

    const std::shared_ptr<rt::URLLoader>& loader() const { return _loader; }

    // Installs a transport; an empty one restores the runtime's loader. Answers the previous one.
    static Transport setTransport(Transport transport);

    // Requests waiting for their answer.
    static size_t runningCount();

private:
    void addEvent();
    void removeEvent();
    // The loader's six events. Progress, open and status need no answer; an
    // I/O or security error ends the request like a completion does.
    void progressHandler() {}
    void openHandler() {}
    void complete();
    void httpStatus() {}
    void ioErrorHandler();
    void securityErrorHandler();
    void failed();
    static std::unordered_set<std::shared_ptr<HTTP>>& running();

    std::shared_ptr<rt::URLLoader> _loader;
    std::string _method;
    // This request's listeners, kept for their removal.
    rt::FunctionPtr _complete, _httpStatus, _ioError, _securityError, _open, _progress;
    static Transport transport_;
};

}  // namespace marbek
