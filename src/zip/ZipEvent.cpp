/*
 * Builds the text form of a "fileLoaded" event and exposes its entry through the runtime's
 * property lookup as "file". Every other property name is passed on to rt::Event.
 */
#include "zip/ZipEvent.h"

namespace zip {

std::string ZipEvent::toString() const {
    auto b = [](bool v) { return v ? "true" : "false"; };
    // A null file gives an empty filename rather than a crash, and eventPhase is printed as its
    // integer value.
    return "[ZipEvent type=\"" + type() + "\" filename=\"" + (file ? file->filename() : std::string()) +
           "\" bubbles=" + b(bubbles()) + " cancelable=" + b(cancelable()) +
           " eventPhase=" + std::to_string(int(eventPhase())) + "]";
}

bool ZipEvent::getBuiltin(std::string_view name, rt::Value& out) const {
    if (name == "file") {
        out = rt::Value(file);
        return true;
    }
    return rt::Event::getBuiltin(name, out);
}

bool ZipEvent::hasBuiltin(std::string_view name) const { return name == "file" || rt::Event::hasBuiltin(name); }

}  // namespace zip
