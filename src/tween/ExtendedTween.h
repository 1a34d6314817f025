#pragma once
// The tween the game uses for nearly every movement. On top of Tween it
// repeats (a number of times or for ever, -1), pauses between repeats, runs
// every other cycle backwards (yoyo), can start from a given state
// ("startAt"), can change its destination while running (updateTo), and
// dispatches TweenEvents to listeners besides the callbacks of its options.
//
//   ExtendedTween::to(sprite, 0.5, rt::Object::make({
//       {"bezierThrough", rt::Array::make({rt::Object::make({{"x", 320}, {"y", 480}})})},
//       {"ease", Back::easeOut()},
//       {"onComplete", rt::fn([weakSelf] { ... })}}));
//
// The first use of the class sets the engine up for it: the overwrite manager
// (default mode AUTO) and the plug-ins.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tween/Tween.h"
#include "tween/TweenEvent.h"

namespace rt {
class DisplayObjectContainer;
}

namespace tween {

class ExtendedTween : public Tween {
public:
    static constexpr double version = 11.693;

    static std::shared_ptr<ExtendedTween> to(const rt::Value& target, double duration, const rt::Value& vars);
    static std::shared_ptr<ExtendedTween> from(const rt::Value& target, double duration, const rt::Value& vars);
    // fromVars become the "startAt" state of a tween to toVars.
    static std::shared_ptr<ExtendedTween> fromTo(const rt::Value& target, double duration, const rt::Value& fromVars,
                                                 const rt::Value& toVars);
    static std::shared_ptr<ExtendedTween> delayedCall(double delay, const rt::Value& onComplete,
                                                      const rt::Value& onCompleteParams = rt::Value::null(),
                                                      bool useFrames = false);
    static void killTweensOf(const rt::Value& target, bool complete = false,
                             const rt::Value& vars = rt::Value::null());
    static void killDelayedCallsTo(const rt::Value& target, bool complete = false,
                                   const rt::Value& vars = rt::Value::null());

    // ------------------------------------------------------------ batches, queries, global controls
    // (ExtendedTweenControls.cpp)
    // One tween per target, each starting `stagger` seconds (or frames) after
    // the one before; onCompleteAll runs after the last one's own onComplete.
    static std::vector<std::shared_ptr<ExtendedTween>> allTo(const std::vector<rt::Value>& targets, double duration,
                                                             const rt::Value& vars, double stagger = 0,
                                                             const rt::Value& onCompleteAll = rt::Value::null(),
                                                             const rt::Value& onCompleteAllParams = rt::Value::null());
    static std::vector<std::shared_ptr<ExtendedTween>> allFrom(const std::vector<rt::Value>& targets, double duration,
                                                               const rt::Value& vars, double stagger = 0,
                                                               const rt::Value& onCompleteAll = rt::Value::null(),
                                                               const rt::Value& onCompleteAllParams = rt::Value::null());
    // All the tweens share the one fromVars object as their "startAt".
    static std::vector<std::shared_ptr<ExtendedTween>> allFromTo(
        const std::vector<rt::Value>& targets, double duration, const rt::Value& fromVars, const rt::Value& toVars,
        double stagger = 0, const rt::Value& onCompleteAll = rt::Value::null(),
        const rt::Value& onCompleteAllParams = rt::Value::null());
    // The target's live tweens, newest first.
    static std::vector<TweenPtr> getTweensOf(const rt::Value& target);
    // Whether a live tween of the target is running or starts now.
    static bool isTweening(const rt::Value& target);
    // Every live tween: target by target in order of first registration, each
    // target's tweens newest first.
    static std::vector<TweenPtr> getAllTweens();
    // Kills (or first completes) the live tweens selected by kind: tweens,
    // delayed calls, or (both flags false) both. A completed tween is disabled
    // too, so that a reversed one cannot run on.
    static void killAll(bool complete = false, bool tweens = true, bool delayedCalls = true);
    // Kills (or first completes) the live tweens of display objects inside parent.
    static void killChildTweensOf(const std::shared_ptr<rt::DisplayObjectContainer>& parent, bool complete = false);
    static void pauseAll(bool tweens = true, bool delayedCalls = true);
    static void resumeAll(bool tweens = true, bool delayedCalls = true);
    // The speed of all time (both root timelines); 0 counts as 0.0001. The
    // change applies from now on: no running tween jumps.
    static double globalTimeScale();
    static void setGlobalTimeScale(double n);

    // Sets the class up once: overwrite manager, plug-ins. The factories call it.
    static void initClass();
    static void resetClassForTests();

    ExtendedTween() = default;
    std::string className() const override { return "ExtendedTween"; }

    // The repeat state, the precomputed ease and the update listener flag
    // every render reads live in Tween, beside the other fields of a render
    // (see Tween: _repeat, _cyclesComplete, _repeatDelay, yoyo, _easeType,
    // _easePower, _hasUpdateListener).

    // The tween dispatches its own events (their target is the tween); this
    // is set once its dispatching side is in use.
    rt::EventDispatcher* _dispatcher = nullptr;

    void renderTime(double time, bool suppressEvents = false, bool force = false) override;
    void complete(bool skipRender = false, bool suppressEvents = false) override;
    void invalidate() override;
    double totalDuration() override;
    void setTotalDuration(double n) override;
    void setCurrentTime(double n) override;

    // New destination values; the running tween goes on smoothly from where
    // it is (or, with resetDuration, starts again now with its full duration).
    void updateTo(const rt::Value& vars, bool resetDuration = false);
    void setDestination(const std::string& property, const rt::Value& value, bool adjustStartValues = true);
    void killProperties(const std::vector<std::string>& names);

    // The dispatcher interface, whichever handle calls it (an ExtendedTweenPtr,
    // a TweenPtr, a TweenCore or the dispatcher itself): adding a listener
    // sets the dispatching side up; without it the others do nothing and
    // answer false.
    void addEventListener(const std::string& type, const rt::FunctionPtr& listener, bool useCapture = false,
                          int priority = 0, bool useWeakReference = false) override;
    void removeEventListener(const std::string& type, const rt::FunctionPtr& listener,
                             bool useCapture = false) override;
    bool hasEventListener(const std::string& type) const override;
    bool willTrigger(const std::string& type) const override;
    bool dispatchEvent(rt::EventPtr event) override;
    using rt::EventDispatcher::dispatchEvent;

    double currentProgress() const;
    void setCurrentProgress(double n);
    double totalProgress();
    void setTotalProgress(double n);
    double timeScale() const { return cachedTimeScale; }
    void setTimeScale(double n);
    int repeat() const { return _repeat; }
    void setRepeat(int n);
    double repeatDelay() const { return _repeatDelay; }
    void setRepeatDelay(double n);

protected:
    void constructExtended(const rt::Value& target, double duration, const rt::Value& vars);
    void init() override;
    void initDispatcher();
    void dispatchTweenEvent(const char* type);
    // The callbacks and events of a render, out of its common path.
    void announceStart();
    void announceUpdate();
    void announceRepeat();

    bool getBuiltin(std::string_view name, rt::Value& out) const override;
    bool setBuiltin(std::string_view name, const rt::Value& v) override;
    bool hasBuiltin(std::string_view name) const override;

private:
    // A render of a tween that is running and stays running: the time
    // strictly inside the tween and inside the cycle it was already in,
    // initialised, active and started, with no listener or callback that
    // hears each render. It does what renderFull does in that case, without
    // renderFull's general checks. Returns false, having changed nothing,
    // when the render is not of that kind.
    bool renderRunning(double time, bool suppressEvents);
    void renderFull(double time, bool suppressEvents, bool force);
    // The ratio at local time t of a tween in progress.
    double easedRatio(double t);
    // The common work of pauseAll and resumeAll.
    static void changePause(bool pause, bool tweens = true, bool delayedCalls = false);
    // Counts "complete" dispatches, so that complete() without skipRender
    // does not dispatch again what its own render already did.
    uint64_t completeDispatches_ = 0;
};

using ExtendedTweenPtr = std::shared_ptr<ExtendedTween>;

}  // namespace tween
