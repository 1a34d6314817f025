#pragma once
// What to fetch: a URL, a method and optional data (URL variables, text or
// bytes). The method is kept upper case ("get" and "GET" are the same).
#include <memory>
#include <string>

#include "rt/core/Value.h"

namespace rt {

struct URLRequestMethod {
    static constexpr const char* GET = "GET";
    static constexpr const char* POST = "POST";
};

struct URLLoaderDataFormat {
    static constexpr const char* TEXT = "text";
    static constexpr const char* BINARY = "binary";
    static constexpr const char* VARIABLES = "variables";
};

class URLRequest : public ScriptObject {
public:
    explicit URLRequest(std::string url = "") : url(std::move(url)) {}
    static std::shared_ptr<URLRequest> make(std::string url = "") { return std::make_shared<URLRequest>(std::move(url)); }

    std::string className() const override { return "URLRequest"; }
    bool isDynamic() const override { return false; }

    std::string method() const { return method_; }
    void setMethod(const std::string& m);  // ArgumentError for anything but GET or POST

    std::string url;
    Value data;  // URLVariables, a string or a ByteArray
    std::string contentType = "application/x-www-form-urlencoded";

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;

private:
    std::string method_ = URLRequestMethod::GET;
};

using URLRequestPtr = std::shared_ptr<URLRequest>;

}  // namespace rt
