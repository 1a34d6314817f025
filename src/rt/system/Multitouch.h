#pragma once
// Multitouch: how touches reach the game. The game sets inputMode to
// "touchPoint" so that presses arrive as touch events; on a device without a
// touch screen (the desktop profile) input stays mouse input.
#include <string>

namespace rt {

struct MultitouchInputMode {
    static constexpr const char* NONE = "none";
    static constexpr const char* GESTURE = "gesture";
    static constexpr const char* TOUCH_POINT = "touchPoint";
};

struct Multitouch {
    // "gesture" until set. Setting anything but the three modes throws ArgumentError.
    static std::string inputMode();
    static void setInputMode(const std::string& mode);
    static bool supportsTouchEvents();  // the device has a touch screen
    static bool supportsGestureEvents();
    static int maxTouchPoints();
    // True when input should be delivered as touch events: a touch device in "touchPoint" mode.
    static bool touchEventsActive();
};

}  // namespace rt
