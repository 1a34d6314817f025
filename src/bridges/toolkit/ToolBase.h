#pragma once
// Base of the toolkit's tools: one extension context per tool, whose status
// events the tool passes on unchanged ("status" from the tool itself).
//
// Made with ToolBase::make<Tool>(context); a null context is a TypeError.
// After dispose() the tool has no context: `extension()` is a TypeError, and
// an operation writes one debug line and answers what an unsupported call
// answers (nothing, null or false) instead of failing.
#include <memory>
#include <string>

#include "rt/core/EventDispatcher.h"
#include "rt/extension/ExtensionContext.h"

namespace marbek::toolkit {

class ToolBase : public rt::EventDispatcher {
public:
    explicit ToolBase(rt::ExtensionContextPtr context);

    template <class Tool>
    static std::shared_ptr<Tool> make(rt::ExtensionContextPtr context) {
        auto tool = std::make_shared<Tool>(std::move(context));
        tool->connect();
        return tool;
    }

    std::string className() const override { return "ToolBase"; }

    const rt::ExtensionContextPtr& extension() const;
    void dispose();

protected:
    void handler_status(const rt::Value& event);
    rt::Value callNative(const char* function, const rt::Args& args = {});

    rt::ExtensionContextPtr _extension;

private:
    void connect();
};

}  // namespace marbek::toolkit
