#include "bridges/common/BridgeCall.h"

#include "rt/core/Trace.h"

namespace marbek {

bool contextUsable(const rt::ExtensionContextPtr& context) { return context && !context->disposed(); }

bool callContext(const rt::ExtensionContextPtr& context, const char* bridge, const std::string& function,
                 const rt::Args& args, rt::Value& answer) {
    if (!contextUsable(context)) {
        rt::trace(std::string(bridge) + ": " + function + " not called: no extension context");
        answer = rt::Value();
        return false;
    }
    answer = context->call(function, args);
    return true;
}

}  // namespace marbek
