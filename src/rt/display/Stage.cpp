/*
 * Keeps the run's single stage in a function-local static, which create() replaces, current()
 * reads and reset() clears; resetsStage registers reset() so a fresh start begins with no stage.
 * Resizing and frame-rate changes go through resize() and setFrameRate(), so their rules apply
 * whether the C++ side or a script sets them. By-name writes route through those setters, reject
 * fullScreenWidth/fullScreenHeight as read-only, throw error 2071 for transform-like DisplayObject
 * properties, and pass any other name on to DisplayObjectContainer.
 */
#include "Stage.h"

#include <algorithm>
#include <cmath>

#include "PropertyNames.h"
#include "rt/system/ResetStatic.h"

namespace rt {

namespace {
// A function-local static is built on first call, so resetsStage and callers in other files can
// use it whatever the static initialisation order.
std::shared_ptr<Stage>& currentStage() {
    static std::shared_ptr<Stage> stage;
    return stage;
}

// A fresh start has no stage until the program makes one.
const ResetStatic resetsStage{&Stage::reset};
}  // namespace

std::shared_ptr<Stage> Stage::create(int width, int height) {
    // Replacing the pointer drops only this holder's reference; an earlier stage lives on while
    // anything else still owns it.
    currentStage() = std::make_shared<Stage>(width, height);
    return currentStage();
}

std::shared_ptr<Stage> Stage::current() { return currentStage(); }

void Stage::reset() { currentStage().reset(); }

Stage::Stage(int width, int height)
    : DisplayObjectContainer(NoAutoName{}), stageWidth_(width), stageHeight_(height), fullScreenWidth_(width),
      fullScreenHeight_(height) {}

Stage::~Stage() = default;

void Stage::resize(int width, int height) {
    // An unchanged size returns early, so writing stageWidth with its current value dispatches no
    // "resize".
    if (width == stageWidth_ && height == stageHeight_) return;
    stageWidth_ = width;
    stageHeight_ = height;
    dispatchEvent(Event::RESIZE);
}

void Stage::setFrameRate(double fps) {
    // NaN would pass through std::clamp unchanged, so it is ignored and the old rate kept;
    // otherwise 0 becomes 0.01 and 5000 becomes 1000.
    if (std::isnan(fps)) return;
    frameRate_ = std::clamp(fps, 0.01, 1000.0);
    // The listener is called even when the clamped rate equals the previous one.
    if (frameRateListener_) frameRateListener_(frameRate_);
}

// ---------------------------------------------------------------- by name

bool Stage::getBuiltin(std::string_view n, Value& out) const {
    if (n == "stageWidth") out = stageWidth_;
    else if (n == "stageHeight") out = stageHeight_;
    else if (n == "fullScreenWidth") out = fullScreenWidth_;
    else if (n == "fullScreenHeight") out = fullScreenHeight_;
    else if (n == "scaleMode") out = scaleMode_;
    else if (n == "align") out = align_;
    else if (n == "frameRate") out = frameRate_;
    else if (n == "showDefaultContextMenu") out = showDefaultContextMenu_;
    else if (n == "color") out = Value(color_);
    else if (n == "mouseX") out = pointerX_;
    else if (n == "mouseY") out = pointerY_;
    else return DisplayObjectContainer::getBuiltin(n, out);
    return true;
}

bool Stage::setBuiltin(std::string_view n, const Value& v) {
    // Width and height writes go through resize(), so a real change dispatches "resize"; the other
    // dimension keeps its current value.
    if (n == "stageWidth") resize(v.toInt32(), stageHeight_);
    else if (n == "stageHeight") resize(stageWidth_, v.toInt32());
    else if (n == "scaleMode") scaleMode_ = v.toString();
    else if (n == "align") align_ = v.toString();
    else if (n == "frameRate") setFrameRate(v.toNumber());
    else if (n == "showDefaultContextMenu") showDefaultContextMenu_ = v.toBoolean();
    else if (n == "color") setColor(v.toUint32());
    else if (n == "fullScreenWidth" || n == "fullScreenHeight") throwReadOnly(n, className());
    else if (nameIn(n, {"x", "y", "scaleX", "scaleY", "rotation", "alpha", "visible", "name", "mask", "filters",
                        "width", "height", "transform"}))
        throw IllegalOperationError("The Stage class does not implement this property or method.", 2071);
    else return DisplayObjectContainer::setBuiltin(n, v);
    return true;
}

bool Stage::hasBuiltin(std::string_view n) const {
    return nameIn(n, {"stageWidth", "stageHeight", "fullScreenWidth", "fullScreenHeight", "scaleMode", "align",
                      "frameRate", "showDefaultContextMenu", "color"}) ||
           DisplayObjectContainer::hasBuiltin(n);
}

}  // namespace rt
