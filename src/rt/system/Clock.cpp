/*
 * Implements the virtual and real readings of "since start" and the wall time built on them.
 * wallAtZero_ is kept so that wallTime() is always wallAtZero_ plus now(), whichever kind is in
 * use.
 */
#include "Clock.h"

#include "Loop.h"

namespace rt {

namespace {
double systemWallMs() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}
}  // namespace

Clock::Clock() : realStart_(std::chrono::steady_clock::now()), wallAtZero_(systemWallMs()) {}

void Clock::useVirtual(double startMs) {
    // The wall time is read before switching and wallAtZero_ is rebased on it, so the day carries
    // over while now() restarts at startMs.
    double wall = wallTime();
    kind_ = ClockKind::Virtual;
    virtualNow_ = startMs;
    wallAtZero_ = wall - startMs;
}

void Clock::useReal() {
    kind_ = ClockKind::Real;
    realStart_ = std::chrono::steady_clock::now();
    wallAtZero_ = systemWallMs();
}

double Clock::now() const {
    if (kind_ == ClockKind::Virtual) return virtualNow_;
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now() - realStart_).count();
}

double Clock::wallTime() const { return wallAtZero_ + now(); }

void Clock::setWallTime(double msSince1970) { wallAtZero_ = msSince1970 - now(); }

void Clock::setVirtualNow(double ms) {
    if (ms > virtualNow_) virtualNow_ = ms;
}

int getTimer() { return static_cast<int>(Loop::instance().clock().now()); }

}  // namespace rt
