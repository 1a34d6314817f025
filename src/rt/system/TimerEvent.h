#pragma once
// "timer" and "timerComplete", sent by a Timer.
#include "rt/core/Event.h"

namespace rt {

class TimerEvent : public Event {
public:
    static constexpr const char* TIMER = "timer";
    static constexpr const char* TIMER_COMPLETE = "timerComplete";

    explicit TimerEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}

    std::string className() const override { return "TimerEvent"; }
    std::string toString() const override;
    // Drawing happens once a frame anyway; kept for the game's calls.
    void updateAfterEvent() {}
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<TimerEvent>(type(), bubbles(), cancelable());
    }
};

}  // namespace rt
