#pragma once
// The runtime's clock: "milliseconds since start" for getTimer(), timers and
// the frame loop, and the wall time that Date reads.
//
// Two kinds, chosen by whoever starts the program:
//  - virtual (the default; headless runs and tests): time stands still until
//    the frame loop moves it (Loop::pump, Loop::advance). Nothing sleeps.
//  - real (a window): a monotonic clock that started with the program.
//
// The wall time (milliseconds since 1970) is the start-up wall time plus the
// time since start, so a virtual clock also moves "today" as it advances.
// setWallTime() fixes the wall time at the current instant, which is how
// tests choose the day they run on.
#include <chrono>
#include <cstdint>

namespace rt {

enum class ClockKind { Virtual, Real };

class Clock {
public:
    Clock();

    ClockKind kind() const { return kind_; }
    bool isVirtual() const { return kind_ == ClockKind::Virtual; }

    // Switches to a virtual clock that reads `startMs` now (0 after a reset).
    void useVirtual(double startMs = 0);
    // Switches to the real clock, restarting "since start" at 0.
    void useReal();

    // Milliseconds since start (fractions kept; getTimer() truncates).
    double now() const;
    // Milliseconds since 1970 (UTC), as Date::now() reads it.
    double wallTime() const;
    // Makes the wall time read `msSince1970` at this instant; it moves on from there.
    void setWallTime(double msSince1970);

    // Virtual clock only: moves the time forward to `ms` (never backward).
    // The frame loop calls this; tests should use Loop::advance instead.
    void setVirtualNow(double ms);

private:
    ClockKind kind_ = ClockKind::Virtual;
    double virtualNow_ = 0;
    std::chrono::steady_clock::time_point realStart_;
    double wallAtZero_ = 0;  // wall time when now() read 0
};

// The runtime's getTimer(): whole milliseconds since start on the loop's clock.
int getTimer();

}  // namespace rt
