/*
 * Declares MouseEvent, an Event that carries the pointer position, modifier keys, button state,
 * wheel delta and a related object. By default it bubbles, is not cancelable, and has NaN
 * positions until they are set. The type strings are shared constants used as event names.
 */
#pragma once
// Pointer events of mouse mode. They bubble. The stage fills in stageX/Y
// (root space) and localX/Y (the target's space) when it dispatches them.
#include <cmath>

#include "rt/core/Event.h"

namespace rt {

// A forward declaration is enough, since the event only holds the object through a shared_ptr.
class InteractiveObject;

class MouseEvent : public Event {
public:
    static constexpr const char* CLICK = "click";
    static constexpr const char* DOUBLE_CLICK = "doubleClick";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";
    static constexpr const char* ROLL_OVER = "rollOver";
    static constexpr const char* ROLL_OUT = "rollOut";

    // The local coordinates default to NaN, which means not set. Every other argument defaults to
    // false, zero or null.
    explicit MouseEvent(std::string type, bool bubbles = true, bool cancelable = false, double localX = NAN,
                        double localY = NAN, std::shared_ptr<InteractiveObject> relatedObject = nullptr,
                        bool ctrlKey = false, bool altKey = false, bool shiftKey = false, bool buttonDown = false,
                        int delta = 0)
        : Event(std::move(type), bubbles, cancelable), localX(localX), localY(localY),
          relatedObject(std::move(relatedObject)), ctrlKey(ctrlKey), altKey(altKey), shiftKey(shiftKey),
          buttonDown(buttonDown), delta(delta) {}

    std::string className() const override { return "MouseEvent"; }
    std::shared_ptr<Event> clone() const override;

    double localX, localY;
    // The stage coordinates are not constructor parameters; they stay NaN until assigned.
    double stageX = NAN, stageY = NAN;
    // May be null, which is the constructor's default.
    std::shared_ptr<InteractiveObject> relatedObject;
    bool ctrlKey, altKey, shiftKey, buttonDown;
    int delta;

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;
};

using MouseEventPtr = std::shared_ptr<MouseEvent>;

}  // namespace rt
