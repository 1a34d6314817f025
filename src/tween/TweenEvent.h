/*
 * Defines the event types an ExtendedTween dispatches, and a clone that keeps the event's class.
 */
#pragma once
// The events an ExtendedTween dispatches to its listeners (target: the tween).
#include "rt/core/Event.h"

namespace tween {

class TweenEvent : public rt::Event {
public:
    static constexpr double VERSION = 1.1;
    static constexpr const char* INIT = "init";
    static constexpr const char* START = "start";
    // The update event's type text is "change", so listeners must register under that text.
    static constexpr const char* UPDATE = "change";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* REVERSE_COMPLETE = "reverseComplete";
    static constexpr const char* REPEAT = "repeat";

    explicit TweenEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : rt::Event(std::move(type), bubbles, cancelable) {}

    std::string className() const override { return "TweenEvent"; }
    // The copy is built as a TweenEvent, so a re-dispatched event keeps its class, type and flags.
    std::shared_ptr<rt::Event> clone() const override {
        return std::make_shared<TweenEvent>(type(), bubbles(), cancelable());
    }
};

}  // namespace tween
