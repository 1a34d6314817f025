#pragma once
// The runtime's Timer: fires "timer" every `delay` ms, `repeatCount` times
// (0: forever), then "timerComplete" after the last one.
//
// Rules (see Loop.h for when timers fire):
//  - start() arms the timer `delay` ms from now; it never fires inside the call
//    that started it, even at 0 ms. Starting a running timer does nothing.
//    A delay under 1 ms counts as 1 ms when scheduling.
//  - stop() keeps currentCount; a later start() waits a full delay again.
//  - reset() stops and sets currentCount to 0.
//  - A repeating timer re-arms from its due time (no drift). With the real
//    clock, a timer that fell behind by a whole delay skips the missed ticks.
//  - On each tick currentCount rises by one and "timer" is sent; after the tick
//    that reaches repeatCount the timer stops and "timerComplete" is sent
//    (unless a "timer" listener stopped or restarted it).
//  - Setting delay on a running timer re-arms it `delay` from now; setting
//    repeatCount to at most currentCount stops it (without "timerComplete").
//  - A running timer is kept alive by the loop; a stopped one by its owners.
//  - Ties: timers due at the same time fire in order of creation.
//  - A timer lives in a shared_ptr (Timer::make or std::make_shared): start()
//    hands the loop a reference to it.
#include <cstdint>
#include <memory>

#include "rt/core/EventDispatcher.h"

namespace rt {

class Timer : public EventDispatcher {
public:
    // Throws RangeError for a negative or non-finite delay.
    explicit Timer(double delay, int repeatCount = 0);
    static std::shared_ptr<Timer> make(double delay, int repeatCount = 0) {
        return std::make_shared<Timer>(delay, repeatCount);
    }
    ~Timer() override;

    std::string className() const override { return "Timer"; }
    bool isDynamic() const override { return false; }

    double delay() const { return delay_; }
    void setDelay(double delay);
    int repeatCount() const { return repeatCount_; }
    void setRepeatCount(int count);
    int currentCount() const { return currentCount_; }
    bool running() const { return running_; }

    void start();
    void stop();
    void reset();

    // When the next tick is due (loop time, ms); meaningful while running.
    double dueTime() const { return due_; }

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;

private:
    friend class Loop;
    void arm(double from);

    double delay_;
    int repeatCount_;
    int currentCount_ = 0;
    bool running_ = false;
    double due_ = 0;
    uint64_t creation_;
    uint64_t armGeneration_ = 0;
};

using TimerPtr = std::shared_ptr<Timer>;

}  // namespace rt
