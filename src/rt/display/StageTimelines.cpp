// The stage's timeline step: every playing movie clip on the display list
// moves one frame on, parents before their children.
#include "DisplayKind.h"
#include "MovieClip.h"
#include "SimpleButton.h"
#include "Stage.h"
#include "rt/core/Trace.h"

namespace rt {

namespace {

// Each clip with the object that must still be on the stage when its turn
// comes: the clip itself (no anchor), or the button whose state holds it.
// What each object is comes from its class's kind, looked up once per object
// (passed down with it), not cast.
void collectClips(DisplayObject& d, const DisplayKind& kind, const std::shared_ptr<DisplayObject>& anchor,
                  std::vector<Stage::TimelineEntry>& out) {
    if (kind.container) {
        for (const auto& c : static_cast<DisplayObjectContainer&>(d).children()) {
            const DisplayKind childKind = kindOf(*c);
            if (childKind.movieClip) out.push_back({c, anchor});
            if (childKind.container || childKind.button) collectClips(*c, childKind, anchor, out);
        }
    } else if (kind.button) {
        // The state on show plays too.
        auto& button = static_cast<SimpleButton&>(d);
        if (const auto& s = button.currentState()) {
            const DisplayKind stateKind = kindOf(*s);
            if (!stateKind.movieClip && !stateKind.container && !stateKind.button) return;
            const auto a = anchor ? anchor : std::static_pointer_cast<DisplayObject>(button.shared_from_this());
            if (stateKind.movieClip) out.push_back({s, a});
            collectClips(*s, stateKind, a, out);
        }
    }
}

}  // namespace

void Stage::advanceTimelines() {
    auto keepAlive = shared_from_this();
    // Collected first: frames entered below add and remove children. A clip
    // that joins the list during this step moves from the next one on.
    timelineScratch_.clear();
    collectClips(*this, kindOf(*this), nullptr, timelineScratch_);
    MovieClip::beginAdvance();
    for (auto& entry : timelineScratch_) {
        auto* clip = static_cast<MovieClip*>(entry.clip.get());
        if (!clip->isPlaying() || clip->heldThisAdvance() ||
            !(entry.anchor ? entry.anchor->onStage() : clip->onStage())) continue;
        try {
            clip->advanceFrame();
        } catch (const std::exception& e) {
            logError(std::string("Error while advancing movie clip ") + clip->name() + ": " + e.what());
        }
    }
    MovieClip::endAdvance();
    timelineScratch_.clear();
}

}  // namespace rt
