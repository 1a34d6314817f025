/*
 * Holds one extension context per tool and forwards that context's status events as the tool's
 * own. Every native call goes through callContext together with the tool's class name.
 */
#include "bridges/toolkit/ToolBase.h"

#include "bridges/common/BridgeCall.h"
#include "rt/core/Errors.h"
#include "rt/system/StatusEvent.h"

namespace marbek::toolkit {

// The check comes after the move, so a null context fails at construction instead of at the first
// call.
ToolBase::ToolBase(rt::ExtensionContextPtr context) : _extension(std::move(context)) {
    if (!_extension) throw rt::TypeError("必须提供ExtensionContext实例！");
}

void ToolBase::connect() {
    _extension->addEventListener(rt::StatusEvent::STATUS, RT_METHOD(ToolBase, handler_status));
}

const rt::ExtensionContextPtr& ToolBase::extension() const {
    if (!_extension) throw rt::TypeError("ExtensionContext为空！");
    return _extension;
}

void ToolBase::handler_status(const rt::Value& event) {
    // Values that are not status events are ignored; a status event is cloned before this tool
    // dispatches it again.
    if (auto status = event.as<rt::StatusEvent>()) dispatchEvent(status->clone());
}

void ToolBase::dispose() {
    // A second dispose() returns here, because the first one reset the context.
    if (!_extension) return;
    _extension->removeEventListener(rt::StatusEvent::STATUS, RT_METHOD(ToolBase, handler_status));
    _extension->dispose();
    _extension.reset();
}

rt::Value ToolBase::callNative(const char* function, const rt::Args& args) {
    rt::Value answer;
    callContext(_extension, className().c_str(), function, args, answer);
    return answer;
}

}  // namespace marbek::toolkit
