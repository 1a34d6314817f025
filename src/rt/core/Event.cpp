/*
 * Gives Event its text form and its script-visible, read-only properties.
 */
#include "Event.h"

#include "EventDispatcher.h"

namespace rt {

std::string Event::toString() const {
    return "[Event type=\"" + type_ + "\" bubbles=" + (bubbles_ ? "true" : "false") +
           " cancelable=" + (cancelable_ ? "true" : "false") + " eventPhase=" + std::to_string(int(phase_)) + "]";
}

// Answers only these six names and returns false for any other, so the lookup can fall through.
// target and currentTarget are null until a dispatch sets them.
bool Event::getBuiltin(std::string_view name, Value& out) const {
    if (name == "type") out = type_;
    else if (name == "bubbles") out = bubbles_;
    else if (name == "cancelable") out = cancelable_;
    else if (name == "eventPhase") out = static_cast<int>(phase_);
    else if (name == "target") out = Value(target_);
    else if (name == "currentTarget") out = Value(currentTarget_);
    else return false;
    return true;
}

// Reuses getBuiltin, so the list of names is kept in one place.
bool Event::hasBuiltin(std::string_view name) const {
    Value v;
    return getBuiltin(name, v);
}

}  // namespace rt
