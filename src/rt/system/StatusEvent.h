/*
 * An event that carries a code and a level string. toString shows both, scripts read them by name,
 * and clone copies them into a new event.
 */
#pragma once
// "status": a report with a code and a level; native extensions answer with these.
#include "EventText.h"

namespace rt {

class StatusEvent : public Event {
public:
    static constexpr const char* STATUS = "status";

    // Both strings default to empty and are moved into the fields.
    explicit StatusEvent(std::string type, bool bubbles = false, bool cancelable = false, std::string code = "",
                         std::string level = "")
        : Event(std::move(type), bubbles, cancelable), code(std::move(code)), level(std::move(level)) {}

    std::string className() const override { return "StatusEvent"; }
    std::string toString() const override {
        return formatEvent(*this, "StatusEvent", {{"code", code}, {"level", level}});
    }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<StatusEvent>(type(), bubbles(), cancelable(), code, level);
    }

    std::string code;
    std::string level;

protected:
    // Matches only "code" and "level"; any other name falls through to Event, whose answer is
    // returned unchanged.
    bool getBuiltin(std::string_view name, Value& out) const override {
        if (name == "code") out = code;
        else if (name == "level") out = level;
        else return Event::getBuiltin(name, out);
        return true;
    }
};

}  // namespace rt
