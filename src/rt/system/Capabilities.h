#pragma once
// Capabilities: what the game may ask about the device it runs on. Every
// answer comes from the emulated device profile (Device.h), read at each call.
#include <string>

namespace rt {

struct Capabilities {
    static std::string manufacturer();  // contains "iOS" or "Android" on those devices
    static std::string os();
    static std::string language();      // e.g. "zh-CN"
    static std::string version();
    static std::string cpuArchitecture();
    static std::string playerType() { return "Desktop"; }  // what the runtime answers for applications
    static bool isDebugger() { return false; }
    static int screenResolutionX();
    static int screenResolutionY();
    static double screenDPI();
    static double pixelAspectRatio() { return 1; }
    static bool touchscreen();           // touchscreenType != "none"
    static std::string touchscreenType();  // "finger" or "none"
    static bool hasIME() { return true; }
};

}  // namespace rt
