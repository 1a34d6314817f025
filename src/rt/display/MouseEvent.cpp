/*
 * Copies mouse events and exposes their fields to scripts by name, falling back to Event for other
 * names when reading. stageX and stageY can be read, but writing them throws. clone copies them
 * separately because the constructor has no parameters for them.
 */
#include "MouseEvent.h"

#include "InteractiveObject.h"
#include "PropertyNames.h"

namespace rt {

std::shared_ptr<Event> MouseEvent::clone() const {
    // Passes every constructor field, then copies the stage coordinates, so the clone matches this
    // event field by field.
    auto e = std::make_shared<MouseEvent>(type(), bubbles(), cancelable(), localX, localY, relatedObject, ctrlKey,
                                          altKey, shiftKey, buttonDown, delta);
    e->stageX = stageX;
    e->stageY = stageY;
    return e;
}

bool MouseEvent::getBuiltin(std::string_view n, Value& out) const {
    if (n == "localX") out = localX;
    else if (n == "localY") out = localY;
    else if (n == "stageX") out = stageX;
    else if (n == "stageY") out = stageY;
    else if (n == "relatedObject") out = Value(relatedObject);
    else if (n == "ctrlKey") out = ctrlKey;
    else if (n == "altKey") out = altKey;
    else if (n == "shiftKey") out = shiftKey;
    else if (n == "buttonDown") out = buttonDown;
    else if (n == "delta") out = delta;
    else return Event::getBuiltin(n, out);
    return true;
}

bool MouseEvent::setBuiltin(std::string_view n, const Value& v) {
    if (n == "localX") localX = v.toNumber();
    else if (n == "localY") localY = v.toNumber();
    else if (n == "relatedObject") relatedObject = v.as<InteractiveObject>();
    else if (n == "ctrlKey") ctrlKey = v.toBoolean();
    else if (n == "altKey") altKey = v.toBoolean();
    else if (n == "shiftKey") shiftKey = v.toBoolean();
    else if (n == "buttonDown") buttonDown = v.toBoolean();
    else if (n == "delta") delta = v.toInt32();
    else if (n == "stageX" || n == "stageY") throwReadOnly(n, className());
    else return false;
    return true;
}

bool MouseEvent::hasBuiltin(std::string_view n) const {
    return nameIn(n, {"localX", "localY", "stageX", "stageY", "relatedObject", "ctrlKey", "altKey", "shiftKey",
                      "buttonDown", "delta"}) ||
           Event::hasBuiltin(n);
}

}  // namespace rt
