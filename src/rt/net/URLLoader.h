#pragma once
// Fetches a whole URL (see Fetch.h for what URLs mean and when answers come)
// and hands over its data as text, bytes or URL variables.
//
// Events: "open", "httpStatus" and "httpResponseStatus" (http and https),
// "progress" per chunk, then "complete", "ioError" or "securityError". An
// error event nobody listens for is logged on standard error. The loader keeps
// itself alive while loading; it must be owned by a shared_ptr.
#include <memory>
#include <string>
#include <vector>

#include "rt/files/ByteBuffer.h"
#include "rt/net/FetchingDispatcher.h"
#include "rt/net/URLRequest.h"

namespace rt {

class URLLoader : public FetchingDispatcher {
public:
    URLLoader() = default;
    static std::shared_ptr<URLLoader> make() { return std::make_shared<URLLoader>(); }

    std::string className() const override { return "URLLoader"; }
    bool isDynamic() const override { return false; }

    // Starts loading; a load still running is abandoned first.
    void load(const URLRequest& request);
    // Abandons the running load (no further events).
    void close();

    std::string dataFormat = URLLoaderDataFormat::TEXT;
    Value data;
    double bytesLoaded = 0;
    double bytesTotal = 0;

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;

private:
    void received(const uint8_t* data, size_t size, double loaded, double total) override;
    void completed() override;

    std::string url_;  // of the running load (for the start-up milestones)
    ByteBuffer buffer_;  // ends as `data`'s ByteArray
};

using URLLoaderPtr = std::shared_ptr<URLLoader>;

}  // namespace rt
