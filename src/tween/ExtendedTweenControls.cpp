// The static operations of ExtendedTween that work on many tweens at once:
// batches with a stagger, queries of the list of tweens by target, bulk
// kills and pauses, and the global time scale.
#include <cmath>

#include "rt/core/Function.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/system/Clock.h"
#include "tween/ExtendedTween.h"

namespace tween {

namespace {

// A delayed call is a tween of its own completion callback.
bool isDelayedCall(const Tween& t) { return rt::Value(t.target).looseEquals(t.vars->get("onComplete")); }

// Both flags false select everything, as both true do.
bool selected(const Tween& t, bool tweens, bool delayedCalls) {
    // A delayed call passes only the first test when delayedCalls is true, and an ordinary tween
    // only the second when tweens is true. So with tweens=true and delayedCalls=false a delayed
    // call fails both tests and an ordinary tween passes the first.
    const bool dc = isDelayedCall(t);
    return dc == delayedCalls || dc != tweens;
}

// Kills a tween, or completes it first. Completing renders it to its end and
// runs its callbacks, but a reversed tween is not finished by that and would
// run back on the next frame: it is disabled in any case.
void finish(const TweenPtr& t, bool complete) {
    // Renders the tween to its end with events and callbacks, which may themselves kill other
    // tweens.
    if (complete) t->complete(false, false);
    // Completing may already have disabled the tween, so setEnabled runs only on one still
    // enabled.
    if (!t->gc) t->setEnabled(false, false);
}

}  // namespace

// ---------------------------------------------------------------- batches

std::vector<ExtendedTweenPtr> ExtendedTween::allTo(const std::vector<rt::Value>& targets, double duration,
                                                   const rt::Value& varsArg, double stagger,
                                                   const rt::Value& onCompleteAll,
                                                   const rt::Value& onCompleteAllParams) {
    initClass();
    const rt::Value vars = plainVars(varsArg);
    if (!vars.isObject()) throw rt::TypeError("Cannot access a property or method of a null object reference.", 1009);
    // Each target gets the running delay, which grows by stagger per target: with delay 0.2,
    // stagger 0.1 and three targets, the tweens start after 0.2, 0.3 and 0.4.
    double delay = vars.has("delay") ? vars.get("delay").toNumber() : 0;
    const rt::Value onComplete = vars.get("onComplete");
    const rt::Value onCompleteParams = vars.get("onCompleteParams");

    std::vector<ExtendedTweenPtr> result;
    result.reserve(targets.size());
    for (size_t i = 0; i < targets.size(); ++i) {
        // Each target gets its own copy of the top-level keys, so that one tween's delay and
        // onComplete do not leak into the others.
        auto copy = rt::Object::make();
        for (const std::string& p : vars.object()->keys()) copy->set(p, vars.get(p));
        copy->set("delay", delay);
        // Only the last target's onComplete is replaced, by a wrapper that first runs the caller's
        // own onComplete with its params and then onCompleteAll.
        if (i == targets.size() - 1 && !onCompleteAll.isNullish()) {
            copy->set("onComplete", rt::Value(rt::fn([onComplete, onCompleteParams, onCompleteAll,
                                                      onCompleteAllParams](const rt::Args&) {
                          if (!onComplete.isNullish()) rt::applyParams(onComplete, onCompleteParams);
                          rt::applyParams(onCompleteAll, onCompleteAllParams);
                      })));
        }
        // Each tween goes through to(), so it registers and applies its overwrite mode like any
        // single tween.
        result.push_back(to(targets[i], duration, rt::Value(copy)));
        delay += stagger;
    }
    return result;
}

std::vector<ExtendedTweenPtr> ExtendedTween::allFrom(const std::vector<rt::Value>& targets, double duration,
                                                     const rt::Value& varsArg, double stagger,
                                                     const rt::Value& onCompleteAll,
                                                     const rt::Value& onCompleteAllParams) {
    if (!plainVars(varsArg).isObject())
        throw rt::TypeError("Cannot access a property or method of a null object reference.", 1009);
    // The null check runs on the vars as given, before fromVars turns them into the from form, so
    // a null vars throws the same error as allTo.
    return allTo(targets, duration, fromVars(varsArg), stagger, onCompleteAll, onCompleteAllParams);
}

std::vector<ExtendedTweenPtr> ExtendedTween::allFromTo(const std::vector<rt::Value>& targets, double duration,
                                                       const rt::Value& fromArg, const rt::Value& toArg,
                                                       double stagger, const rt::Value& onCompleteAll,
                                                       const rt::Value& onCompleteAllParams) {
    const rt::Value toVars = plainVars(toArg), startAt = plainVars(fromArg);
    if (!toVars.isObject()) throw rt::TypeError("Cannot access a property or method of a null object reference.", 1009);
    toVars.set("startAt", startAt);
    // The from state's immediateRender is lifted onto the to vars so that each created tween sees
    // it.
    if (startAt.isObject() && startAt.get("immediateRender").toBoolean()) toVars.set("immediateRender", true);
    return allTo(targets, duration, toVars, stagger, onCompleteAll, onCompleteAllParams);
}

// ---------------------------------------------------------------- queries

std::vector<TweenPtr> ExtendedTween::getTweensOf(const rt::Value& target) {
    std::vector<TweenPtr> result;
    // A target that is not an object has no entry, so the answer is empty.
    if (!target.isObject()) return result;
    if (const MasterList::Tweens* listed = masterList.find(target.object().get())) {
        // The list is kept oldest first, so walking it backwards gives newest first; disabled
        // tweens are left out.
        for (size_t i = listed->size(); i-- > 0;)
            if (!(*listed)[i]->gc) result.push_back((*listed)[i]);
    }
    return result;
}

bool ExtendedTween::isTweening(const rt::Value& target) {
    const std::vector<TweenPtr> tweens = getTweensOf(target);
    // Walks newest-first backwards, that is oldest first, and answers at the first match.
    for (size_t i = tweens.size(); i-- > 0;) {
        const TweenPtr& t = tweens[i];
        if (t->active) return true;
        const SimpleTimelinePtr parent = t->parentTimeline();
        // A tween whose start equals its active parent's current time has not rendered yet but
        // begins on this frame.
        if (parent && t->cachedStartTime == parent->cachedTime && parent->active) return true;
    }
    return false;
}

std::vector<TweenPtr> ExtendedTween::getAllTweens() {
    std::vector<TweenPtr> result;
    // keys() is a copy, and each target is looked up afresh, so an entry gone meanwhile is
    // skipped.
    for (const rt::ObjectPtr& key : masterList.keys()) {
        const MasterList::Tweens* listed = masterList.find(key.get());
        if (!listed) continue;
        for (size_t i = listed->size(); i-- > 0;)
            if (!(*listed)[i]->gc) result.push_back((*listed)[i]);
    }
    return result;
}

// ---------------------------------------------------------------- bulk control

void ExtendedTween::killAll(bool complete, bool tweens, bool delayedCalls) {
    // The tweens are snapshotted first, because completing one runs callbacks that can change the
    // list.
    const std::vector<TweenPtr> all = getAllTweens();
    for (size_t i = all.size(); i-- > 0;) {
        const TweenPtr& t = all[i];
        // A callback of a tween completed before may have killed this one.
        if (t->gc || !selected(*t, tweens, delayedCalls)) continue;
        finish(t, complete);
    }
}

void ExtendedTween::killChildTweensOf(const std::shared_ptr<rt::DisplayObjectContainer>& parent, bool complete) {
    if (!parent) return;
    const std::vector<TweenPtr> all = getAllTweens();
    for (size_t i = all.size(); i-- > 0;) {
        const TweenPtr& t = all[i];
        // Targets that are not display objects cannot be inside parent and are skipped.
        auto object = std::dynamic_pointer_cast<rt::DisplayObject>(t->target);
        if (!object || t->gc) continue;
        // The walk starts at the target's own parent, so direct children and deeper descendants
        // match, but a tween of parent itself does not.
        for (auto ancestor = object->parent(); ancestor; ancestor = ancestor->parent()) {
            if (ancestor == parent) {
                finish(t, complete);
                break;
            }
        }
    }
}

void ExtendedTween::changePause(bool pause, bool tweens, bool delayedCalls) {
    const std::vector<TweenPtr> all = getAllTweens();
    for (size_t i = all.size(); i-- > 0;)
        if (selected(*all[i], tweens, delayedCalls)) all[i]->setPaused(pause);
}

void ExtendedTween::pauseAll(bool tweens, bool delayedCalls) { changePause(true, tweens, delayedCalls); }

void ExtendedTween::resumeAll(bool tweens, bool delayedCalls) { changePause(false, tweens, delayedCalls); }

// ---------------------------------------------------------------- global time scale

double ExtendedTween::globalTimeScale() { return rootTimeline ? rootTimeline->cachedTimeScale : 1; }

void ExtendedTween::setGlobalTimeScale(double n) {
    // A throwaway tween sets the clock up.
    if (!rootTimeline) Tween::to(rt::Value(rt::Object::make()), 0, rt::Value(rt::Object::make()));
    // 0 would divide by zero in the rescaling below.
    if (n == 0) n = 0.0001;
    // Each root's local time stays where it is now and runs n times as fast from here.
    const SimpleTimelinePtr seconds = rootTimeline;
    const SimpleTimelinePtr frames = rootFramesTimeline;
    double now = rt::getTimer() * 0.001;
    // Local time is (now - start) * scale; solving for a new start keeps it unchanged under n.
    // Example: now 10, start 0, scale 1 gives local 10; with n=2 the start becomes 10 - 10/2 = 5,
    // and (10-5)*2 is still 10.
    seconds->cachedStartTime = now - (now - seconds->cachedStartTime) * seconds->cachedTimeScale / n;
    // The frames root measures time in frames, so the same rescaling uses the frame count.
    now = rootFrame;
    frames->cachedStartTime = now - (now - frames->cachedStartTime) * frames->cachedTimeScale / n;
    seconds->cachedTimeScale = frames->cachedTimeScale = n;
}

}  // namespace tween
