/*
 * Plays a Script against a ScriptHost, one frame at a time. Each call to step gets the run's
 * clock. Commands that end at once run one after another in the same call, and the call returns as
 * soon as a command must span frames. index_ names the current command and phase_ how far into it
 * play got, so a tap's press and release fall in separate calls. `wait net` is timed on a separate
 * real clock, so its limit holds in real time even on a virtual run clock.
 */
#include "ScriptPlayer.h"

#include <algorithm>
#include <chrono>

#include "rt/core/Milestones.h"

namespace rt {

ScriptPlayer::ScriptPlayer(Script script, ScriptHost& host, RealClock realClock)
    : script_(std::move(script)), host_(host), realClock_(std::move(realClock)) {
    // Without a given clock, steady_clock in milliseconds is used; only differences of its values
    // matter, measured against netDeadline_.
    if (!realClock_) {
        realClock_ = [] {
            using namespace std::chrono;
            return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
        };
    }
}

// Gives 0 unless holding for the network, and never a negative value. For example, 4000 ms into a
// 15000 ms limit it gives 11000, which runHeadless passes on as the bound for finishing transfers.
double ScriptPlayer::realMsLeft() const { return holdingNet_ ? std::max(0.0, netDeadline_ - realClock_()) : 0; }

bool ScriptPlayer::step(double now) {
    using Kind = ScriptCommand::Kind;
    while (!failed() && !quit_ && index_ < script_.commands().size()) {
        const ScriptCommand& c = script_.commands()[index_];
        auto next = [&] {
            ++index_;
            phase_ = 0;
        };
        // A measured run times its script's steps, so that a segment of the
        // run can be found by the line that starts it.
        if (phase_ == 0 && milestonesRecorded()) markMilestone("script line " + std::to_string(c.line));
        switch (c.kind) {
            case Kind::Wait:
                if (phase_ == 0) {
                    startedAt_ = now;
                    phase_ = 1;
                }
                // Example: `wait 500` first seen at now = 1000 returns true until now reaches
                // 1500. On that call next() runs and the following command starts in the same
                // call.
                if (now < startedAt_ + c.ms) return true;
                next();
                break;
            case Kind::WaitNet: {
                if (phase_ == 0) {
                    // The deadline is set only on first entry, so later frames count against the
                    // same limit.
                    netDeadline_ = realClock_() + c.ms;
                    phase_ = 1;
                }
                const std::vector<std::string> awaited = host_.requestsInFlight();
                if (awaited.empty()) {
                    holdingNet_ = false;
                    next();
                    break;
                }
                if (realClock_() >= netDeadline_) {
                    holdingNet_ = false;
                    std::string list;
                    for (const std::string& url : awaited) list += (list.empty() ? "" : ", ") + url;
                    error_ = script_.sourceName() + ":" + std::to_string(c.line) + ": wait net: " +
                             std::to_string(awaited.size()) + (awaited.size() == 1 ? " request" : " requests") +
                             " still in flight after " + std::to_string(static_cast<long long>(c.ms)) +
                             " ms of real time: " + list;
                    return false;
                }
                // Setting this flag is what makes realMsLeft nonzero while the player waits.
                holdingNet_ = true;
                return true;
            }
            case Kind::Tap:
                if (phase_ == 0) {
                    host_.pointerDown(c.x1, c.y1);
                    phase_ = 1;
                    // Returning here puts the release on the next call, one frame after the press.
                    return true;
                }
                host_.pointerUp(c.x1, c.y1);
                next();
                return true;
            case Kind::Drag: {
                if (phase_ == 0) {
                    host_.pointerDown(c.x1, c.y1);
                    startedAt_ = now;
                    phase_ = 1;
                    return true;
                }
                // Example: `drag 0 0 100 0 200` pressed at 1000 and stepped at 1050 gives f = 0.25
                // and a move to (25, 0). At 1200 or later it moves to (100, 0) and releases. With
                // MS 0, f is 1 on the first call after the press.
                const double f = c.ms > 0 ? std::min(1.0, (now - startedAt_) / c.ms) : 1.0;
                host_.pointerMove(c.x1 + (c.x2 - c.x1) * f, c.y1 + (c.y2 - c.y1) * f);
                if (f >= 1) {
                    host_.pointerUp(c.x2, c.y2);
                    next();
                }
                return true;
            }
            case Kind::KeyBack:
                host_.keyBack();
                next();
                break;
            case Kind::Deactivate:
            case Kind::Activate:
                host_.setActive(c.kind == Kind::Activate);
                next();
                break;
            case Kind::Shot: {
                std::string why;
                if (!host_.writeShot(c.path, &why)) {
                    error_ = script_.sourceName() + ":" + std::to_string(c.line) + ": shot " + c.path + ": " + why;
                    // The index is not advanced, so the failed shot stays the current command.
                    return false;
                }
                next();
                break;
            }
            case Kind::Quit:
            case Kind::Close:
                // quit_ is set and the command passed before the host is called, so no later step
                // runs any more commands.
                quit_ = true;
                next();
                if (c.kind == Kind::Quit) host_.quit();
                else host_.close();
                return true;
        }
    }
    return !failed();
}

}  // namespace rt
