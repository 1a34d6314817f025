#pragma once
// A timeline: a TweenCore that keeps its children in a doubly linked list in
// order of insertion and renders them when its own time is set. The engine's
// two root timelines (seconds and frames) are SimpleTimelines.
#include <memory>
#include <vector>

#include "tween/TweenCore.h"

namespace tween {

class SimpleTimeline : public TweenCore {
public:
    static std::shared_ptr<SimpleTimeline> make(const rt::Value& vars = rt::Value::null());

    SimpleTimeline() = default;
    ~SimpleTimeline() override;

    std::string className() const override { return "SimpleTimeline"; }

    // The ends of the child list. The list owns its children through
    // _firstChild and the nextNode links.
    std::shared_ptr<TweenCore> _firstChild;
    std::weak_ptr<TweenCore> _lastChild;
    // A child that completes is disabled and leaves the list.
    bool autoRemoveChildren = false;

    void renderTime(double time, bool suppressEvents = false, bool force = false) override;

    // Appends the tween, starting at `time` plus its delay; returns it. Both
    // take the tween by value: it must stay held while its links change, even
    // when the caller passed one of the list's own links.
    virtual std::shared_ptr<TweenCore> insert(std::shared_ptr<TweenCore> tween, double time = 0);
    virtual void remove(std::shared_ptr<TweenCore> tween, bool skipDisable = false);
    virtual double rawTime() const { return cachedTotalTime; }

protected:
    void constructTimeline(const rt::Value& vars);

private:
    // While any timeline walks its children, the links that insert and remove
    // drop are kept here instead of being released, so that every child the
    // walk can still reach stays alive without the walk holding each child.
    // They are released when the outermost walk ends.
    static inline int walkDepth_ = 0;
    static inline auto& keptDuringWalk_ = *new std::vector<std::shared_ptr<TweenCore>>;
    // Tweens removed during a walk keep their link to the next child until
    // the walk ends (the walk may still pass through them); then those still
    // out of every list let go of it. A removed tween holding on to its old
    // neighbour would otherwise keep it alive, and with it anything that
    // holds the tween back (a tween of a tween holds its target).
    static inline auto& removedDuringWalk_ = *new std::vector<std::shared_ptr<TweenCore>>;
    static void dropStaleLink(TweenCore& tween);
    struct WalkScope;
    // Sets a link; the tween it held is kept until the walk ends.
    static void relink(std::shared_ptr<TweenCore>& link, std::shared_ptr<TweenCore> to);
};

using SimpleTimelinePtr = std::shared_ptr<SimpleTimeline>;

}  // namespace tween
