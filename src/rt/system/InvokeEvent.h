/*
 * Describes how the application was started: its folder, its argument list and a reason that
 * defaults to "standard". All three are public fields set by the constructor and copied by clone.
 * Scripts read them through getBuiltin; toString shows only the common event fields.
 */
#pragma once
// "invoke": the application was started (or invoked again) with arguments.
#include <vector>

#include "EventText.h"

namespace rt {

class InvokeEvent : public Event {
public:
    static constexpr const char* INVOKE = "invoke";

    explicit InvokeEvent(std::string type, bool bubbles = false, bool cancelable = false,
                         std::string currentDirectory = "", std::vector<std::string> arguments = {},
                         std::string reason = "standard")
        : Event(std::move(type), bubbles, cancelable), currentDirectory(std::move(currentDirectory)),
          arguments(std::move(arguments)), reason(std::move(reason)) {}

    std::string className() const override { return "InvokeEvent"; }
    std::string toString() const override { return formatEvent(*this, "InvokeEvent"); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<InvokeEvent>(type(), bubbles(), cancelable(), currentDirectory, arguments, reason);
    }

    // The folder the program was started in (a path; null by name when empty).
    std::string currentDirectory;
    std::vector<std::string> arguments;
    std::string reason;

protected:
    bool getBuiltin(std::string_view name, Value& out) const override {
        if (name == "arguments") {
            // A new Array is built on each read, so a script that changes the array it got leaves
            // the event's arguments as they were. Two reads give two different arrays.
            auto a = Array::make();
            for (auto& s : arguments) a->push(s);
            out = a;
        } else if (name == "currentDirectory") {
            // Following the comment on the field, an empty folder reads as null to scripts.
            out = currentDirectory.empty() ? Value::null() : Value(currentDirectory);
        } else if (name == "reason") {
            out = reason;
        } else {
            return Event::getBuiltin(name, out);
        }
        return true;
    }
};

}  // namespace rt
