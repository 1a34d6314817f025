#pragma once
// The script side's door to a native extension (see NativeExtension.h for the
// native side).
//
//  createExtensionContext(id, type)  null when no native side is registered
//                                    under the id; else a new context whose
//                                    native functions are those its context
//                                    initializer named.
//  call(name, args...)               synchronous: the native function's answer
//                                    (undefined when it answers nothing); an
//                                    ArgumentError for a name the context does
//                                    not have; an IllegalOperationError after
//                                    dispose.
//  dispose()                         runs the context finalizer once (again is
//                                    harmless) and drops the queued events.
//
// Status events ("status", with code and level) queued by the native side
// arrive later through the loop, one per task, never inside a call.
#include <memory>
#include <string>

#include "rt/core/EventDispatcher.h"

namespace rt {

namespace detail {
struct ExtensionContextImpl;
}

class ExtensionContext : public EventDispatcher {
public:
    static std::shared_ptr<ExtensionContext> createExtensionContext(const std::string& extensionID,
                                                                    const Value& contextType = Value(nullptr));
    ~ExtensionContext() override;

    std::string className() const override { return "ExtensionContext"; }
    bool isDynamic() const override { return false; }

    Value call(const std::string& functionName, const Args& args = {});
    template <class... A>
    Value callWith(const std::string& functionName, A&&... args) {
        return call(functionName, Args{Value(std::forward<A>(args))...});
    }
    void dispose();
    bool disposed() const;

    // Data the script side keeps for the native side (FREGet/SetContextScriptData).
    Value scriptData() const;
    void setScriptData(const Value& v);

    struct Token {};
    ExtensionContext(Token, std::shared_ptr<detail::ExtensionContextImpl> impl);

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;

private:
    std::shared_ptr<detail::ExtensionContextImpl> impl_;
};

using ExtensionContextPtr = std::shared_ptr<ExtensionContext>;

}  // namespace rt
