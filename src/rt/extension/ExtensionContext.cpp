/*
 * Connects a script-side extension context to its native implementation object. Creation gets the
 * implementation from detail::createContextImpl and links it back to the new context. Calls,
 * disposal and the disposed flag all go through that shared implementation, and the destructor
 * runs the same disposal as dispose().
 */
#include "rt/extension/ExtensionContext.h"

#include "rt/extension/NativeExtensionInternal.h"

namespace rt {

std::shared_ptr<ExtensionContext> ExtensionContext::createExtensionContext(const std::string& extensionID,
                                                                           const Value& contextType) {
    // No implementation for the id means no context, and the caller gets null.
    auto impl = detail::createContextImpl(extensionID, contextType);
    if (!impl) return nullptr;
    // The Token argument makes this factory the only caller of the public constructor.
    auto ctx = std::make_shared<ExtensionContext>(Token{}, impl);
    // The back-link can only be set once the shared pointer exists, which is why it is set after
    // make_shared.
    impl->owner = ctx;
    return ctx;
}

ExtensionContext::ExtensionContext(Token, std::shared_ptr<detail::ExtensionContextImpl> impl) : impl_(std::move(impl)) {}

// A context that was never disposed explicitly is still finalized when it is destroyed.
ExtensionContext::~ExtensionContext() { detail::disposeContextImpl(*impl_); }

Value ExtensionContext::call(const std::string& functionName, const Args& args) {
    if (disposed())
        throw IllegalOperationError("Error #3501: The extension context \"" + impl_->extensionID + "\" has been disposed.", 3501);
    return detail::callNative(*impl_, functionName, args);
}

void ExtensionContext::dispose() { detail::disposeContextImpl(*impl_); }

// The flag is read under the implementation's mutex.
bool ExtensionContext::disposed() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->disposed;
}

Value ExtensionContext::scriptData() const { return impl_->scriptData; }
void ExtensionContext::setScriptData(const Value& v) { impl_->scriptData = v; }

bool ExtensionContext::getBuiltin(std::string_view name, Value& out) const {
    if (name == "scriptData") out = scriptData();
    else return EventDispatcher::getBuiltin(name, out);
    return true;
}

bool ExtensionContext::setBuiltin(std::string_view name, const Value& v) {
    if (name == "scriptData") setScriptData(v);
    else return EventDispatcher::setBuiltin(name, v);
    return true;
}

bool ExtensionContext::hasBuiltin(std::string_view name) const {
    return name == "scriptData" || EventDispatcher::hasBuiltin(name);
}

}  // namespace rt
