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

struct SimpleTimeline::WalkScope {
    WalkScope() { ++walkDepth_; }
    ~WalkScope() {
        if (--walkDepth_ != 0) return;
        while (!removedDuringWalk_.empty()) {
            std::shared_ptr<TweenCore> removed = std::move(removedDuringWalk_.back());
            removedDuringWalk_.pop_back();
            if (removed->cachedOrphan) dropStaleLink(*removed);
        }
        // One at a time: a tween's release may release others.
        while (!keptDuringWalk_.empty()) {
            std::shared_ptr<TweenCore> last = std::move(keptDuringWalk_.back());
            keptDuringWalk_.pop_back();
        }
    }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;
};

void SimpleTimeline::dropStaleLink(TweenCore& tween) {
    std::shared_ptr<TweenCore> next = std::move(tween.nextNode);
}

void SimpleTimeline::relink(std::shared_ptr<TweenCore>& link, std::shared_ptr<TweenCore> to) {
    if (link == to) return;
    std::swap(link, to);
    if (walkDepth_ > 0 && to) keptDuringWalk_.push_back(std::move(to));
}

namespace {

// Asks for the memory a child's render reads: kRenderLines lines from its
// timing fields on, as far as a tween's own fields go. Never reads that
// memory.
constexpr int kRenderLines = 3;
inline void prefetchRender(const void* child, ptrdiff_t hotOffset) {
    const char* hot = static_cast<const char*>(child) + hotOffset;
    for (int line = 0; line < kRenderLines; ++line) __builtin_prefetch(hot + 64 * line);
}

}  // namespace

void SimpleTimeline::renderTime(double time, bool suppressEvents, bool) {
    cachedTotalTime = cachedTime = time;
    // Callbacks inside a child's render may create, kill or move any tween,
    // this timeline included. This timeline is held for the walk; a child
    // that leaves the list keeps its links and stays alive until the walk
    // ends (see relink), so the walk always finds its way on without holding
    // each child. The next child is read before the render, as it stands then.
    const std::shared_ptr<const rt::ScriptObject> self = weak_from_this().lock();
    WalkScope scope;
    // A walk over many children waits on memory, one child after the other.
    // Each child remembers which child came kAhead places after it the last
    // time (walkAhead), so that the walk can ask for that one's memory long
    // before it gets there. passed holds the last kAhead children, each
    // still alive: a child that leaves the list during the walk is kept
    // until the walk ends.
    constexpr int kAhead = 8;
    TweenCore* passed[kAhead] = {};
    int slot = 0;
    TweenCore* node = _firstChild.get();
    const ptrdiff_t hotOffset =
        node ? reinterpret_cast<const char*>(&node->cachedStartTime) - reinterpret_cast<const char*>(node) : 0;
    while (node) {
        TweenCore* next = node->nextNode.get();
        if (next) prefetchRender(next, hotOffset);
        if (node->walkAhead) prefetchRender(node->walkAhead, hotOffset);
        if (TweenCore* back = passed[slot]) back->walkAhead = node;
        passed[slot] = node;
        slot = (slot + 1) % kAhead;
        if (node->active || (time >= node->cachedStartTime && !node->cachedPaused && !node->gc)) {
            if (!node->cachedReversed) {
                node->renderEntry(*node, (time - node->cachedStartTime) * node->cachedTimeScale, suppressEvents);
            } else {
                const double d = node->cacheIsDirty ? node->totalDuration() : node->cachedTotalDuration;
                node->renderEntry(*node, d - (time - node->cachedStartTime) * node->cachedTimeScale, suppressEvents);
            }
        }
        node = next;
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
    relink(last ? last->nextNode : _firstChild, tween);
    tween->prevNode = last;
    _lastChild = tween;
    relink(tween->nextNode, nullptr);
    tween->cachedOrphan = false;
    return tween;
}

void SimpleTimeline::remove(std::shared_ptr<TweenCore> tween, bool skipDisable) {
    if (tween->cachedOrphan) return;
    if (!skipDisable) tween->setEnabled(false, true);
    auto prev = tween->prevNode.lock();
    if (tween->nextNode) tween->nextNode->prevNode = prev;
    else if (_lastChild.lock() == tween) _lastChild = prev;
    if (prev) relink(prev->nextNode, tween->nextNode);
    else if (_firstChild == tween) relink(_firstChild, tween->nextNode);
    tween->cachedOrphan = true;
    if (walkDepth_ > 0) removedDuringWalk_.push_back(std::move(tween));
    else dropStaleLink(*tween);
}

}  // namespace tween
