#pragma once
// The base of every animation: a start time on a parent timeline, a
// duration, a time scale and a local playhead that the parent moves forward.
//
// Objects are built in two steps: a plain constructor, then the construction
// steps (constructCore and the subclasses' steps), run by the static
// factories once the object is owned by a shared_ptr. That way the steps can
// insert the object into its timeline and call overridden operations
// (renderTime, init) of the most derived class. Use the factories
// (SimpleTimeline::make, Tween::to, ExtendedTween::to...), never the plain
// constructors on their own.
//
// The timing fields are public and named cached...; the engine reads them
// directly on its hot paths.
#include <limits>
#include <memory>
#include <string>

#include "rt/core/EventDispatcher.h"

namespace tween {

class SimpleTimeline;

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

class TweenCore : public rt::EventDispatcher {
public:
    static constexpr double version = 1.693;
    // False until the first tween has set up the clock.
    static inline bool _classInitted = false;

    TweenCore() = default;
    ~TweenCore() override;

    std::string className() const override { return "TweenCore"; }
    bool isDynamic() const override { return false; }

    // Read by nothing on the frame walk.
    double _delay = NaN;
    double _rawPrevTime = -1;
    rt::ObjectPtr vars;
    // The parent; held weakly, since the parent holds its children.
    std::weak_ptr<SimpleTimeline> timeline;
    double cachedPauseTime = NaN;
    // The link back in the parent's child list (see nextNode).
    std::weak_ptr<TweenCore> prevNode;
    bool cachedOrphan = false;
    rt::Value data;

    // What the parent's walk reads of every child on every frame, in one
    // cache line of its own; the fields a render reads follow it, the
    // subclasses' right after these.
    alignas(64) double cachedStartTime = NaN;
    double cachedTimeScale = NaN;
    double cachedTotalDuration = NaN;
    // The next link in the parent's child list. A removed child keeps its
    // links so that a walk standing on it can go on.
    std::shared_ptr<TweenCore> nextNode;
protected:
    // The child the parent's walk reached a few children after this one, the
    // last time it passed here: only ever a hint of what memory to ask for
    // ahead, never followed (that child may be gone).
    const void* walkAhead = nullptr;
    // How the parent's walk renders this child: renderTime, unless the
    // factory that made the object knows its exact class and names that
    // class's renderTime, so that the walk need not read the object's class
    // from its first cache line.
    using RenderEntry = void (*)(TweenCore& child, double time, bool suppressEvents);
    RenderEntry renderEntry = &renderByClass;

public:
    bool active = false;
    bool gc = false;
    bool initted = false;
    bool cachedPaused = false;
    bool cachedReversed = false;
    bool cacheIsDirty = false;
    bool _hasUpdate = false;
    double cachedTotalTime = NaN;
    double cachedTime = NaN;
    double cachedDuration = NaN;

    virtual void play();
    virtual void pause();
    virtual void resume();
    virtual void restart(bool includeDelay = false, bool suppressEvents = true);
    virtual void reverse(bool forceResume = true);
    virtual void renderTime(double time, bool suppressEvents = false, bool force = false);
    virtual void complete(bool skipRender = false, bool suppressEvents = false);
    virtual void invalidate();
    virtual bool setEnabled(bool enabled, bool ignoreTimeline = false);
    virtual void kill();

    virtual double delay() const { return _delay; }
    virtual void setDelay(double n);
    virtual double duration() const { return cachedDuration; }
    virtual void setDuration(double n);
    virtual double totalDuration() { return cachedTotalDuration; }
    virtual void setTotalDuration(double n) { setDuration(n); }
    virtual double currentTime() const { return cachedTime; }
    virtual void setCurrentTime(double n) { setTotalTime(n, false); }
    virtual double totalTime() const { return cachedTotalTime; }
    virtual void setTotalTimeProperty(double n) { setTotalTime(n, false); }
    virtual double startTime() const { return cachedStartTime; }
    virtual void setStartTime(double n);
    virtual bool reversed() const { return cachedReversed; }
    virtual void setReversed(bool b);
    virtual bool paused() const { return cachedPaused; }
    virtual void setPaused(bool b);

    std::shared_ptr<SimpleTimeline> parentTimeline() const { return timeline.lock(); }
    std::shared_ptr<TweenCore> selfCore() { return std::static_pointer_cast<TweenCore>(shared_from_this()); }

protected:
    static void renderByClass(TweenCore& child, double time, bool suppressEvents) {
        child.renderTime(time, suppressEvents, false);
    }

    // Construction steps, run once right after the plain constructor.
    void constructCore(double duration, const rt::Value& vars);

    virtual void setDirtyCache(bool includeSelf = true);
    virtual void setTotalTime(double time, bool suppressEvents = false);

    bool getBuiltin(std::string_view name, rt::Value& out) const override;
    bool setBuiltin(std::string_view name, const rt::Value& v) override;
    bool hasBuiltin(std::string_view name) const override;

    friend class SimpleTimeline;
};

using TweenCorePtr = std::shared_ptr<TweenCore>;

}  // namespace tween
