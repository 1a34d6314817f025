/*
 * Reads each answer from currentDevice() at call time, so a change to the device profile shows at
 * the next call. touchscreenType derives "finger" or "none" from the same touchScreen() test that
 * touchscreen() returns.
 */
#include "Capabilities.h"

#include "Device.h"

namespace rt {

std::string Capabilities::manufacturer() { return currentDevice().manufacturer; }
std::string Capabilities::os() { return currentDevice().os; }
std::string Capabilities::language() { return currentDevice().language; }
std::string Capabilities::version() { return currentDevice().version; }
std::string Capabilities::cpuArchitecture() { return currentDevice().cpuArchitecture; }
int Capabilities::screenResolutionX() { return currentDevice().screenWidth; }
int Capabilities::screenResolutionY() { return currentDevice().screenHeight; }
double Capabilities::screenDPI() { return currentDevice().screenDPI; }
bool Capabilities::touchscreen() { return currentDevice().touchScreen(); }
std::string Capabilities::touchscreenType() { return currentDevice().touchScreen() ? "finger" : "none"; }

}  // namespace rt
