#include "tween/EngineReset.h"

#include "rt/display/Shape.h"
#include "rt/system/ResetStatic.h"
#include "tween/ExtendedTween.h"
#include "tween/OverwriteManager.h"
#include "tween/Tween.h"

namespace tween {

std::shared_ptr<rt::EventDispatcher> makeFrameCarrier() { return rt::Shape::make(); }

void resetEngineForTests() {
    // Drop the tweens first (they may point at the roots), then the clock.
    // Each listed tween leaves its timeline first: a tween whose vars name a
    // timeline of the game's own is held by that timeline while its vars hold
    // the timeline, and the pair would outlive the reset.
    for (const rt::ObjectPtr& target : Tween::masterList.keys()) {
        const MasterList::Tweens* listed = Tween::masterList.find(target.get());
        if (!listed) continue;
        for (const TweenPtr& tw : MasterList::Tweens(*listed))
            if (auto parent = tw->parentTimeline()) parent->remove(tw, true);
    }
    Tween::masterList.clear();
    Tween::rootTimeline.reset();
    Tween::rootFramesTimeline.reset();
    Tween::_shape.reset();
    Tween::rootFrame = NaN;
    TweenCore::_classInitted = false;
    Tween::overwriteManager = nullptr;
    Tween::plainOverwriteRecord = OverwriteRecord{1, false, false};
    OverwriteManager::record = OverwriteRecord{0, false, true};
    Tween::plugins.clear();
    Tween::fastEaseLookup.clear();
    Tween::onPluginEvent = nullptr;
    Tween::defaultEase = Tween::easeOut();
    ExtendedTween::resetClassForTests();
}

namespace {

// A fresh start of the system finds the engine as before its first tween.
const rt::ResetStatic resetsEngine{&resetEngineForTests};

}  // namespace

}  // namespace tween
