/*
 * Describes one key press or release: the char code, key code and key location, and whether Ctrl,
 * Alt and Shift were held. All six are public fields set by the constructor. Unlike the other
 * events here, it bubbles by default. toString, clone and getBuiltin each list all six fields, so
 * a new field must be added to all three.
 */
#pragma once
// "keyDown" and "keyUp": a key with its key code (Keyboard.h names the codes).
#include <cstdint>

#include "EventText.h"

namespace rt {

class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    // Codes of 0 and false modifiers are the defaults, so an event built with only a type carries
    // no key at all.
    explicit KeyboardEvent(std::string type, bool bubbles = true, bool cancelable = false, uint32_t charCode = 0,
                           uint32_t keyCode = 0, uint32_t keyLocation = 0, bool ctrlKey = false,
                           bool altKey = false, bool shiftKey = false)
        : Event(std::move(type), bubbles, cancelable), charCode(charCode), keyCode(keyCode),
          keyLocation(keyLocation), ctrlKey(ctrlKey), altKey(altKey), shiftKey(shiftKey) {}

    std::string className() const override { return "KeyboardEvent"; }
    std::string toString() const override {
        return formatEvent(*this, "KeyboardEvent",
                           {{"charCode", Value(charCode)}, {"keyCode", Value(keyCode)},
                            {"keyLocation", Value(keyLocation)}, {"ctrlKey", ctrlKey}, {"altKey", altKey},
                            {"shiftKey", shiftKey}});
    }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<KeyboardEvent>(type(), bubbles(), cancelable(), charCode, keyCode, keyLocation,
                                               ctrlKey, altKey, shiftKey);
    }

    uint32_t charCode;
    uint32_t keyCode;
    uint32_t keyLocation;
    bool ctrlKey;
    bool altKey;
    bool shiftKey;

protected:
    // Scripts read the same six names that toString prints; any other name is passed on to Event.
    bool getBuiltin(std::string_view name, Value& out) const override {
        if (name == "charCode") out = Value(charCode);
        else if (name == "keyCode") out = Value(keyCode);
        else if (name == "keyLocation") out = Value(keyLocation);
        else if (name == "ctrlKey") out = ctrlKey;
        else if (name == "altKey") out = altKey;
        else if (name == "shiftKey") out = shiftKey;
        else return Event::getBuiltin(name, out);
        return true;
    }
};

}  // namespace rt
