/*
 * Runs a tween of an object's properties over time, driven by two root timelines that advance once
 * per frame. initClass creates the roots and the frame listener that calls updateAll. The
 * factories build a tween, register it under its target in the master list according to the
 * overwrite mode, and may render it at once. The first render calls init, which turns each
 * non-reserved key of vars into a plain or plug-in property record; later renders write eased
 * ratios into those records. killVars, invalidate and setEnabled remove records, reset them, or
 * move the tween in and out of the master list.
 */
#include "tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "rt/core/Trace.h"
#include "rt/display/DisplayObject.h"
#include "rt/system/Clock.h"
#include "tween/EngineReset.h"
#include "tween/OverwriteManager.h"
#include "tween/PluginClass.h"
#include "tween/TweenPlugin.h"

namespace tween {

namespace {

// The option keys of vars that are never tweened as properties.
constexpr std::string_view kReservedKeys[] = {
    "ease",          "delay",          "overwrite",         "onComplete",
    "onCompleteParams", "useFrames",   "runBackwards",      "startAt",
    "onUpdate",      "onUpdateParams", "onStart",           "onStartParams",
    "onInit",        "onInitParams",   "onReverseComplete", "onReverseCompleteParams",
    "onRepeat",      "onRepeatParams", "proxiedEase",       "easeParams",
    "yoyo",          "onCompleteListener", "onUpdateListener", "onStartListener",
    "onReverseCompleteListener", "onRepeatListener", "onInitListener", "orientToBezier",
    "timeScale",     "immediateRender", "repeat",           "repeatDelay",
    "timeline",      "data",           "paused",            "reversed"};

// Built on the first call; the string_views point into kReservedKeys, which lives for the whole
// program.
const std::unordered_set<std::string_view>& reservedKeys() {
    static const std::unordered_set<std::string_view> keys(std::begin(kReservedKeys), std::end(kReservedKeys));
    return keys;
}

}  // namespace

// Maps each reserved key to 1, so a script can test membership by reading the key.
rt::ObjectPtr Tween::reservedPropsRecord() {
    auto record = rt::Object::make();
    for (std::string_view key : kReservedKeys) record->set(key, 1);
    return record;
}

// timeScale is a property to animate when the target is itself a tween or timeline; for any other
// target it is an option.
bool Tween::isReservedKey(std::string_view key, bool targetIsTweenCore) {
    if (key == "timeScale") return !targetIsTweenCore;
    return reservedKeys().count(key) != 0;
}

// ---------------------------------------------------------------- clock

void Tween::initClass() {
    // Resets the frame count and replaces both roots. The seconds root starts at the current clock
    // in seconds and the frames root at frame 0, so each root's own time begins at zero.
    rootFrame = 0;
    rootTimeline = SimpleTimeline::make(rt::Value::null());
    rootFramesTimeline = SimpleTimeline::make(rt::Value::null());
    rootTimeline->cachedStartTime = rt::getTimer() * 0.001;
    rootFramesTimeline->cachedStartTime = rootFrame;
    rootTimeline->autoRemoveChildren = true;
    rootFramesTimeline->autoRemoveChildren = true;
    // The carrier is made only once and is kept across later calls.
    if (!_shape) _shape = makeFrameCarrier();
    // Held weakly by the carrier; the function value itself lives for the program.
    _shape->addEventListener(rt::Event::ENTER_FRAME, rt::function(&Tween::updateAll), false, 0, true);
    // Filled only when unset, so a manager installed earlier is kept.
    if (!overwriteManager) overwriteManager = &plainOverwriteRecord;
    if (!defaultEase) defaultEase = easeOut();
}

void Tween::updateAll(const rt::Value&) {
    // Hold the roots: a callback may reset or replace them.
    SimpleTimelinePtr seconds = rootTimeline;
    SimpleTimelinePtr frames = rootFramesTimeline;
    if (!seconds || !frames) return;
    // Each root is rendered even when a callback of the other threw, so that
    // the two clocks never drift apart.
    try {
        // Seconds since the root started, scaled: a root that started 2.0 s ago with timeScale 1
        // renders time 2.0.
        seconds->renderTime((rt::getTimer() * 0.001 - seconds->cachedStartTime) * seconds->cachedTimeScale, false,
                            false);
    } catch (const std::exception& e) {
        rt::logError(std::string("Error in a tween callback: ") + e.what());
    }
    // The frame count advances between the two renders, so the first call after initClass renders
    // the frames root at frame 1.
    rootFrame += 1;
    try {
        frames->renderTime((rootFrame - frames->cachedStartTime) * frames->cachedTimeScale, false, false);
    } catch (const std::exception& e) {
        rt::logError(std::string("Error in a tween callback: ") + e.what());
    }
    // The master list is swept every 60th frame: at frames 60, 120 and so on.
    if (std::fmod(rootFrame, 60) == 0) masterList.sweep();
}

// ---------------------------------------------------------------- eases

double Tween::easeOut(double t, double, double, double d) {
    // A quadratic ease-out that ignores b and c and returns a ratio from 0 to 1: t 0.5 with d 1
    // gives u 0.5 and a result of 0.75.
    const double u = 1 - t / d;
    return 1 - u * u;
}

const rt::FunctionPtr& Tween::easeOut() {
    // One function object shared by the whole process. It carries a direct native path and a
    // script-callable path that takes four arguments.
    static const rt::FunctionPtr f = std::make_shared<EaseFunction>(
        [](double t, double b, double c, double d) { return Tween::easeOut(t, b, c, d); },
        [](const rt::Args& a) -> rt::Value {
            using E = EaseFunction;
            return Tween::easeOut(E::arg(a, 0), E::arg(a, 1), E::arg(a, 2), E::arg(a, 3));
        },
        4);
    return f;
}

void Tween::setEase(rt::FunctionPtr ease) {
    _ease = std::move(ease);
    // Only an EaseFunction has a native path; for any other function easeFast_ is null.
    auto* native = dynamic_cast<const EaseFunction*>(_ease.get());
    easeFast_ = native ? native->fast() : nullptr;
}

double Tween::easeByCall(double t) {
    // Asks the ease for a ratio from 0 to 1 by passing begin 0 and change 1 together with the
    // tween's duration.
    return _ease->call({rt::Value(t), rt::Value(0), rt::Value(1), rt::Value(cachedDuration)}).toNumber();
}

double Tween::easeProxy(double t, double b, double c, double d) {
    rt::Args args{rt::Value(t), rt::Value(b), rt::Value(c), rt::Value(d)};
    // Any easeParams are appended after the four standard arguments.
    if (auto extra = vars->get("easeParams").asArray())
        for (auto& v : extra->toVector()) args.push_back(v);
    return vars->get("proxiedEase").call(args).toNumber();
}

// ---------------------------------------------------------------- factories

std::shared_ptr<Tween> Tween::to(const rt::Value& target, double duration, const rt::Value& vars) {
    auto t = std::make_shared<Tween>();
    // The entry point a timeline walk calls for this child: a direct, non-virtual call to
    // Tween::renderTime.
    t->renderEntry = [](TweenCore& child, double time, bool suppressEvents) {
        static_cast<Tween&>(child).Tween::renderTime(time, suppressEvents, false);
    };
    t->constructTween(target, duration, vars);
    return t;
}

std::shared_ptr<Tween> Tween::from(const rt::Value& target, double duration, const rt::Value& vars) {
    // A from-tween is a to-tween that runs backwards; fromVars adds the marks that make it do so.
    return to(target, duration, fromVars(vars));
}

std::shared_ptr<Tween> Tween::delayedCall(double delay, const rt::Value& onComplete, const rt::Value& onCompleteParams,
                                          bool useFrames) {
    // The callback itself becomes the target, so the zero-length tween has an object to be listed
    // under.
    return to(onComplete, 0, delayedCallVars(delay, onComplete, onCompleteParams, useFrames));
}

rt::Value Tween::delayedCallVars(double delay, const rt::Value& onComplete, const rt::Value& onCompleteParams,
                                 bool useFrames) {
    // With immediateRender false, construction does not render the zero-length tween, which would
    // complete it at once. With overwrite 0, the call leaves other tweens of the same function
    // alone.
    return rt::Object::make({{"delay", delay},
                             {"onComplete", onComplete},
                             {"onCompleteParams", onCompleteParams},
                             {"immediateRender", false},
                             {"useFrames", useFrames},
                             {"overwrite", 0}});
}

rt::Value Tween::plainVars(const rt::Value& vars) {
    // An object flagged isGSVars is unwrapped to the object under its vars key; any other value
    // passes through unchanged.
    return vars.isObject() && vars.get("isGSVars").toBoolean() ? vars.get("vars") : vars;
}

rt::Value Tween::fromVars(const rt::Value& varsArg) {
    // A missing vars object fails on the first mark, as any property write to null does.
    const rt::Value vars = plainVars(varsArg);
    vars.set("runBackwards", true);
    // immediateRender defaults to true so the start values show at once; an explicit value from
    // the caller is kept.
    if (!vars.has("immediateRender")) vars.set("immediateRender", true);
    return vars;
}

void Tween::killTweensOf(const rt::Value& target, bool complete, const rt::Value& vars) {
    // A value that is not an object is never listed, so there is nothing to kill.
    if (!target.isObject()) return;
    const rt::ObjectPtr key = target.object();
    const MasterList::Tweens* listed = masterList.find(key.get());
    if (!listed) return;
    // Completing a tween runs its callbacks, which may start or kill tweens
    // of this target: walk a copy.
    const MasterList::Tweens tweens = *listed;
    const bool byName = !vars.isNullish();
    // Walks the tweens from newest to oldest.
    for (size_t i = tweens.size(); i-- > 0;) {
        const TweenPtr& tw = tweens[i];
        if (tw->gc) continue;
        if (complete) tw->complete(false, false);
        if (byName) tw->killVars(vars);
        // With vars, a tween is disabled only when it has been initialised and has no records
        // left; without vars, every live tween of the target is disabled.
        if (!byName || (tw->initted && !tw->cachedPT1)) tw->setEnabled(false, false);
    }
    if (byName) return;
    // The target leaves the list only when nothing of it is left alive: a
    // completion callback may just have started a new tween of it, which must
    // stay listed for overwriting and later kills.
    if (MasterList::Tweens* live = masterList.find(key.get())) {
        std::erase_if(*live, [](const TweenPtr& t) { return t->gc; });
        if (live->empty()) masterList.erase(key.get());
    }
}

// ---------------------------------------------------------------- construction

void Tween::constructTween(const rt::Value& targetArg, double duration, const rt::Value& varsArg) {
    // Checked before anything is registered, so that a refused tween leaves
    // nothing behind in a timeline or in the list of tweens by target.
    if (!targetArg.isObject()) {
        if (targetArg.isNullish()) throw rt::TypeError("Cannot tween a null object.");
        throw rt::TypeError("Cannot tween " + targetArg.toString() + ": not an object.");
    }
    // The vars are checked as well before anything is registered; 1009 is the error code passed
    // along with the message.
    if (!varsArg.isObject()) throw rt::TypeError("Cannot access a property or method of a null object reference.", 1009);

    constructCore(duration, varsArg);

    target = targetArg.object();
    // For a tween of a tween, timeScale in vars is a property to animate rather than this tween's
    // own speed, so this tween's scale is reset to 1.
    if (dynamic_cast<TweenCore*>(target.get()) && vars->get("timeScale").toBoolean()) cachedTimeScale = 1;
    propTweenLookup.clear();
    setEase(defaultEase ? defaultEase : easeOut());

    // A missing overwrite reads as NaN and, like any value of -1 or less, falls back to the
    // manager's mode. Values above 1 also fall back when the manager is not enabled; 0 and 1 are
    // always kept as given.
    const double o = varsArg.get("overwrite").toNumber();
    if (!(o > -1) || (!overwriteManager->enabled && o > 1)) _overwrite = overwriteManager->mode;
    else _overwrite = rt::toInt32(o);

    const TweenPtr self = selfTween();
    if (MasterList::Tweens* a = masterList.find(target.get())) {
        // Mode 1 disables every live tween of the target and leaves this tween as the target's
        // only entry.
        if (_overwrite == 1) {
            const MasterList::Tweens others = *a;
            for (const TweenPtr& tw : others)
                if (!tw->gc) tw->setEnabled(false, false);
            masterList.set(target, {self});
        } else {
            a->push_back(self);
        }
    } else {
        masterList.set(target, {self});
    }

    // A forced render at time 0 runs init now and writes the start values.
    if (active || vars->get("immediateRender").toBoolean()) renderTime(0, false, true);
}

// ---------------------------------------------------------------- init

void Tween::init() {
    const rt::Value onInit = vars->get("onInit");
    // onInit runs before the ease and the property keys are read, so it can still change vars.
    if (onInit.toBoolean()) rt::applyParams(onInit, vars->get("onInitParams"));

    const rt::Value easeValue = vars->get("ease");
    if (easeValue.isFunction()) setEase(easeValue.asFunction());
    if (vars->get("easeParams").toBoolean()) {
        // The proxy is a method bound to this tween; it calls the ease stored as proxiedEase with
        // easeParams appended.
        const rt::FunctionPtr proxy = rt::method(selfTween(), &Tween::easeProxy);
        // A second initialisation (after invalidate or updateTo) must not make
        // the proxy call itself: the proxied ease stays the one it wraps.
        if (_ease != proxy) vars->set("proxiedEase", rt::Value(_ease));
        setEase(proxy);
    }

    // The records are rebuilt from scratch on every initialisation.
    cachedPT1 = nullptr;
    // Until the list is whole, a render walks it.
    directCount_ = -1;
    propTweenLookup.clear();
    _claimedVars.clear();

    const bool targetIsCore = dynamic_cast<TweenCore*>(target.get()) != nullptr;
    bool sortByPriority = false;
    // Over a snapshot of the keys: plug-ins and the target's setters may run code.
    for (const std::string& p : vars->keys()) {
        // Skipped: option keys, names killed permanently earlier, and keys that code run during
        // this loop has removed from vars.
        if (isReservedKey(p, targetIsCore) || hasName(_claimedVars, p) || !vars->has(p)) continue;
        const rt::Value value = vars->get(p);
        auto cls = plugins.find(p);
        if (cls != plugins.end()) {
            // Each tween gets a fresh plug-in for each matching key.
            std::shared_ptr<TweenPlugin> plugin = cls->second->construct();
            // When a plug-in declines by returning false, the key is tweened as a plain property
            // instead.
            if (plugin && plugin->onInitTween(target, value, *this)) {
                const NameList& props = plugin->overwriteProps;
                // A plug-in that covers several properties is named _MULTIPLE_, and its single
                // record is listed under each of those names.
                const std::string name = props.size() == 1 ? props[0] : std::string("_MULTIPLE_");
                // Each plug-in record runs the plug-in's changeFactor from 0 to 1 and is pushed in
                // front of the list.
                cachedPT1 = PropTween::make(plugin, "changeFactor", 0, 1, name, true, cachedPT1);
                if (name == "_MULTIPLE_") {
                    for (size_t i = props.size(); i-- > 0;) propTweenLookup.set(props[i], cachedPT1);
                } else {
                    propTweenLookup.set(name, cachedPT1);
                }
                // Any non-zero priority asks the plug-in event hook to reorder the records once
                // all of them are built.
                if (plugin->priority != 0) {
                    cachedPT1->priority = plugin->priority;
                    sortByPriority = true;
                }
                if (plugin->onDisable || plugin->onEnable) _notifyPluginsOfEnabled = true;
                _hasPlugins = true;
                continue;
            }
        }
        // The start is read from the target now, at the first render, not at construction.
        const double start = target->get(p).toNumber();
        // A number is an end value; anything else is a relative change. With x at 100, the value
        // 250 gives change 150, while the string "50" gives change 50 and ends at 150.
        const double change = value.isNumber() ? value.toNumber() - start : value.toNumber();
        cachedPT1 = PropTween::make(target, p, start, change, p, false, cachedPT1);
        propTweenLookup.set(p, cachedPT1);
    }

    if (sortByPriority && onPluginEvent) onPluginEvent("onInitAllProps", *this);

    if (vars->get("runBackwards").toBoolean()) {
        // Swaps the two ends: start 100 with change 150 becomes start 250 with change -150.
        for (PropTweenPtr pt = cachedPT1; pt; pt = pt->nextNode) {
            pt->start += pt->change;
            pt->change = -pt->change;
        }
    }

    _hasUpdate = !vars->get("onUpdate").isNullish();

    // Names that were killed permanently before a re-initialisation are taken out again; if that
    // leaves no records, the tween disables itself.
    if (_overwrittenProps) {
        const NameList taken = *_overwrittenProps;
        killVarsImpl(taken, true, true);
        if (!cachedPT1) setEnabled(false, false);
    }

    // For modes above 1, the manager compares this tween's property names with the target's other
    // tweens. It works on a copy, because it may disable some of them.
    if (_overwrite > 1 && cachedPT1 && overwriteManager && overwriteManager->isManager) {
        if (const MasterList::Tweens* siblings = masterList.find(target.get())) {
            const MasterList::Tweens copy = *siblings;
            OverwriteManager::manageOverwrites(*this, propTweenLookup.keys(), copy, _overwrite);
        }
    }

    // Rebuilds the direct-write cache from the finished list.
    recordsChanged();
    initted = true;
}

// Caches up to kDirectMax records in directField_ and direct_ only when the target is a display
// object and every record writes one of its direct fields on that target. Any other record, or one
// record too many, returns with directCount_ still -1, so a render walks the list. An empty list
// gives a count of 0.
void Tween::recordsChanged() {
    directCount_ = -1;
    auto* display = dynamic_cast<rt::DisplayObject*>(target.get());
    int count = 0;
    for (const PropTween* pt = cachedPT1.get(); pt; pt = pt->nextNode.get()) {
        if (!display || pt->field() == PropTween::Field::None || pt->target != target || count == kDirectMax) return;
        directField_[count] = pt->field();
        direct_[count] = {pt->start, pt->change};
        ++count;
    }
    directTarget_ = display;
    directCount_ = static_cast<int8_t>(count);
}

// ---------------------------------------------------------------- render

void Tween::renderTime(double time, bool suppressEvents, bool force) {
    const double prevTime = cachedTime;
    bool isComplete = false;
    // At or past the end, time is clamped to the duration and the ratio is 1; the render counts as
    // completing only when running forward.
    if (time >= cachedDuration) {
        cachedTotalTime = cachedTime = cachedDuration;
        ratio = 1;
        isComplete = !cachedReversed;
        // A zero-length tween has no span to move through, so reaching it forces a render.
        if (cachedDuration == 0 && instantReachedForward(time)) force = true;
    } else if (time <= 0) {
        // At or before the start, everything resets to 0; a negative time also deactivates the
        // tween.
        cachedTotalTime = cachedTime = ratio = 0;
        if (time < 0) {
            active = false;
            if (cachedDuration == 0 && instantLeftBackward(time)) force = isComplete = true;
        }
        // A reversed tween arriving at 0 from any other time counts as completing.
        if (cachedReversed && prevTime != 0) isComplete = true;
    } else {
        cachedTotalTime = cachedTime = time;
        ratio = easeAt(time);
    }

    // An unchanged time renders nothing unless the render is forced.
    if (cachedTime == prevTime && !force) return;
    if (!initted) {
        init();
        // The ease of the options is known only now.
        if (!isComplete && cachedTime != 0) ratio = easeAt(cachedTime);
    }
    // Rendering activates the tween unless it is paused.
    if (!active && !cachedPaused) active = true;

    // onStart fires when time leaves 0, or at once for a zero-length tween.
    if (prevTime == 0 && !suppressEvents && (cachedTime != 0 || cachedDuration == 0)) callOnStart();

    writeRecords(ratio);

    if (_hasUpdate && !suppressEvents) callOnUpdate();

    // A callback may have killed the tween.
    if (isComplete && !gc) completeRender(suppressEvents);
}

void Tween::callOnStart() {
    const rt::Value onStart = vars->get("onStart");
    if (onStart.toBoolean()) rt::applyParams(onStart, vars->get("onStartParams"));
}

void Tween::callOnUpdate() { rt::applyParams(vars->get("onUpdate"), vars->get("onUpdateParams")); }

void Tween::completeRender(bool suppressEvents) {
    // Plug-ins hear about completion before the tween's own completion runs.
    if (_hasPlugins && cachedPT1 && onPluginEvent) onPluginEvent("onComplete", *this);
    complete(true, suppressEvents);
}

// ---------------------------------------------------------------- kills

bool Tween::killVars(const rt::Value& vars, bool permanent) {
    NameList names;
    // Only the keys of an object are used as names; any other value passes an empty list.
    if (vars.isObject()) names = vars.object()->keys();
    return killVarsImpl(names, permanent, false);
}

bool Tween::killVars(const NameList& names, bool permanent) { return killVarsImpl(names, permanent, false); }

bool Tween::killVarsImpl(const NameList& names, bool permanent, bool namesAreOverwrittenProps) {
    // Created on the first kill so that permanent names can be recorded.
    if (!_overwrittenProps) _overwrittenProps.emplace();
    bool changed = false;
    for (const std::string& p : names) {
        if (const PropTweenPtr* found = propTweenLookup.find(p)) {
            const PropTweenPtr pt = *found;
            // A multi-property plug-in record: the plug-in drops the named properties itself, and
            // the record is unlinked below only once its name has been cleared because nothing is
            // left.
            if (pt->isPlugin && pt->name == "_MULTIPLE_") {
                TweenPlugin* plugin = pt->plugin();
                plugin->killProps(names);
                if (plugin->overwriteProps.empty()) pt->name.clear();
                // The name leaves the lookup unless it is the plug-in's own key while the plug-in
                // still tweens something.
                if (p != plugin->propName || pt->name.empty()) propTweenLookup.erase(p);
            }
            if (pt->name != "_MULTIPLE_") {
                auto prev = pt->prevNode.lock();
                // A plug-in record emptied by this kill is still listed under
                // its other names. It was unlinked at the first of them: a
                // second unlink would relink its old neighbours, bringing back
                // a record this kill has just taken out in between.
                const bool linked = prev ? prev->nextNode == pt : cachedPT1 == pt;
                if (linked) {
                    if (pt->nextNode) pt->nextNode->prevNode = prev;
                    if (prev) prev->nextNode = pt->nextNode;
                    else cachedPT1 = pt->nextNode;
                    if (pt->isPlugin && pt->plugin()->onDisable) {
                        pt->plugin()->onDisable();
                        if (pt->plugin()->activeDisable) changed = true;
                    }
                }
                propTweenLookup.erase(p);
            }
        }
        // Names killed permanently are remembered so that a later init skips them; names taken
        // from that same list are not added again.
        if (permanent && !namesAreOverwrittenProps) addName(*_overwrittenProps, p);
    }
    recordsChanged();
    return changed;
}

// ---------------------------------------------------------------- state

void Tween::invalidate() {
    // Plug-ins that asked for enable events hear onDisable before their records are dropped.
    if (_notifyPluginsOfEnabled && cachedPT1 && onPluginEvent) onPluginEvent("onDisable", *this);
    cachedPT1 = nullptr;
    recordsChanged();
    _overwrittenProps.reset();
    // With initted false, the next render runs init again and reads vars afresh.
    _hasUpdate = initted = active = _notifyPluginsOfEnabled = false;
    propTweenLookup.clear();
}

bool Tween::setEnabled(bool enabled, bool ignoreTimeline) {
    // Enabling puts the tween back under its target in the master list, never more than once.
    if (enabled && target) {
        const TweenPtr self = selfTween();
        if (MasterList::Tweens* a = masterList.find(target.get())) {
            if (std::find(a->begin(), a->end(), self) == a->end()) a->push_back(self);
        } else {
            masterList.set(target, {self});
        }
    }
    TweenCore::setEnabled(enabled, ignoreTimeline);
    if (!enabled) masterList.noteDisabled();
    if (_notifyPluginsOfEnabled && cachedPT1 && onPluginEvent)
        return onPluginEvent(enabled ? "onEnable" : "onDisable", *this);
    return false;
}

bool Tween::getBuiltin(std::string_view name, rt::Value& out) const {
    // Exposes target and ratio by name; any other name goes to TweenCore.
    if (name == "target") out = rt::Value(target);
    else if (name == "ratio") out = ratio;
    else return TweenCore::getBuiltin(name, out);
    return true;
}

bool Tween::hasBuiltin(std::string_view name) const {
    return name == "target" || name == "ratio" || TweenCore::hasBuiltin(name);
}

}  // namespace tween
