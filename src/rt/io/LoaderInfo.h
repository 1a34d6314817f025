#pragma once
// What a Loader knows about what it loads, and where its events go: "open",
// "progress", "init", "complete", "ioError", "securityError", "unload".
#include <memory>
#include <string>

#include "rt/core/EventDispatcher.h"
#include "rt/io/ApplicationDomain.h"
#include "rt/io/ByteArray.h"

namespace rt {

class Loader;
class DisplayObject;

class LoaderInfo : public EventDispatcher {
public:
    std::string className() const override { return "LoaderInfo"; }
    bool isDynamic() const override { return false; }

    std::string url;
    std::string contentType;  // "application/x-marbek-library", "image/png", "image/jpeg"
    double bytesLoaded = 0;
    double bytesTotal = 0;
    ByteArrayPtr bytes;  // the loaded file
    ApplicationDomainPtr applicationDomain;
    std::shared_ptr<DisplayObject> content() const;
    std::shared_ptr<Loader> loader() const { return loader_.lock(); }

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool hasBuiltin(std::string_view name) const override;

private:
    friend class Loader;
    std::weak_ptr<Loader> loader_;
};

using LoaderInfoPtr = std::shared_ptr<LoaderInfo>;

}  // namespace rt
