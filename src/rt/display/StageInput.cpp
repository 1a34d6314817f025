// The stage's pointer input: queueing, hit testing and dispatch.
#include "MouseEvent.h"
#include "SimpleButton.h"
#include "Stage.h"
#include "TouchEvent.h"

namespace rt {

// These only queue; hit testing and dispatch wait for processInput(), so the window and test
// scripts may call them at any time. Non-wheel input carries delta 0.
void Stage::pointerDown(double x, double y) { queue_.push_back({PendingInput::Kind::Down, x, y, 0}); }
void Stage::pointerMove(double x, double y) { queue_.push_back({PendingInput::Kind::Move, x, y, 0}); }
void Stage::pointerUp(double x, double y) { queue_.push_back({PendingInput::Kind::Up, x, y, 0}); }
void Stage::wheel(double x, double y, int delta) { queue_.push_back({PendingInput::Kind::Wheel, x, y, delta}); }

void Stage::processInput() {
    if (queue_.empty()) return;
    // Input queued by a listener meanwhile waits for the next frame.
    std::vector<PendingInput> batch;
    // The swap leaves queue_ empty before delivery starts, so pendingInput() then counts only
    // input added by listeners.
    batch.swap(queue_);
    // Holds a reference so a listener that calls Stage::reset() or create() mid-batch cannot
    // destroy this stage while the loop still runs on it.
    auto keepAlive = std::static_pointer_cast<Stage>(shared_from_this());
    for (const auto& in : batch) deliver(in);
}

std::shared_ptr<InteractiveObject> Stage::hitTarget(double x, double y) {
    // When the pick is not a hit with a target, the stage itself is returned, so every dispatch
    // has a non-null target.
    Pick r = pickLocal({x, y}, {x, y});
    if (r.kind == PickKind::Hit && r.target)
        return std::static_pointer_cast<InteractiveObject>(r.target->shared_from_this());
    return std::static_pointer_cast<InteractiveObject>(shared_from_this());
}

void Stage::dispatchPointer(const std::shared_ptr<InteractiveObject>& target, const char* type,
                            const std::shared_ptr<InteractiveObject>& related, int delta) {
    // Local coordinates come from pointerX_/pointerY_, so deliver() must store the new pointer
    // position before dispatching.
    const PointData local = target->globalToLocal({pointerX_, pointerY_});
    // The first letter chooses the event class: the touch types all begin with 't', and the mouse
    // types used here do not.
    const bool touchType = type[0] == 't';
    if (touchType) {
        auto e = std::make_shared<TouchEvent>(type, true, false, 0, true, local.x, local.y);
        e->stageX = pointerX_;
        e->stageY = pointerY_;
        e->relatedObject = related;
        target->dispatchEvent(e);
    } else {
        // pressed_ is passed as the button-down flag; deliver() sets it before "mouseDown" and
        // clears it before "mouseUp", so those report true and false.
        auto e = std::make_shared<MouseEvent>(type, true, false, local.x, local.y, related, false, false, false,
                                              pressed_, delta);
        e->stageX = pointerX_;
        e->stageY = pointerY_;
        target->dispatchEvent(e);
    }
}

void Stage::trackOver(const std::shared_ptr<InteractiveObject>& target) {
    auto old = overTarget_.lock();
    // The same object again sends no out/over pair, so moving within one object yields only
    // "mouseMove".
    if (old == target) return;
    overTarget_ = target;
    // Each event names the other object as related; "mouseOut" is skipped when the old object has
    // left the stage.
    if (old && old->onStage()) dispatchPointer(old, MouseEvent::MOUSE_OUT, target);
    dispatchPointer(target, MouseEvent::MOUSE_OVER, old);
}

void Stage::deliver(const PendingInput& in) {
    pointerX_ = in.x;
    pointerY_ = in.y;
    const bool touch = inputMode_ == InputMode::Touch;
    auto target = hitTarget(in.x, in.y);
    // Touch mode sends no "mouseOver"/"mouseOut".
    if (!touch) trackOver(target);
    switch (in.kind) {
        case PendingInput::Kind::Down:
            pressed_ = true;
            pressTarget_ = target;
            updateButtons(target);
            dispatchPointer(target, touch ? TouchEvent::TOUCH_BEGIN : MouseEvent::MOUSE_DOWN);
            break;
        case PendingInput::Kind::Move:
            updateButtons(target);
            // A finger that does not touch the screen does not move on it.
            if (touch && !pressed_) break;
            dispatchPointer(target, touch ? TouchEvent::TOUCH_MOVE : MouseEvent::MOUSE_MOVE);
            break;
        case PendingInput::Kind::Up: {
            // Taken before the press state is cleared: press on A and release on B sends "mouseUp"
            // to B and no "click".
            const bool sameTarget = pressed_ && pressTarget_.lock() == target;
            pressed_ = false;
            pressTarget_.reset();
            // Called after pressed_ is cleared, so a button under the pointer leaves the Down
            // state.
            updateButtons(target);
            dispatchPointer(target, touch ? TouchEvent::TOUCH_END : MouseEvent::MOUSE_UP);
            if (sameTarget) dispatchPointer(target, touch ? TouchEvent::TOUCH_TAP : MouseEvent::CLICK);
            break;
        }
        case PendingInput::Kind::Wheel:
            dispatchPointer(target, MouseEvent::MOUSE_WHEEL, nullptr, in.delta);
            break;
    }
}

void Stage::updateButtons(const std::shared_ptr<InteractiveObject>& target) {
    // A target that is not a SimpleButton gives null, which still returns any previously hovered
    // button to Up.
    auto button = std::dynamic_pointer_cast<SimpleButton>(target);
    if (auto old = hoverButton_.lock(); old && old != button) old->setState(SimpleButton::State::Up);
    hoverButton_ = button;
    if (!button) return;
    // A finger that does not touch the screen hovers over nothing.
    const auto idle = inputMode_ == InputMode::Touch ? SimpleButton::State::Up : SimpleButton::State::Over;
    // Down is shown only while the press began on this same button; a pressed pointer dragged onto
    // another button shows it idle.
    if (pressed_ && pressTarget_.lock() == target) button->setState(SimpleButton::State::Down);
    else button->setState(idle);
}

}  // namespace rt
