/*
 * Rounds named tween properties by taking over their records. onInitTween keeps the owning tween
 * weakly and adds the names to overwriteProps. Later the onInitAllProps hook, _initAllProps, reads
 * "roundProps" from the tween's vars and handles each ordinary record of a listed name: add moves
 * it into this plug-in, _removePropTween unlinks it, and the tween's lookup for that name is
 * pointed at this plug-in's record.
 */
#include "tween/plugins/RoundPropsPlugin.h"

#include "tween/Tween.h"

namespace tween {

RoundPropsPlugin::RoundPropsPlugin() {
    propName = "roundProps";
    overwriteProps = {"roundProps"};
    round = true;
    priority = -1;
    // The hook lives in this object and is only called through it.
    onInitAllProps = [this] { _initAllProps(); };
}

// A single name counts as an array of one. A null or undefined value adds nothing, and the plug-in
// is still accepted, since true is always returned.
bool RoundPropsPlugin::onInitTween(const rt::ObjectPtr&, const rt::Value& value, Tween& tween) {
    _tween = tween.selfTween();
    if (auto names = value.asArray()) {
        for (const rt::Value& name : names->toVector()) overwriteProps.push_back(name.toString());
    } else if (!value.isNullish()) {
        overwriteProps.push_back(value.toString());
    }
    return true;
}

void RoundPropsPlugin::add(const rt::ObjectPtr& object, const std::string& property, double start, double change) {
    addTween(object, property, start, rt::Value(start + change), property);
    overwriteProps.push_back(property);
}

void RoundPropsPlugin::_initAllProps() {
    // If the owning tween no longer exists, every record is left as it is.
    const std::shared_ptr<Tween> tw = _tween.lock();
    if (!tw) return;
    const rt::Value rp = tw->vars->get("roundProps");
    std::vector<rt::Value> names;
    if (auto a = rp.asArray()) names = a->toVector();
    else if (!rp.isNullish()) names.push_back(rp);

    // Each name scans the whole record list from its head, so a record whose name is listed twice
    // is moved on the first match and not found again.
    for (size_t i = names.size(); i-- > 0;) {
        const std::string name = names[i].toString();
        // The current record is held: moving it unlinks it, and the walk goes on from its next link.
        for (PropTweenPtr pt = tw->cachedPT1; pt; pt = pt->nextNode) {
            if (pt->name == name) {
                if (pt->isPlugin) {
                    // A plug-in record of the name is not moved; it is told to round its own
                    // output instead.
                    pt->plugin()->round = true;
                } else {
                    add(pt->target, name, pt->start, pt->change);
                    _removePropTween(pt);
                    // Later lookups of the name find the "roundProps" record, so a tween that
                    // overwrites the name reaches this plug-in.
                    if (const PropTweenPtr* mine = tw->propTweenLookup.find("roundProps"))
                        tw->propTweenLookup.set(name, *mine);
                }
            } else if (pt->isPlugin && pt->name == "_MULTIPLE_" && !pt->plugin()->round) {
                // Padding with spaces matches whole names only: with overwriteProps {"x", "y"} the
                // text is " x y ", which holds " x " but not " xx ".
                std::string joined = " ";
                for (const std::string& p : pt->plugin()->overwriteProps) joined += p + " ";
                if (joined.find(" " + name + " ") != std::string::npos) pt->plugin()->round = true;
            }
        }
    }
}

void RoundPropsPlugin::_removePropTween(const PropTweenPtr& pt) {
    const std::shared_ptr<Tween> tw = _tween.lock();
    const PropTweenPtr prev = pt->prevNode.lock();
    if (pt->nextNode) pt->nextNode->prevNode = prev;
    if (prev) prev->nextNode = pt->nextNode;
    else if (tw && tw->cachedPT1 == pt) tw->cachedPT1 = pt->nextNode;
    if (tw) tw->recordsChanged();
    if (pt->isPlugin && pt->plugin()->onDisable) {
        // A copy is called, so a hook that reassigns onDisable does not destroy the function while
        // it runs.
        const std::function<void()> hook = pt->plugin()->onDisable;
        hook();
    }
}

}  // namespace tween
