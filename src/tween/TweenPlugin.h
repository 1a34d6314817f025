#pragma once
// The base of the engine's plug-ins. A plug-in takes over one key of a
// tween's options (its propName) and decides what it means; it keeps its own
// elementary property tweens and applies them when the tween hands it the
// eased ratio through the changeFactor setter.
//
// A tween makes one instance per key: init calls onInitTween(target, value,
// tween); returning false declines, and the key is then tweened as an
// ordinary property. Plug-in classes reach the engine through activate().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rt/core/Value.h"
#include "tween/NamedMap.h"
#include "tween/PropTween.h"

namespace tween {

class Tween;

class TweenPlugin : public rt::ScriptObject {
public:
    static constexpr double VERSION = 1.4;
    static constexpr double API = 1.0;

    TweenPlugin() = default;

    std::string className() const override { return "TweenPlugin"; }
    bool isDynamic() const override { return false; }

    // The options key this plug-in handles (also its key in Tween::plugins).
    std::string propName;
    // The property names it animates, for overwriting and killProps.
    NameList overwriteProps;
    // Write whole numbers (halves away from zero).
    bool round = false;
    // Order among the tween's records after an "onInitAllProps" sort; higher first.
    int priority = 0;
    // Disabling this plug-in changes values (no plug-in of this engine sets it).
    bool activeDisable = false;
    // Hooks for tween events; empty when the plug-in has none.
    std::function<void()> onInitAllProps;
    std::function<void()> onComplete;
    std::function<void()> onEnable;
    std::function<void()> onDisable;
    std::vector<PropTweenPtr> _tweens;
    double _changeFactor = 0;

    // The base version tweens the target's property named propName.
    virtual bool onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween& tween);
    double changeFactor() const { return _changeFactor; }
    // The per-frame entry point: applies the tweens for factor n.
    virtual void setChangeFactor(double n);
    // Stops animating the named properties.
    virtual void killProps(const NameList& lookup);

    // Registers plug-in classes (PluginClass values) under their propName;
    // values without an "API" constant are skipped. Always answers true.
    static bool activate(const std::vector<rt::Value>& plugins);

protected:
    // Adds an elementary tween to end (a number: absolute; anything else: a
    // relative amount); nothing when end is null or the change is 0.
    void addTween(const rt::ObjectPtr& object, const std::string& propName, double start, const rt::Value& end,
                  const std::string& overwriteProp = std::string());
    void updateTweens(double changeFactor);

    bool getBuiltin(std::string_view name, rt::Value& out) const override;
    bool setBuiltin(std::string_view name, const rt::Value& v) override;
    bool hasBuiltin(std::string_view name) const override;

private:
    // Delivers a tween event to the tween's plug-ins (Tween::onPluginEvent).
    static bool onTweenEvent(const std::string& type, Tween& tween);
    std::function<void()>* hookFor(const std::string& type);
};

using TweenPluginPtr = std::shared_ptr<TweenPlugin>;

}  // namespace tween
