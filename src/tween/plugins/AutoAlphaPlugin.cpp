/*
 * autoAlpha keeps one alpha tween built in onInitTween; setChangeFactor then sets visible from the
 * alpha it has just written.
 */
#include "tween/plugins/AutoAlphaPlugin.h"

namespace tween {

AutoAlphaPlugin::AutoAlphaPlugin() {
    propName = "autoAlpha";
    overwriteProps = {"alpha", "visible"};
}

bool AutoAlphaPlugin::onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween&) {
    _target = target;
    addTween(target, "alpha", target->get("alpha").toNumber(), value, "alpha");
    return true;
}

void AutoAlphaPlugin::killProps(const NameList& lookup) {
    TweenPlugin::killProps(lookup);
    // Each kill replaces the flag, so a later kill list without "visible" turns the visibility
    // updates back on.
    _ignoreVisible = hasName(lookup, "visible");
}

void AutoAlphaPlugin::setChangeFactor(double n) {
    updateTweens(n);
    if (!_ignoreVisible) _target->set("visible", rt::Value(_target->get("alpha").toNumber() != 0));
}

}  // namespace tween
