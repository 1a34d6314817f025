/*
 * Base plug-in: records one PropTween per tweened property and writes start + change × factor to
 * each when the tween sets changeFactor. activate registers plug-in classes by key in
 * Tween::plugins and installs onTweenEvent as the tween's plug-in event hook. onTweenEvent orders
 * a tween's records by priority, then runs each plug-in's hook for the event.
 */
#include "tween/TweenPlugin.h"

#include <algorithm>

#include "tween/Tween.h"
#include "tween/PluginClass.h"

namespace tween {

bool TweenPlugin::onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween&) {
    // The option value is the end for propName, and the start is the target's current value of it.
    addTween(target, propName, target->get(propName).toNumber(), value, propName);
    return true;
}

void TweenPlugin::addTween(const rt::ObjectPtr& object, const std::string& property, double start,
                           const rt::Value& end, const std::string& overwriteProp) {
    if (end.isNullish()) return;
    // A number is an absolute end: start 10, end 50 gives change 40. Any other value becomes a
    // relative amount: "-50" gives -50.
    const double change = end.isNumber() ? end.toNumber() - start : end.toNumber();
    // A change that is not a number is not 0, and is kept.
    if (change == 0) return;
    // The record is listed under overwriteProp, or under the property when that is empty. Kills
    // and overwrites match by that name.
    _tweens.push_back(std::make_shared<PropTween>(object, property, start, change,
                                                  overwriteProp.empty() ? property : overwriteProp, false, nullptr,
                                                  0));
}

void TweenPlugin::updateTweens(double factor) {
    for (size_t i = _tweens.size(); i-- > 0;) {
        const PropTween& pt = *_tweens[i];
        const double value = pt.start + pt.change * factor;
        // With round set, each value is rounded half away from zero.
        if (round) pt.target->set(pt.property, rt::Value(rt::roundHalfAway(value)));
        else pt.target->set(pt.property, rt::Value(value));
    }
}

void TweenPlugin::setChangeFactor(double n) {
    updateTweens(n);
    _changeFactor = n;
}

void TweenPlugin::killProps(const NameList& lookup) {
    // Drops both the overwrite names and the records whose name is in lookup.
    std::erase_if(overwriteProps, [&](const std::string& p) { return hasName(lookup, p); });
    std::erase_if(_tweens, [&](const PropTweenPtr& pt) { return hasName(lookup, pt->name); });
}

bool TweenPlugin::activate(const std::vector<rt::Value>& plugins) {
    Tween::onPluginEvent = &TweenPlugin::onTweenEvent;
    // From the last to the first: of two classes with one key, the earlier one wins.
    for (size_t i = plugins.size(); i-- > 0;) {
        const rt::Value& v = plugins[i];
        // Entries that are not objects with an "API" key, are not plug-in classes or fail to
        // construct are skipped. The instance is built only to read its key.
        if (!v.isObject() || !v.object()->has("API")) continue;
        auto cls = v.as<PluginClass>();
        if (!cls) continue;
        auto instance = cls->construct();
        if (!instance) continue;
        Tween::plugins[instance->propName] = cls;
    }
    return true;
}

std::function<void()>* TweenPlugin::hookFor(const std::string& type) {
    if (type == "onInitAllProps") return &onInitAllProps;
    if (type == "onComplete") return &onComplete;
    if (type == "onEnable") return &onEnable;
    if (type == "onDisable") return &onDisable;
    return nullptr;
}

bool TweenPlugin::onTweenEvent(const std::string& type, Tween& tween) {
    if (type == "onInitAllProps") {
        std::vector<PropTweenPtr> list;
        for (PropTweenPtr pt = tween.cachedPT1; pt; pt = pt->nextNode) list.push_back(pt);
        // A stable sort puts higher priority first, and equal priorities keep list order. Both
        // link directions are rebuilt, and recordsChanged lets renders see the new order.
        std::stable_sort(list.begin(), list.end(),
                         [](const PropTweenPtr& a, const PropTweenPtr& b) { return a->priority > b->priority; });
        for (size_t i = 0; i < list.size(); ++i) {
            list[i]->nextNode = i + 1 < list.size() ? list[i + 1] : nullptr;
            list[i]->prevNode = i > 0 ? list[i - 1] : nullptr;
        }
        tween.cachedPT1 = list.empty() ? nullptr : list.front();
        tween.recordsChanged();
    }
    bool changed = false;
    // The current record is held while its hook runs; a hook may unlink records.
    for (PropTweenPtr pt = tween.cachedPT1; pt; pt = pt->nextNode) {
        if (!pt->isPlugin) continue;
        TweenPlugin* plugin = pt->plugin();
        std::function<void()>* hook = plugin->hookFor(type);
        if (!hook || !*hook) continue;
        // The result is true when any plug-in with activeDisable has a hook for this event.
        if (plugin->activeDisable) changed = true;
        // The hook is copied first, so the call still works if the hook replaces itself.
        const std::function<void()> call = *hook;
        call();
    }
    return changed;
}

bool TweenPlugin::getBuiltin(std::string_view name, rt::Value& out) const {
    if (name == "changeFactor") out = _changeFactor;
    else if (name == "propName") out = propName;
    else if (name == "round") out = round;
    else if (name == "priority") out = priority;
    else return false;
    return true;
}

// "propName" and "priority" are read-only. Unknown names return false, with no base fallback.
bool TweenPlugin::setBuiltin(std::string_view name, const rt::Value& v) {
    if (name == "changeFactor") setChangeFactor(v.toNumber());
    else if (name == "round") round = v.toBoolean();
    else return false;
    return true;
}

bool TweenPlugin::hasBuiltin(std::string_view name) const {
    return name == "changeFactor" || name == "propName" || name == "round" || name == "priority";
}

}  // namespace tween
