#pragma once
// Engine-wide state that the clock's set-up and the tests need.
#include <memory>

#include "rt/core/EventDispatcher.h"

namespace tween {

// The private object that carries the engine's "enterFrame" listener; it never
// joins the display list.
std::shared_ptr<rt::EventDispatcher> makeFrameCarrier();

// Puts every static of the engine back to its state before the first tween:
// no clock, no tweens listed, no plug-ins, overwrite manager not set up,
// the extended tween class not set up. Every rt::Loop::resetForTests() runs it.
void resetEngineForTests();

}  // namespace tween
