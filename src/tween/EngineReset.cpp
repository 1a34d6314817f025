#include "tween/EngineReset.h"

#include "rt/display/Shape.h"
#include "rt/system/Loop.h"
#include "tween/ExtendedTween.h"
#include "tween/OverwriteManager.h"
#include "tween/Tween.h"

namespace tween {

std::shared_ptr<rt::EventDispatcher> makeFrameCarrier() { return rt::Shape::make(); }

void resetEngineForTests() {
    // Drop the tweens first (they may point at the roots), then the clock.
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

void registerEngineResetForTests() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    rt::Loop::instance().addResetHandler([] { resetEngineForTests(); });
}

}  // namespace tween
