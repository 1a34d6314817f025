/*
 * Keeps one process-wide multitouch input mode, which starts at "gesture" and returns to it on
 * each static reset. Touch capabilities come from the current device's touch screen: without one
 * there are no touch or gesture events and no touch points.
 */
#include "Multitouch.h"

#include "Device.h"
#include "ResetStatic.h"
#include "rt/core/Errors.h"

namespace rt {

namespace {
std::string& mode() {
    static std::string m = MultitouchInputMode::GESTURE;
    return m;
}

const ResetStatic resetsMode{[] { mode() = MultitouchInputMode::GESTURE; }};
}  // namespace

std::string Multitouch::inputMode() { return mode(); }

void Multitouch::setInputMode(const std::string& m) {
    // Only the exact strings pass this check; anything else throws and leaves the stored mode
    // unchanged.
    if (m != MultitouchInputMode::NONE && m != MultitouchInputMode::GESTURE && m != MultitouchInputMode::TOUCH_POINT)
        throw ArgumentError("Error #2008: Parameter inputMode must be one of the accepted values.", 2008);
    mode() = m;
}

bool Multitouch::supportsTouchEvents() { return currentDevice().touchScreen(); }
bool Multitouch::supportsGestureEvents() { return currentDevice().touchScreen(); }
int Multitouch::maxTouchPoints() { return currentDevice().touchScreen() ? 5 : 0; }
// Both must hold: "touchPoint" on a device without a touch screen still answers false.
bool Multitouch::touchEventsActive() { return supportsTouchEvents() && mode() == MultitouchInputMode::TOUCH_POINT; }

}  // namespace rt
