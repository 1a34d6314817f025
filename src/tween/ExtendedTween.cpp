#include "tween/ExtendedTween.h"

#include <cmath>

#include "tween/OverwriteManager.h"
#include "tween/PluginSet.h"
#include "tween/TweenPlugin.h"

namespace tween {

namespace {

bool classSetUp = false;

// x to the power p (p >= 1) by repeated multiplication.
double power(double x, int p) {
    double r = x;
    for (int i = 1; i < p; ++i) r *= x;
    return r;
}

// rt::toInt32 of q, without its general path for the common case: a
// count that fits in an int is q without its fraction.
inline int cycleCount(double q) {
    if (q > -2147483649.0 && q < 2147483648.0) return static_cast<int>(q);
    return rt::toInt32(q);
}

struct ListenerKey {
    const char* key;
    const char* type;
};
constexpr ListenerKey listenerKeys[] = {
    {"onInitListener", TweenEvent::INIT},         {"onStartListener", TweenEvent::START},
    {"onUpdateListener", TweenEvent::UPDATE},     {"onCompleteListener", TweenEvent::COMPLETE},
    {"onRepeatListener", TweenEvent::REPEAT},     {"onReverseCompleteListener", TweenEvent::REVERSE_COMPLETE},
};

}  // namespace

// ---------------------------------------------------------------- class

void ExtendedTween::initClass() {
    if (classSetUp) return;
    classSetUp = true;
    if (!OverwriteManager::enabled) OverwriteManager::init(OverwriteManager::AUTO);
    TweenPlugin::activate(enginePluginClasses());
}

void ExtendedTween::resetClassForTests() { classSetUp = false; }

std::shared_ptr<ExtendedTween> ExtendedTween::to(const rt::Value& target, double duration, const rt::Value& vars) {
    initClass();
    auto t = std::make_shared<ExtendedTween>();
    t->renderEntry = [](TweenCore& child, double time, bool suppressEvents) {
        static_cast<ExtendedTween&>(child).ExtendedTween::renderTime(time, suppressEvents, false);
    };
    t->constructExtended(target, duration, vars);
    return t;
}

std::shared_ptr<ExtendedTween> ExtendedTween::from(const rt::Value& target, double duration, const rt::Value& vars) {
    initClass();
    return to(target, duration, fromVars(vars));
}

std::shared_ptr<ExtendedTween> ExtendedTween::fromTo(const rt::Value& target, double duration,
                                                     const rt::Value& fromArg, const rt::Value& toArg) {
    initClass();
    rt::Value toVars = toArg, fromVars = fromArg;
    if (toVars.get("isGSVars").toBoolean()) toVars = toVars.get("vars");
    if (fromVars.get("isGSVars").toBoolean()) fromVars = fromVars.get("vars");
    toVars.set("startAt", fromVars);
    if (fromVars.get("immediateRender").toBoolean()) toVars.set("immediateRender", true);
    return to(target, duration, toVars);
}

std::shared_ptr<ExtendedTween> ExtendedTween::delayedCall(double delay, const rt::Value& onComplete,
                                                          const rt::Value& onCompleteParams, bool useFrames) {
    return to(onComplete, 0, delayedCallVars(delay, onComplete, onCompleteParams, useFrames));
}

void ExtendedTween::killTweensOf(const rt::Value& target, bool complete, const rt::Value& vars) {
    initClass();
    Tween::killTweensOf(target, complete, vars);
}

void ExtendedTween::killDelayedCallsTo(const rt::Value& target, bool complete, const rt::Value& vars) {
    killTweensOf(target, complete, vars);
}

// ---------------------------------------------------------------- construction

void ExtendedTween::constructExtended(const rt::Value& target, double duration, const rt::Value& varsArg) {
    // May already render once (immediate render) with the repeat settings at their defaults.
    constructTween(target, duration, varsArg);
    yoyo = vars->get("yoyo").toBoolean();
    // Stored as an int: -1 (for ever) stays -1.
    _repeat = static_cast<int>(vars->get("repeat").toUint32());
    const rt::Value delayValue = vars->get("repeatDelay");
    _repeatDelay = delayValue.toBoolean() ? delayValue.toNumber() : 0;
    cacheIsDirty = true;

    bool anyListener = false;
    for (const auto& l : listenerKeys) anyListener = anyListener || vars->get(l.key).toBoolean();
    if (anyListener) {
        initDispatcher();
        // A zero-duration tween that rendered inside the Tween part (at once,
        // or by "immediateRender" before its delay) has already finished there,
        // before its listeners were registered: they hear it now. One that has
        // not rendered yet dispatches when it does, and only then.
        if (duration == 0 && initted) {
            dispatchTweenEvent(TweenEvent::UPDATE);
            dispatchTweenEvent(TweenEvent::COMPLETE);
        }
    }

    const rt::Value scale = vars->get("timeScale");
    if (scale.toBoolean() && !dynamic_cast<TweenCore*>(this->target.get())) cachedTimeScale = scale.toNumber();
}

void ExtendedTween::initDispatcher() {
    if (!_dispatcher) _dispatcher = this;
    for (const auto& l : listenerKeys) {
        const rt::Value listener = vars->get(l.key);
        if (!listener.isFunction()) continue;
        rt::EventDispatcher::addEventListener(l.type, listener.asFunction(), false, 0, true);
        if (std::string_view(l.key) == "onUpdateListener") _hasUpdateListener = true;
    }
}

void ExtendedTween::dispatchTweenEvent(const char* type) {
    if (type == std::string_view(TweenEvent::COMPLETE)) ++completeDispatches_;
    rt::EventDispatcher::dispatchEvent(std::make_shared<TweenEvent>(type));
}

// ---------------------------------------------------------------- init

void ExtendedTween::init() {
    rt::Value startAt = vars->get("startAt");
    if (startAt.toBoolean()) {
        // A zero-duration tween that renders at once puts the target into its
        // start state before this tween reads its start values.
        startAt.set("overwrite", 0);
        startAt.set("immediateRender", true);
        ExtendedTween::to(rt::Value(target), 0, startAt);
    }
    if (_dispatcher) dispatchTweenEvent(TweenEvent::INIT);
    Tween::init();
    auto fast = fastEaseLookup.find(ease().get());
    if (fast != fastEaseLookup.end()) {
        // Every kind past 2 eases in and out alike.
        const int type = fast->second.type.toInt32();
        _easeType = static_cast<int8_t>(type == 0 || type == 1 || type == 2 ? type : 3);
        _easePower = fast->second.power.toInt32();
    }
}

// ---------------------------------------------------------------- render

void ExtendedTween::renderTime(double time, bool suppressEvents, bool force) {
    if (!force && renderRunning(time, suppressEvents)) return;
    renderFull(time, suppressEvents, force);
}

inline double ExtendedTween::easedRatio(double t) {
    if (_easeType == 0) return easeAt(t);
    const double v = t / cachedDuration;
    const int p = _easePower + 1;
    if (_easeType == 1) return power(v, p);
    if (_easeType == 2) return 1 - power(1 - v, p);
    if (v < 0.5) return power(v * 2, p) * 0.5;
    return 1 - power((1 - v) * 2, p) * 0.5;
}

inline bool ExtendedTween::renderRunning(double time, bool suppressEvents) {
    // The start is announced, and each render heard, on the full path.
    if (cacheIsDirty || !initted || !active || cachedTotalTime == 0) return false;
    if (!(time > 0 && time < cachedTotalDuration)) return false;
    if (!suppressEvents && (_hasUpdate || _hasUpdateListener)) return false;
    double t = time;
    if (_repeat != 0) {
        // The cycle arithmetic of renderFull; a new cycle (announced), the
        // repeat delay (the end held) and a cycle's very start go there.
        const double cycle = cachedDuration + _repeatDelay;
        const double q = time / cycle;
        int cycles = cycleCount(q);
        if (cycles == q && q > 0) --cycles;
        if (cycles != _cyclesComplete) return false;
        t = (q - cycles) * cycle;
        if (yoyo && cycles % 2 != 0) t = cachedDuration - t;
        else if (t >= cachedDuration) return false;
        if (t <= 0) return false;
    }
    const double prevTotal = cachedTotalTime;
    cachedTotalTime = time;
    cachedTime = t;
    if (time == prevTotal) return true;
    ratio = easedRatio(t);
    writeRecords(ratio);
    return true;
}

void ExtendedTween::renderFull(double time, bool suppressEvents, bool force) {
    const double totalDur = cacheIsDirty ? totalDuration() : cachedTotalDuration;
    const double prevTotal = cachedTotalTime;
    bool isComplete = false, setRatio = false, repeated = false;

    if (time >= totalDur) {
        cachedTotalTime = totalDur;
        cachedTime = cachedDuration;
        ratio = 1;
        isComplete = !cachedReversed;
        if (cachedDuration == 0 && instantReachedForward(time)) force = true;
    } else if (time <= 0) {
        if (time < 0) {
            active = false;
            if (cachedDuration == 0 && instantLeftBackward(time)) force = isComplete = true;
        } else if (time == 0 && !initted) {
            force = true;
        }
        cachedTotalTime = cachedTime = ratio = 0;
        if (cachedReversed && prevTotal != 0) isComplete = true;
    } else {
        cachedTotalTime = cachedTime = time;
        setRatio = true;
    }

    if (_repeat != 0) {
        const double cycle = cachedDuration + _repeatDelay;
        const int prevCycles = _cyclesComplete;
        const double q = cachedTotalTime / cycle;
        _cyclesComplete = cycleCount(q);
        // A render exactly on a cycle boundary belongs to the cycle that ends
        // there; total time 0 is the start of the first cycle, not a boundary.
        if (_cyclesComplete == q && q > 0) --_cyclesComplete;
        repeated = _cyclesComplete != prevCycles;
        if (isComplete) {
            // A yoyo tween with an odd number of repeats ends at its start.
            if (yoyo && _repeat % 2 != 0) cachedTime = ratio = 0;
        } else if (time > 0) {
            // Not a remainder: this avoids floating-point error at boundaries.
            cachedTime = (q - _cyclesComplete) * cycle;
            if (yoyo && _cyclesComplete % 2 != 0) {
                cachedTime = cachedDuration - cachedTime;
            } else if (cachedTime >= cachedDuration) {
                // Inside the repeat delay the tween holds its end.
                cachedTime = cachedDuration;
                ratio = 1;
                setRatio = false;
            }
            if (cachedTime <= 0) {
                cachedTime = ratio = 0;
                setRatio = false;
            }
        } else {
            _cyclesComplete = 0;
        }
    }

    if (prevTotal == cachedTotalTime && !force) return;
    if (!initted) init();
    if (!active && !cachedPaused) active = true;

    if (setRatio) ratio = easedRatio(cachedTime);

    if (prevTotal == 0 && (cachedTotalTime != 0 || cachedDuration == 0) && !suppressEvents) announceStart();

    writeRecords(ratio);

    if (!suppressEvents && (_hasUpdate || _hasUpdateListener)) announceUpdate();

    // Listeners and callbacks may have killed the tween.
    if (repeated && !suppressEvents && !gc) announceRepeat();

    if (isComplete && !gc) completeRender(suppressEvents);
}

void ExtendedTween::announceStart() {
    callOnStart();
    if (_dispatcher) dispatchTweenEvent(TweenEvent::START);
}

void ExtendedTween::announceUpdate() {
    if (_hasUpdate) callOnUpdate();
    if (_hasUpdateListener) dispatchTweenEvent(TweenEvent::UPDATE);
}

void ExtendedTween::announceRepeat() {
    const rt::Value onRepeat = vars->get("onRepeat");
    if (onRepeat.toBoolean()) rt::applyParams(onRepeat, vars->get("onRepeatParams"));
    if (_dispatcher) dispatchTweenEvent(TweenEvent::REPEAT);
}

void ExtendedTween::complete(bool skipRender, bool suppressEvents) {
    const uint64_t dispatchedBefore = completeDispatches_;
    TweenCore::complete(skipRender, suppressEvents);
    if (suppressEvents || !_dispatcher) return;
    // Without skipRender the render above has usually completed the tween
    // already, "complete" included: it is dispatched once, not again here.
    if (!skipRender && completeDispatches_ != dispatchedBefore) return;
    if (cachedTotalTime == cachedTotalDuration && !cachedReversed) dispatchTweenEvent(TweenEvent::COMPLETE);
    else if (cachedReversed && cachedTotalTime == 0) dispatchTweenEvent(TweenEvent::REVERSE_COMPLETE);
}

// ---------------------------------------------------------------- state

void ExtendedTween::invalidate() {
    yoyo = vars->get("yoyo").looseEquals(rt::Value(true));
    const rt::Value repeatValue = vars->get("repeat");
    _repeat = repeatValue.toBoolean() ? rt::toInt32(repeatValue.toNumber()) : 0;
    const rt::Value delayValue = vars->get("repeatDelay");
    _repeatDelay = delayValue.toBoolean() ? delayValue.toNumber() : 0;
    _hasUpdateListener = false;
    if (!vars->get("onCompleteListener").isNullish() || !vars->get("onUpdateListener").isNullish() ||
        !vars->get("onStartListener").isNullish())
        initDispatcher();
    // Listeners added with addEventListener stay registered: they keep hearing
    // the renders.
    if (_dispatcher && rt::EventDispatcher::hasEventListener(TweenEvent::UPDATE)) _hasUpdateListener = true;
    setDirtyCache(true);
    Tween::invalidate();
}

double ExtendedTween::totalDuration() {
    if (cacheIsDirty) {
        cachedTotalDuration = _repeat == -1 ? 999999999999.0 : cachedDuration * (_repeat + 1) + _repeatDelay * _repeat;
        cacheIsDirty = false;
    }
    return cachedTotalDuration;
}

void ExtendedTween::setTotalDuration(double n) {
    if (_repeat == -1) return;
    setDuration((n - _repeat * _repeatDelay) / (_repeat + 1));
}

void ExtendedTween::setCurrentTime(double n) {
    if (_cyclesComplete == 0) setTotalTime(n, false);
    else if (yoyo && _cyclesComplete % 2 == 1)
        setTotalTime((duration() - n) + _cyclesComplete * (cachedDuration + _repeatDelay), false);
    else setTotalTime(n + _cyclesComplete * (duration() + _repeatDelay), false);
}

void ExtendedTween::updateTo(const rt::Value& newVars, bool resetDuration) {
    const double r = ratio;
    auto parent = parentTimeline();
    if (resetDuration && parent && cachedStartTime < parent->cachedTime) {
        // Start again now, with the full duration.
        cachedStartTime = parent->cachedTime;
        setDirtyCache(false);
        if (gc) setEnabled(true, false);
        else parent->insert(selfCore(), cachedStartTime - _delay);
    }
    if (newVars.isObject())
        for (const std::string& p : newVars.object()->keys()) vars->set(p, newVars.get(p));
    if (!initted) return;
    if (resetDuration) {
        initted = false;
        return;
    }
    if (_notifyPluginsOfEnabled && cachedPT1 && onPluginEvent) onPluginEvent("onDisable", *this);
    if (cachedTime / cachedDuration > 0.998) {
        // At (or within 0.2 % of) the end: jump to the new values for this time.
        const double prevTime = cachedTime;
        // The render at 0 only puts the start values back for the new
        // initialisation: a reversed tween must not complete (and be
        // disabled) there.
        const bool wasReversed = cachedReversed;
        cachedReversed = false;
        renderTime(0, true, false);
        cachedReversed = wasReversed;
        initted = false;
        renderTime(prevTime, true, false);
    } else if (cachedTime > 0) {
        initted = false;
        init();
        // Re-aim every record so that, from the current ratio r, it runs from
        // the current value to the new end. At r == 1 exactly there is no
        // ratio left to run over: the records keep their plain values.
        if (r != 1) {
            const double inv = 1 / (1 - r);
            for (PropTweenPtr pt = cachedPT1; pt; pt = pt->nextNode) {
                const double end = pt->start + pt->change;
                pt->change *= inv;
                pt->start = end - pt->change;
            }
            recordsChanged();
        }
    }
}

void ExtendedTween::setDestination(const std::string& property, const rt::Value& value, bool adjustStartValues) {
    auto one = rt::Object::make();
    one->set(property, value);
    updateTo(rt::Value(one), !adjustStartValues);
}

void ExtendedTween::killProperties(const std::vector<std::string>& names) {
    auto lookup = rt::Object::make();
    for (const auto& n : names) lookup->set(n, true);
    killVars(rt::Value(lookup));
}

// ---------------------------------------------------------------- events

void ExtendedTween::addEventListener(const std::string& type, const rt::FunctionPtr& listener, bool useCapture,
                                     int priority, bool useWeakReference) {
    if (!_dispatcher) initDispatcher();
    if (type == TweenEvent::UPDATE) _hasUpdateListener = true;
    rt::EventDispatcher::addEventListener(type, listener, useCapture, priority, useWeakReference);
}

void ExtendedTween::removeEventListener(const std::string& type, const rt::FunctionPtr& listener, bool useCapture) {
    if (_dispatcher) rt::EventDispatcher::removeEventListener(type, listener, useCapture);
}

bool ExtendedTween::hasEventListener(const std::string& type) const {
    return _dispatcher && rt::EventDispatcher::hasEventListener(type);
}

bool ExtendedTween::willTrigger(const std::string& type) const {
    return _dispatcher && rt::EventDispatcher::willTrigger(type);
}

bool ExtendedTween::dispatchEvent(rt::EventPtr event) {
    return _dispatcher && rt::EventDispatcher::dispatchEvent(std::move(event));
}

// ---------------------------------------------------------------- progress and speed

double ExtendedTween::currentProgress() const { return cachedTime / duration(); }

void ExtendedTween::setCurrentProgress(double n) {
    // The repeat delay is not counted.
    if (_cyclesComplete == 0) setTotalTime(duration() * n, false);
    else setTotalTime(duration() * n + _cyclesComplete * cachedDuration, false);
}

double ExtendedTween::totalProgress() { return cachedTotalTime / totalDuration(); }

void ExtendedTween::setTotalProgress(double n) { setTotalTime(totalDuration() * n, false); }

void ExtendedTween::setTimeScale(double n) {
    if (n == 0) n = 0.0001;
    auto parent = parentTimeline();
    const double t = !std::isnan(cachedPauseTime) ? cachedPauseTime : (parent ? parent->cachedTotalTime : 0);
    // The local time at t does not jump.
    cachedStartTime = t - (t - cachedStartTime) * cachedTimeScale / n;
    cachedTimeScale = n;
    setDirtyCache(false);
}

void ExtendedTween::setRepeat(int n) {
    _repeat = n;
    setDirtyCache(true);
}

void ExtendedTween::setRepeatDelay(double n) {
    _repeatDelay = n;
    setDirtyCache(true);
}

bool ExtendedTween::getBuiltin(std::string_view name, rt::Value& out) const {
    auto self = const_cast<ExtendedTween*>(this);
    if (name == "currentProgress") out = currentProgress();
    else if (name == "totalProgress") out = self->totalProgress();
    else if (name == "timeScale") out = timeScale();
    else if (name == "repeat") out = _repeat;
    else if (name == "repeatDelay") out = _repeatDelay;
    else if (name == "yoyo") out = yoyo;
    else return Tween::getBuiltin(name, out);
    return true;
}

bool ExtendedTween::setBuiltin(std::string_view name, const rt::Value& v) {
    if (name == "currentProgress") setCurrentProgress(v.toNumber());
    else if (name == "totalProgress") setTotalProgress(v.toNumber());
    else if (name == "timeScale") setTimeScale(v.toNumber());
    else if (name == "repeat") setRepeat(v.toInt32());
    else if (name == "repeatDelay") setRepeatDelay(v.toNumber());
    else if (name == "yoyo") yoyo = v.toBoolean();
    else return Tween::setBuiltin(name, v);
    return true;
}

bool ExtendedTween::hasBuiltin(std::string_view name) const {
    static constexpr std::string_view names[] = {"currentProgress", "totalProgress", "timeScale",
                                                 "repeat",          "repeatDelay",   "yoyo"};
    for (auto n : names)
        if (n == name) return true;
    return Tween::hasBuiltin(name);
}

}  // namespace tween
