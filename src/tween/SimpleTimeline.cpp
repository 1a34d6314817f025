#include "tween/SimpleTimeline.h"

namespace tween {

std::shared_ptr<SimpleTimeline> SimpleTimeline::make(const rt::Value& vars) {
    auto tl = std::make_shared<SimpleTimeline>();
    tl->constructTimeline(vars);
    return tl;
}

SimpleTimeline::~SimpleTimeline() {
    // Unwind the child list iteratively (see ~TweenCore).
    auto node = std::move(_firstChild);
    while (node && node.use_count() == 1) {
        auto next = std::move(node->nextNode);
        node = std::move(next);
    }
}

void SimpleTimeline::constructTimeline(const rt::Value& vars) { constructCore(0, vars); }

void SimpleTimeline::renderTime(double time, bool suppressEvents, bool) {
    cachedTotalTime = cachedTime = time;
    // Callbacks inside a child's render may create, kill or move any tween,
    // this one included: hold the current child and the next one (read before
    // the render) strongly. A removed child keeps its links, so the walk
    // always finds its way on.
    std::shared_ptr<TweenCore> node = _firstChild;
    while (node) {
        std::shared_ptr<TweenCore> next = node->nextNode;
        if (node->active || (time >= node->cachedStartTime && !node->cachedPaused && !node->gc)) {
            if (!node->cachedReversed) {
                node->renderTime((time - node->cachedStartTime) * node->cachedTimeScale, suppressEvents, false);
            } else {
                const double d = node->cacheIsDirty ? node->totalDuration() : node->cachedTotalDuration;
                node->renderTime(d - (time - node->cachedStartTime) * node->cachedTimeScale, suppressEvents, false);
            }
        }
        node = std::move(next);
    }
}

std::shared_ptr<TweenCore> SimpleTimeline::insert(std::shared_ptr<TweenCore> tween, double time) {
    auto prev = tween->parentTimeline();
    if (!tween->cachedOrphan && prev) prev->remove(tween, true);
    tween->timeline = std::static_pointer_cast<SimpleTimeline>(shared_from_this());
    tween->cachedStartTime = time + tween->delay();
    if (tween->gc) tween->setEnabled(true, true);
    if (tween->cachedPaused && prev.get() != this)
        tween->cachedPauseTime =
            tween->cachedStartTime + (rawTime() - tween->cachedStartTime) / tween->cachedTimeScale;
    auto last = _lastChild.lock();
    if (last) last->nextNode = tween;
    else _firstChild = tween;
    tween->prevNode = last;
    _lastChild = tween;
    tween->nextNode = nullptr;
    tween->cachedOrphan = false;
    return tween;
}

void SimpleTimeline::remove(std::shared_ptr<TweenCore> tween, bool skipDisable) {
    if (tween->cachedOrphan) return;
    if (!skipDisable) tween->setEnabled(false, true);
    auto prev = tween->prevNode.lock();
    if (tween->nextNode) tween->nextNode->prevNode = prev;
    else if (_lastChild.lock() == tween) _lastChild = prev;
    if (prev) prev->nextNode = tween->nextNode;
    else if (_firstChild == tween) _firstChild = tween->nextNode;
    tween->cachedOrphan = true;
}

}  // namespace tween
