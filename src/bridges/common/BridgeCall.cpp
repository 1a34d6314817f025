/*
 * Helpers that each bridge uses to decide whether a native call can be made and to make it;
 * callContext is the one place a call is skipped, traced and answered with an empty value.
 */
#include "bridges/common/BridgeCall.h"

#include "rt/core/Trace.h"
#include "rt/system/Capabilities.h"

namespace marbek {

bool contextUsable(const rt::ExtensionContextPtr& context) { return context && !context->disposed(); }

// A substring test on the manufacturer text, so any manufacturer text containing "iOS" or
// "Android" counts.
bool manufacturerHas(const char* what) { return rt::Capabilities::manufacturer().find(what) != std::string::npos; }

bool mobileDevice() { return manufacturerHas("iOS") || manufacturerHas("Android"); }

bool mobileContextUsable(const rt::ExtensionContextPtr& context) { return mobileDevice() && contextUsable(context); }

bool callContext(const rt::ExtensionContextPtr& context, const char* bridge, const std::string& function,
                 const rt::Args& args, rt::Value& answer) {
    if (!contextUsable(context)) {
        rt::trace(std::string(bridge) + ": " + function + " not called: no extension context");
        // Cleared so a skipped call never leaves the caller's earlier answer in place.
        answer = rt::Value();
        return false;
    }
    answer = context->call(function, args);
    return true;
}

}  // namespace marbek
