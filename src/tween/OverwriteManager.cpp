/*
 * Carries out the overwrite modes for a tween that is initialising. Modes 4 and 5 disable other
 * tweens of the target regardless of timing. Modes 2 and 3 first collect the tweens that overlap
 * in time, comparing start times directly on the same timeline and after scaling onto the root for
 * tweens on other timelines. AUTO then strips the new tween's properties from each overlapping
 * tween, and the other modes disable it whole.
 */
#include "tween/OverwriteManager.h"

namespace tween {

int OverwriteManager::init(int defaultMode) {
    // After this, mode and enabled alias the fields Tween reads through this pointer.
    Tween::overwriteManager = &record;
    mode = defaultMode;
    enabled = true;
    return mode;
}

bool OverwriteManager::getGlobalPaused(const TweenCore& tween) {
    if (tween.cachedPaused) return true;
    for (auto tl = tween.parentTimeline(); tl; tl = tl->parentTimeline())
        if (tl->cachedPaused) return true;
    return false;
}

namespace {

// Scale and start of a tween measured on the common root, from its own
// start (given) up through every timeline above it.
void rootPlacement(const TweenCore& tween, double start, double& scale, double& rootStart) {
    scale = tween.cachedTimeScale;
    for (auto tl = tween.parentTimeline(); tl; tl = tl->parentTimeline()) {
        scale *= tl->cachedTimeScale;
        start += tl->cachedStartTime;
    }
    // The start is accumulated up the chain and scaled once at the end. Example: tween start 2 and
    // scale 1, on a parent with start 3 and scale 2, gives scale 2, start 5 and rootStart 10.
    rootStart = scale * start;
}

}  // namespace

bool OverwriteManager::manageOverwrites(Tween& tween, const NameList& props, const std::vector<TweenPtr>& targetTweens,
                                        int mode) {
    bool changed = false;
    if (mode >= ALL_ONSTART) {
        for (const TweenPtr& cur : targetTweens) {
            if (cur.get() == &tween) {
                // The list is oldest first, so PREEXISTING stops at the tween itself and disables
                // only those listed before it.
                if (mode == PREEXISTING) break;
                continue;
            }
            if (cur->setEnabled(false, false)) changed = true;
        }
        return changed;
    }

    // The margins absorb floating-point error in start times.
    const double startTime = tween.cachedStartTime + 1e-10;
    const auto tweenTimeline = tween.parentTimeline();
    std::vector<TweenPtr> overlaps;
    std::vector<TweenPtr> cousins;
    for (size_t i = targetTweens.size(); i-- > 0;) {
        const TweenPtr& cur = targetTweens[i];
        // A sibling not yet initialised that starts with this one or later
        // resolves overwriting itself when it initialises.
        if (cur.get() == &tween || cur->gc || (!cur->initted && startTime - cur->cachedStartTime <= 2e-10)) continue;
        if (cur->parentTimeline() != tweenTimeline) {
            // A tween on another timeline counts only if neither it nor a timeline above it is
            // paused.
            if (!getGlobalPaused(*cur)) cousins.push_back(cur);
        } else if (cur->cachedStartTime <= startTime &&
                   startTime < cur->cachedStartTime + cur->totalDuration() + 1e-10 && !cur->cachedPaused &&
                   !(tween.cachedDuration == 0 && startTime - cur->cachedStartTime <= 2e-10)) {
            // It overlaps if it started at or before this start and is still running then.
            // Example: start 1 and total duration 2 overlap any start in [1, 3). A zero-duration
            // new tween at the same start overlaps nothing.
            overlaps.push_back(cur);
        }
    }

    if (!cousins.empty()) {
        double scale = 0, rootStart = 0;
        rootPlacement(tween, startTime, scale, rootStart);
        for (size_t i = cousins.size(); i-- > 0;) {
            const TweenPtr& cur = cousins[i];
            double curScale = 0, curRootStart = 0;
            rootPlacement(*cur, cur->cachedStartTime, curScale, curRootStart);
            // A zero-duration cousin that started at or before counts even though its span has
            // ended.
            if (curRootStart <= rootStart &&
                (curRootStart + cur->totalDuration() * curScale + 1e-10 > rootStart || cur->cachedDuration == 0))
                overlaps.push_back(cur);
        }
    }

    if (overlaps.empty()) return false;

    for (size_t i = overlaps.size(); i-- > 0;) {
        const TweenPtr& cur = overlaps[i];
        if (mode == AUTO) {
            if (cur->killVars(props)) changed = true;
            // A tween left with no property (cachedPT1 empty) that has already initialised has
            // nothing to do and is disabled.
            if (!cur->cachedPT1 && cur->initted) cur->setEnabled(false, false);
        } else {
            // CONCURRENT disables the overlapping tween whole.
            if (cur->setEnabled(false, false)) changed = true;
        }
    }
    return changed;
}

}  // namespace tween
