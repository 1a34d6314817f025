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
// What each object is comes from its class's kind, looked up, not cast.
void collectClips(DisplayObject& d, const std::shared_ptr<DisplayObject>& anchor, std::vector<Stage::TimelineEntry>& out) {
    const DisplayKind& kind = kindOf(d);
    if (kind.container) {
        for (auto& c : static_cast<DisplayObjectContainer&>(d).children()) {
            if (kindOf(*c).movieClip) out.push_back({c, anchor});
            collectClips(*c, anchor, out);
        }
    } else if (kind.button) {
        // The state on show plays too.
        auto& button = static_cast<SimpleButton&>(d);
        auto a = anchor ? anchor : std::static_pointer_cast<DisplayObject>(button.shared_from_this());
        if (const auto& s = button.currentState()) {
            if (kindOf(*s).movieClip) out.push_back({s, a});
            collectClips(*s, a, out);
        }
    }
}

}  // namespace

void Stage::advanceTimelines() {
    auto keepAlive = shared_from_this();
    // Collected first: frames entered below add and remove children. A clip
    // that joins the list during this step moves from the next one on.
    timelineScratch_.clear();
    collectClips(*this, nullptr, timelineScratch_);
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
