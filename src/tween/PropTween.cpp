/*
 * Builds property records and writes their values. make links a new record in front of an existing
 * head. The constructor decides once how the record will be written: through a plug-in when target
 * is one, through a cached display setter when target is a display object and property is one of
 * six names, or by name otherwise. writeListHeld finishes a list walk that writeList hands over,
 * holding the record being written whenever its write may run outside code.
 */
#include "tween/PropTween.h"

#include <string_view>
#include <utility>

#include "rt/display/DisplayObject.h"
#include "tween/TweenPlugin.h"

namespace tween {

std::shared_ptr<PropTween> PropTween::make(rt::ObjectPtr target, std::string property, double start, double change,
                                           std::string name, bool isPlugin, const std::shared_ptr<PropTween>& nextNode,
                                           int priority) {
    auto pt = std::make_shared<PropTween>(std::move(target), std::move(property), start, change, std::move(name),
                                          isPlugin, nextNode, priority);
    // The back link is weak, so ownership of the list runs only from the head through nextNode.
    if (nextNode) nextNode->prevNode = pt;
    return pt;
}

PropTween::PropTween(rt::ObjectPtr target_, std::string property_, double start_, double change_, std::string name_,
                     bool isPlugin_, std::shared_ptr<PropTween> nextNode_, int priority_)
    : start(start_),
      change(change_),
      nextNode(std::move(nextNode_)),
      isPlugin(isPlugin_),
      priority(priority_),
      target(std::move(target_)),
      property(std::move(property_)),
      name(std::move(name_)) {
    if (isPlugin) {
        plugin_ = dynamic_cast<TweenPlugin*>(target.get());
        // A record that claims a plug-in must have one to talk to.
        if (!plugin_) isPlugin = false;
    } else if (auto* d = dynamic_cast<rt::DisplayObject*>(target.get())) {
        static constexpr std::pair<std::string_view, Field> kFields[] = {
            {"x", Field::X},           {"y", Field::Y},           {"alpha", Field::Alpha},
            {"rotation", Field::Rotation}, {"scaleX", Field::ScaleX}, {"scaleY", Field::ScaleY}};
        // Names match exactly; any other property, such as "z", leaves field_ at None and is
        // written by name.
        for (const auto& [n, f] : kFields)
            if (property == n) display_ = d, field_ = f;
    }
}

void PropTween::writeListHeld(const std::shared_ptr<PropTween>& from, double ratio) {
    std::shared_ptr<PropTween> held;
    const std::shared_ptr<PropTween>* link = &from;
    while (PropTween* pt = link->get()) {
        if (pt->field_ != Field::None) {
            pt->writeField(pt->start + ratio * pt->change);
        } else {
            // held keeps this record alive through its write and afterwards, so link, which points
            // into it, is still valid when the next record is read.
            held = *link;
            pt->writeOther(ratio);
        }
        link = &pt->nextNode;
    }
}

void PropTween::writeOther(double ratio) const {
    const double value = start + ratio * change;
    if (plugin_) {
        // Plug-in records get start 0 and change 1 from Tween::init, so a ratio of 0.25 hands the
        // plug-in a change factor of 0.25.
        plugin_->setChangeFactor(value);
        return;
    }
    target->set(property, rt::Value(value));
}

}  // namespace tween
