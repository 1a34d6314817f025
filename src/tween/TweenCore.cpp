/*
 * Keeps the timing of one animation in step with its parent timeline. constructCore reads the
 * options, runs the one-time clock setup on the first construction, and inserts the object into
 * its parent at the parent's current time. Playhead moves (setTotalTime, setReversed, setPaused,
 * setDelay) work by changing cachedStartTime against the parent's clock, then render when the
 * local time changes. setEnabled adds the object to its parent or removes it, and keeps gc and
 * active in step. The named properties let scripts read and write these values, so one tween can
 * animate another.
 */
#include "tween/TweenCore.h"

#include <cmath>

#include "rt/core/Function.h"
#include "tween/SimpleTimeline.h"
#include "tween/Tween.h"

namespace tween {

TweenCore::~TweenCore() {
    // Release a chain of next links we alone hold one by one, so that a long
    // list never unwinds recursively. Nodes others still hold are left as they are.
    auto node = std::move(nextNode);
    while (node && node.use_count() == 1) {
        auto next = std::move(node->nextNode);
        node = std::move(next);
    }
}

// A vars builder (truthy "isGSVars") is replaced by its "vars" object. A missing, 0 or NaN "delay"
// becomes 0, and a missing or 0 "timeScale" becomes 1.
void TweenCore::constructCore(double duration, const rt::Value& varsArg) {
    vars = varsArg.isObject() ? varsArg.object() : rt::ObjectPtr(rt::Object::make());
    if (vars->get("isGSVars").toBoolean()) {
        rt::Value inner = vars->get("vars");
        vars = inner.isObject() ? inner.object() : rt::ObjectPtr(rt::Object::make());
    }
    cachedDuration = cachedTotalDuration = duration;
    const rt::Value delayValue = vars->get("delay");
    _delay = delayValue.toBoolean() ? delayValue.toNumber() : 0;
    const rt::Value scaleValue = vars->get("timeScale");
    cachedTimeScale = scaleValue.toBoolean() ? scaleValue.toNumber() : 1;
    // An absent "immediateRender" does not count as false.
    active = duration == 0 && _delay == 0 && !vars->get("immediateRender").looseEquals(rt::Value(false));
    cachedTime = cachedTotalTime = 0;
    data = vars->get("data");

    // Only the first construction ever runs initClass and then goes on to insert itself. Objects
    // built inside initClass find rootFrame already set and _classInitted still false, so they
    // stop here with no parent.
    if (!_classInitted) {
        if (std::isnan(Tween::rootFrame)) {
            Tween::initClass();
            _classInitted = true;
        } else {
            // The root timelines themselves, built while the clock is set up.
            return;
        }
    }

    // A "timeline" option that is not a SimpleTimeline falls back to a root: the frames root when
    // "useFrames" is truthy, otherwise the seconds root.
    SimpleTimelinePtr parent = vars->get("timeline").as<SimpleTimeline>();
    if (!parent) parent = vars->get("useFrames").toBoolean() ? Tween::rootFramesTimeline : Tween::rootTimeline;
    parent->insert(selfCore(), parent->cachedTotalTime);
    if (vars->get("reversed").toBoolean()) cachedReversed = true;
    // setPaused needs the parent found above to read its raw time, so this step must come after
    // the insert.
    if (vars->get("paused").toBoolean()) setPaused(true);
}

void TweenCore::play() {
    setReversed(false);
    setPaused(false);
}

void TweenCore::pause() { setPaused(true); }

void TweenCore::resume() { setPaused(false); }

void TweenCore::restart(bool includeDelay, bool suppressEvents) {
    setReversed(false);
    setPaused(false);
    // With includeDelay the playhead goes to minus the delay, so the delay plays again. A delay of
    // 1 restarts at -1.
    setTotalTime(includeDelay ? -_delay : 0, suppressEvents);
}

void TweenCore::reverse(bool forceResume) {
    setReversed(true);
    if (forceResume) setPaused(false);
    else if (gc) setEnabled(true, false);
}

void TweenCore::renderTime(double, bool, bool) {}

// Without skipRender, completion is left to the render at the total duration. With skipRender the
// object stops here and fires its callback itself.
void TweenCore::complete(bool skipRender, bool suppressEvents) {
    if (!skipRender) {
        renderTime(totalDuration(), suppressEvents, false);
        return;
    }
    auto parent = parentTimeline();
    if (parent && parent->autoRemoveChildren) setEnabled(false, false);
    else active = false;
    if (suppressEvents) return;
    const rt::Value onComplete = vars->get("onComplete");
    // onComplete fires only at or past the end while playing forward. onReverseComplete fires only
    // when reversed at time 0.
    if (onComplete.toBoolean() && cachedTotalTime >= cachedTotalDuration && !cachedReversed) {
        rt::applyParams(onComplete, vars->get("onCompleteParams"));
    } else if (cachedReversed && cachedTotalTime == 0) {
        const rt::Value onReverseComplete = vars->get("onReverseComplete");
        if (onReverseComplete.toBoolean()) rt::applyParams(onReverseComplete, vars->get("onReverseCompleteParams"));
    }
}

void TweenCore::invalidate() {}

bool TweenCore::setEnabled(bool enabled, bool ignoreTimeline) {
    gc = !enabled;
    auto parent = parentTimeline();
    if (enabled) {
        // A re-enabled object counts as active only when unpaused and strictly inside (0, total
        // duration).
        active = !cachedPaused && cachedTotalTime > 0 && cachedTotalTime < cachedTotalDuration;
        if (!ignoreTimeline && cachedOrphan && parent) parent->insert(selfCore(), cachedStartTime - _delay);
    } else {
        active = false;
        if (!ignoreTimeline && !cachedOrphan && parent) parent->remove(selfCore(), true);
    }
    return false;
}

void TweenCore::kill() { setEnabled(false, false); }

void TweenCore::setDirtyCache(bool includeSelf) {
    // Marks this object (when includeSelf) and every ancestor up to the root as dirty.
    std::shared_ptr<TweenCore> tw = includeSelf ? selfCore() : std::static_pointer_cast<TweenCore>(parentTimeline());
    while (tw) {
        tw->cacheIsDirty = true;
        tw = tw->parentTimeline();
    }
}

// Solves for the start time that maps the parent's clock, or the pause time while paused, to the
// given local time. Forward: parent at 10, time 2, scale 1 gives start 8. Reversed with total
// duration 5: start = 10 - (5 - 2) = 7. Without a parent nothing changes.
void TweenCore::setTotalTime(double time, bool suppressEvents) {
    auto parent = parentTimeline();
    if (!parent) return;
    const double t = cachedPaused ? cachedPauseTime : parent->cachedTotalTime;
    if (!cachedReversed) {
        cachedStartTime = t - time / cachedTimeScale;
    } else {
        const double d = cacheIsDirty ? totalDuration() : cachedTotalDuration;
        cachedStartTime = t - (d - time) / cachedTimeScale;
    }
    if (!parent->cacheIsDirty) setDirtyCache(false);
    if (cachedTotalTime != time) renderTime(time, suppressEvents, false);
}

void TweenCore::setDelay(double n) {
    // The start moves by the change in delay before the new delay is stored. Going from 1 to 3
    // moves it 2 later.
    setStartTime(cachedStartTime + (n - _delay));
    _delay = n;
}

void TweenCore::setDuration(double n) {
    // Scales the playhead so progress is kept. Going from 2 to 4 at time 1 moves the playhead to
    // 2. This is skipped when inactive, paused or the new length is 0.
    const double ratio = n / cachedDuration;
    cachedDuration = cachedTotalDuration = n;
    setDirtyCache(true);
    if (active && !cachedPaused && n != 0) setTotalTime(cachedTotalTime * ratio, true);
}

void TweenCore::setStartTime(double n) {
    auto parent = parentTimeline();
    // Re-inserting through the parent also puts a collected object back. With no parent, or the
    // same start, only the field is set.
    if (parent && (n != cachedStartTime || gc)) parent->insert(selfCore(), n - _delay);
    else cachedStartTime = n;
}

void TweenCore::setReversed(bool b) {
    if (b == cachedReversed) return;
    cachedReversed = b;
    setTotalTime(cachedTotalTime, true);
}

void TweenCore::setPaused(bool b) {
    auto parent = parentTimeline();
    if (b != cachedPaused && parent) {
        if (b) {
            cachedPauseTime = parent->rawTime();
        } else {
            // Unpausing moves the start forward by the paused span. Paused at 5 and resumed at 8
            // adds 3, so local time picks up where it stopped.
            cachedStartTime += parent->rawTime() - cachedPauseTime;
            cachedPauseTime = NaN;
            setDirtyCache(false);
        }
        cachedPaused = b;
        active = !b && cachedTotalTime > 0 && cachedTotalTime < cachedTotalDuration;
    }
    // Any unpause request re-enables a collected object, even when it was not paused.
    if (!b && gc) setEnabled(true, false);
}

// Properties by name, so that a tween can animate another tween.
bool TweenCore::getBuiltin(std::string_view name, rt::Value& out) const {
    // totalDuration is non-const because subclasses may recompute it.
    auto self = const_cast<TweenCore*>(this);
    if (name == "delay") out = delay();
    else if (name == "duration") out = duration();
    else if (name == "totalDuration") out = self->totalDuration();
    else if (name == "currentTime") out = currentTime();
    else if (name == "totalTime") out = totalTime();
    else if (name == "startTime") out = startTime();
    else if (name == "reversed") out = reversed();
    else if (name == "paused") out = paused();
    else if (name == "data") out = data;
    else if (name == "vars") out = rt::Value(vars);
    else if (name == "active") out = active;
    else if (name == "gc") out = gc;
    else if (name == "initted") out = initted;
    else return rt::EventDispatcher::getBuiltin(name, out);
    return true;
}

bool TweenCore::setBuiltin(std::string_view name, const rt::Value& v) {
    // "vars", "active", "gc" and "initted" are read-only here. Writes to them go on to the base
    // dispatcher.
    if (name == "delay") setDelay(v.toNumber());
    else if (name == "duration") setDuration(v.toNumber());
    else if (name == "totalDuration") setTotalDuration(v.toNumber());
    else if (name == "currentTime") setCurrentTime(v.toNumber());
    else if (name == "totalTime") setTotalTimeProperty(v.toNumber());
    else if (name == "startTime") setStartTime(v.toNumber());
    else if (name == "reversed") setReversed(v.toBoolean());
    else if (name == "paused") setPaused(v.toBoolean());
    else if (name == "data") data = v;
    else return rt::EventDispatcher::setBuiltin(name, v);
    return true;
}

bool TweenCore::hasBuiltin(std::string_view name) const {
    static constexpr std::string_view names[] = {"delay",    "duration", "totalDuration", "currentTime", "totalTime",
                                                 "startTime", "reversed", "paused",        "data",        "vars",
                                                 "active",    "gc",       "initted"};
    for (auto n : names)
        if (n == name) return true;
    return rt::EventDispatcher::hasBuiltin(name);
}

}  // namespace tween
