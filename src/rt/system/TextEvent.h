/*
 * An event that carries one string, text, next to the base Event's type and flags. toString,
 * getBuiltin and clone each include it.
 */
#pragma once
// An event carrying a text ("link", "textInput"); base of the error events.
#include "EventText.h"

namespace rt {

class TextEvent : public Event {
public:
    static constexpr const char* LINK = "link";
    static constexpr const char* TEXT_INPUT = "textInput";

    // text defaults to empty and is moved into the field.
    explicit TextEvent(std::string type, bool bubbles = false, bool cancelable = false, std::string text = "")
        : Event(std::move(type), bubbles, cancelable), text(std::move(text)) {}

    std::string className() const override { return "TextEvent"; }
    std::string toString() const override { return formatEvent(*this, "TextEvent", {{"text", text}}); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<TextEvent>(type(), bubbles(), cancelable(), text);
    }

    std::string text;

protected:
    // Only "text" is answered here; any other name goes to Event::getBuiltin, whose result is
    // returned as is.
    bool getBuiltin(std::string_view name, Value& out) const override {
        if (name == "text") out = text;
        else return Event::getBuiltin(name, out);
        return true;
    }
};

}  // namespace rt
