// The stage's timeline step: every playing movie clip on the display list
// moves one frame on, parents before their children.
#include "MovieClip.h"
#include "SimpleButton.h"
#include "Stage.h"
#include "rt/core/Trace.h"

namespace rt {

namespace {

// Each clip with the object that must still be on the stage when its turn
// comes: the clip itself, or the button whose state holds it.
void collectClips(DisplayObject& d, const std::shared_ptr<DisplayObject>& anchor, std::vector<Stage::TimelineEntry>& out) {
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&d)) {
        for (auto& c : container->children()) {
            if (dynamic_cast<MovieClip*>(c.get())) out.push_back({c, anchor ? anchor : c});
            collectClips(*c, anchor, out);
        }
    } else if (auto* button = dynamic_cast<SimpleButton*>(&d)) {
        // The state on show plays too.
        auto a = anchor ? anchor : std::static_pointer_cast<DisplayObject>(button->shared_from_this());
        if (const auto& s = button->currentState()) {
            if (dynamic_cast<MovieClip*>(s.get())) out.push_back({s, a});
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
        if (!clip->isPlaying() || clip->heldThisAdvance() || !entry.anchor->onStage()) continue;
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
