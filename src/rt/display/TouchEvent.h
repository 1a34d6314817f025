/*
 * Declares the touch pointer event, with its type-name constants, the data for one touch point and
 * the script hooks that TouchEvent.cpp implements. All the data members are public fields that the
 * dispatcher and clone() set directly.
 */
#pragma once
// Pointer events of touch mode. They bubble. The stage fills in stageX/Y
// and localX/Y when it dispatches them; the one touch point has id 0.
#include <cmath>

#include "rt/core/Event.h"

namespace rt {

class InteractiveObject;

class TouchEvent : public Event {
public:
    // These are the type strings passed to the constructor and matched by listeners.
    static constexpr const char* TOUCH_BEGIN = "touchBegin";
    static constexpr const char* TOUCH_MOVE = "touchMove";
    static constexpr const char* TOUCH_END = "touchEnd";
    static constexpr const char* TOUCH_TAP = "touchTap";
    static constexpr const char* TOUCH_OVER = "touchOver";
    static constexpr const char* TOUCH_OUT = "touchOut";
    static constexpr const char* TOUCH_ROLL_OVER = "touchRollOver";
    static constexpr const char* TOUCH_ROLL_OUT = "touchRollOut";

    // NaN marks a coordinate, size or pressure that was not given. Events bubble and are not
    // cancelable unless the caller says otherwise.
    explicit TouchEvent(std::string type, bool bubbles = true, bool cancelable = false, int touchPointID = 0,
                        bool isPrimaryTouchPoint = false, double localX = NAN, double localY = NAN,
                        double sizeX = NAN, double sizeY = NAN, double pressure = NAN,
                        std::shared_ptr<InteractiveObject> relatedObject = nullptr, bool ctrlKey = false,
                        bool altKey = false, bool shiftKey = false)
        : Event(std::move(type), bubbles, cancelable), touchPointID(touchPointID),
          isPrimaryTouchPoint(isPrimaryTouchPoint), localX(localX), localY(localY), sizeX(sizeX), sizeY(sizeY),
          pressure(pressure), relatedObject(std::move(relatedObject)), ctrlKey(ctrlKey), altKey(altKey),
          shiftKey(shiftKey) {}

    std::string className() const override { return "TouchEvent"; }
    std::shared_ptr<Event> clone() const override;

    int touchPointID;
    bool isPrimaryTouchPoint;
    double localX, localY;
    // The stage coordinates are not constructor arguments, so they stay NaN until they are
    // assigned.
    double stageX = NAN, stageY = NAN;
    double sizeX, sizeY, pressure;
    // The event holds a shared reference, which keeps the related object alive for as long as the
    // event exists.
    std::shared_ptr<InteractiveObject> relatedObject;
    bool ctrlKey, altKey, shiftKey;

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;
};

using TouchEventPtr = std::shared_ptr<TouchEvent>;

}  // namespace rt
