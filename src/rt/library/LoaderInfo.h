#pragma once
// What a Loader knows about what it loads, and where its events go: "open",
// "progress", "init", "complete", "ioError", "securityError", "unload".
#include <memory>
#include <string>

#include "rt/core/EventDispatcher.h"
#include "rt/library/ApplicationDomain.h"
#include "rt/files/ByteArray.h"
#include "rt/files/SharedBytes.h"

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
    // The loaded file (null before it is loaded). Made on first read, as a
    // copy of the held file: writing into it changes no picture of a library,
    // and a file nobody asks for is not held twice.
    ByteArrayPtr bytes() const;
    // The loaded file as the loader holds it (a library's pictures read their
    // bytes in it); null for a remote picture, held as its ByteArray only.
    const SharedBytes::Buffer& file() const { return file_; }
    ApplicationDomainPtr applicationDomain;
    std::shared_ptr<DisplayObject> content() const;
    std::shared_ptr<Loader> loader() const { return loader_.lock(); }

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool hasBuiltin(std::string_view name) const override;

private:
    friend class Loader;
    void setFile(SharedBytes::Buffer file);
    void setBytes(ByteArrayPtr bytes);
    std::weak_ptr<Loader> loader_;
    SharedBytes::Buffer file_;
    mutable ByteArrayPtr bytes_;
};

using LoaderInfoPtr = std::shared_ptr<LoaderInfo>;

}  // namespace rt
