#pragma once
// A plug-in class as a value: what the engine's table of plug-ins maps a key
// to, and what TweenPlugin::activate takes. It owns the class constant "API"
// (activation skips values without one) and makes fresh instances.
//
//   TweenPlugin::activate({AutoAlphaPlugin::pluginClass(), ...});
#include <functional>
#include <memory>
#include <string>

#include "rt/core/Value.h"

namespace tween {

class TweenPlugin;

class PluginClass : public rt::ScriptObject {
public:
    using Factory = std::function<std::shared_ptr<TweenPlugin>()>;

    PluginClass(std::string name, Factory factory, double api = 1.0)
        : name_(std::move(name)), factory_(std::move(factory)), api_(api) {}

    // The class made for plug-in type P (default constructible), one per type.
    template <class P>
    static const std::shared_ptr<PluginClass>& of(const char* name) {
        static const std::shared_ptr<PluginClass> cls =
            std::make_shared<PluginClass>(name, [] { return std::make_shared<P>(); });
        return cls;
    }

    std::string className() const override { return "Class"; }
    bool isDynamic() const override { return false; }
    std::string toString() const override { return "[class " + name_ + "]"; }
    const std::string& name() const { return name_; }

    std::shared_ptr<TweenPlugin> construct() const { return factory_ ? factory_() : nullptr; }

protected:
    bool getBuiltin(std::string_view name, rt::Value& out) const override {
        if (name != "API") return false;
        out = api_;
        return true;
    }
    bool hasBuiltin(std::string_view name) const override { return name == "API"; }

private:
    std::string name_;
    Factory factory_;
    double api_;
};

}  // namespace tween
