/*
 * Gives touch events their copy operation and their script-visible properties. Reads and existence
 * checks match names here and pass unknown names on to Event. Writes convert the value to each
 * field's type. Assigning stageX or stageY throws, and any other unknown name returns false
 * without consulting Event::setBuiltin.
 */
#include "TouchEvent.h"

#include "InteractiveObject.h"
#include "PropertyNames.h"

namespace rt {

std::shared_ptr<Event> TouchEvent::clone() const {
    // The constructor takes no stage coordinates, so they are copied separately after
    // construction.
    auto e = std::make_shared<TouchEvent>(type(), bubbles(), cancelable(), touchPointID, isPrimaryTouchPoint, localX,
                                          localY, sizeX, sizeY, pressure, relatedObject, ctrlKey, altKey, shiftKey);
    e->stageX = stageX;
    e->stageY = stageY;
    return e;
}

bool TouchEvent::getBuiltin(std::string_view n, Value& out) const {
    if (n == "touchPointID") out = touchPointID;
    else if (n == "isPrimaryTouchPoint") out = isPrimaryTouchPoint;
    else if (n == "localX") out = localX;
    else if (n == "localY") out = localY;
    else if (n == "stageX") out = stageX;
    else if (n == "stageY") out = stageY;
    else if (n == "sizeX") out = sizeX;
    else if (n == "sizeY") out = sizeY;
    else if (n == "pressure") out = pressure;
    else if (n == "relatedObject") out = Value(relatedObject);
    else if (n == "ctrlKey") out = ctrlKey;
    else if (n == "altKey") out = altKey;
    else if (n == "shiftKey") out = shiftKey;
    else return Event::getBuiltin(n, out);
    return true;
}

bool TouchEvent::setBuiltin(std::string_view n, const Value& v) {
    // The value is converted with toInt32, so a fractional id such as 2.7 is stored as an integer.
    if (n == "touchPointID") touchPointID = v.toInt32();
    else if (n == "isPrimaryTouchPoint") isPrimaryTouchPoint = v.toBoolean();
    else if (n == "localX") localX = v.toNumber();
    else if (n == "localY") localY = v.toNumber();
    else if (n == "sizeX") sizeX = v.toNumber();
    else if (n == "sizeY") sizeY = v.toNumber();
    else if (n == "pressure") pressure = v.toNumber();
    else if (n == "relatedObject") relatedObject = v.as<InteractiveObject>();
    else if (n == "ctrlKey") ctrlKey = v.toBoolean();
    else if (n == "altKey") altKey = v.toBoolean();
    else if (n == "shiftKey") shiftKey = v.toBoolean();
    else if (n == "stageX" || n == "stageY") throwReadOnly(n, className());
    else return false;
    return true;
}

bool TouchEvent::hasBuiltin(std::string_view n) const {
    // The list must match the names that getBuiltin handles, or scripts would see a property
    // reported as missing while it can still be read.
    return nameIn(n, {"touchPointID", "isPrimaryTouchPoint", "localX", "localY", "stageX", "stageY", "sizeX",
                      "sizeY", "pressure", "relatedObject", "ctrlKey", "altKey", "shiftKey"}) ||
           Event::hasBuiltin(n);
}

}  // namespace rt
