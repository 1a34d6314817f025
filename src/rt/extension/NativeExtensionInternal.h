#pragma once
// Shared state of an extension context, between the script side
// (ExtensionContext) and the native-extension interface (NativeExtension.cpp).
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "rt/core/Value.h"
#include "rt/extension/NativeExtension.h"

namespace rt {
class ExtensionContext;
}

namespace rt::detail {

struct ExtensionContextImpl {
    uint64_t handle = 0;  // what FREContext carries: an id, never a reusable address
    std::string extensionID;
    std::weak_ptr<ExtensionContext> owner;
    std::map<std::string, std::pair<FREFunction, void*>> functions;
    FREContextFinalizer finalizer = nullptr;
    void* nativeData = nullptr;
    Value scriptData;

    std::mutex mutex;  // guards what follows (status events come from any thread)
    std::deque<std::pair<std::string, std::string>> queue;
    bool disposed = false;
};

// Creates the native side of a new context (extension initializer on first
// use, then the context initializer); null when the id has no native side.
std::shared_ptr<ExtensionContextImpl> createContextImpl(const std::string& extensionID, const Value& contextType);
// Calls a native function of the context with the arguments; its answer.
Value callNative(ExtensionContextImpl& impl, const std::string& name, const Args& args);
// Disposes the context: finalizer once, queue dropped, handle forgotten.
void disposeContextImpl(ExtensionContextImpl& impl);

}  // namespace rt::detail
