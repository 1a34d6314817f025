/*
 * Implements Timer's state changes. start arms a due time and hands the timer to the loop; stop
 * takes it back, and reset also clears the count. Each arm and each stop increments
 * armGeneration_. Script properties are also answered here by name.
 */
#include "Timer.h"

#include <cmath>

#include "Loop.h"
#include "TimerEvent.h"

namespace rt {

namespace {
uint64_t nextCreation() {
    static uint64_t counter = 0;
    return ++counter;
}
void checkDelay(double delay) {
    // NaN, infinities and negatives throw error 2066; 0 passes.
    if (!std::isfinite(delay) || delay < 0)
        throw RangeError("Error #2066: The Timer delay specified is out of range.", 2066);
}
}  // namespace

std::string TimerEvent::toString() const {
    return "[TimerEvent type=\"" + type() + "\" bubbles=" + (bubbles() ? "true" : "false") +
           " cancelable=" + (cancelable() ? "true" : "false") + " eventPhase=" + std::to_string(int(eventPhase())) +
           "]";
}

Timer::Timer(double delay, int repeatCount) : delay_(delay), repeatCount_(repeatCount), creation_(nextCreation()) {
    checkDelay(delay);
    // A negative repeatCount becomes 0, which means repeat forever.
    if (repeatCount_ < 0) repeatCount_ = 0;
}

Timer::~Timer() = default;

void Timer::arm(double from) {
    // For example, at now 1000 a delay of 0.5 gives due 1001, because delays under 1 ms count as
    // 1.
    due_ = from + std::max(delay_, 1.0);
    ++armGeneration_;
}

void Timer::start() {
    if (running_) return;
    running_ = true;
    arm(Loop::instance().now());
    // shared_from_this needs the Timer to be owned by a shared_ptr already.
    Loop::instance().schedule(std::static_pointer_cast<Timer>(shared_from_this()));
}

void Timer::stop() {
    if (!running_) return;
    running_ = false;
    ++armGeneration_;
    Loop::instance().unschedule(this);
}

void Timer::reset() {
    stop();
    currentCount_ = 0;
}

void Timer::setDelay(double delay) {
    checkDelay(delay);
    delay_ = delay;
    // A stopped timer only stores the new delay; the next start arms from it.
    if (running_) arm(Loop::instance().now());
}

void Timer::setRepeatCount(int count) {
    repeatCount_ = count < 0 ? 0 : count;
    // For example, at currentCount 3, setting repeatCount to 2 stops the timer at once. Setting 0
    // never stops it, since 0 means forever.
    if (running_ && repeatCount_ > 0 && currentCount_ >= repeatCount_) stop();
}

bool Timer::getBuiltin(std::string_view name, Value& out) const {
    if (name == "delay") out = delay_;
    else if (name == "repeatCount") out = repeatCount_;
    else if (name == "currentCount") out = currentCount_;
    else if (name == "running") out = running_;
    else return EventDispatcher::getBuiltin(name, out);
    return true;
}

bool Timer::setBuiltin(std::string_view name, const Value& v) {
    // Script writes are converted first, so delay still goes through checkDelay.
    if (name == "delay") setDelay(v.toNumber());
    else if (name == "repeatCount") setRepeatCount(v.toInt32());
    else if (name == "currentCount" || name == "running")
        throw ReferenceError("Error #1074: Illegal write to read-only property " + std::string(name) + ".", 1074);
    else return EventDispatcher::setBuiltin(name, v);
    return true;
}

bool Timer::hasBuiltin(std::string_view name) const {
    return name == "delay" || name == "repeatCount" || name == "currentCount" || name == "running" ||
           EventDispatcher::hasBuiltin(name);
}

}  // namespace rt
