/*
 * Adds the payload field to the runtime event. clone copies it, and the builtin hooks expose it by
 * the name "object" while passing every other name on to rt::Event.
 */
#include "framework/system/JEvent.h"

namespace marbek {

std::shared_ptr<rt::Event> JEvent::clone() const {
    // Carries over only the type and payload, because the event never bubbles and is never
    // cancelable.
    auto copy = std::make_shared<JEvent>(type());
    copy->object = object;
    return copy;
}

bool JEvent::getBuiltin(std::string_view name, rt::Value& out) const {
    if (name == "object") {
        out = object;
        return true;
    }
    return rt::Event::getBuiltin(name, out);
}

bool JEvent::setBuiltin(std::string_view name, const rt::Value& v) {
    if (name == "object") {
        object = v;
        return true;
    }
    return rt::Event::setBuiltin(name, v);
}

bool JEvent::hasBuiltin(std::string_view name) const {
    return name == "object" || rt::Event::hasBuiltin(name);
}

}  // namespace marbek
