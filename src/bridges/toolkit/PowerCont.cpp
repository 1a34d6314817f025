/*
 * Forwards power requests to the native side with their arguments. isScreenOn converts the native
 * answer with toBoolean.
 */
#include "bridges/toolkit/PowerCont.h"

#include "bridges/toolkit/ToolkitFunctions.h"
#include "rt/core/Errors.h"

namespace marbek::toolkit {

// Throws a RangeError for any flags value below 1, for example 0 or -1. release and acquire call
// this first, so nothing is sent for such flags.
void PowerCont::requireFlags(int32_t flags) {
    if (flags < 1) throw rt::RangeError("请提供一个正确的flags!");
}

void PowerCont::release(int32_t flags) {
    requireFlags(flags);
    callNative(PowerFunction::RELEASE, {rt::Value(flags)});
}

void PowerCont::acquire(int32_t flags, int32_t timeout) {
    requireFlags(flags);
    callNative(PowerFunction::ACQUIRE, {rt::Value(flags), rt::Value(timeout)});
}

void PowerCont::reboot(const std::string& reason) {
    callNative(PowerFunction::REBOOT, {rt::Value(reason)});
}

void PowerCont::goToSleep(int32_t time) {
    callNative(PowerFunction::GO_TO_SLEEP, {rt::Value(time)});
}

bool PowerCont::isScreenOn() {
    return callNative(PowerFunction::IS_SCREEN_ON).toBoolean();
}

void PowerCont::userActivity(int32_t when, bool noChangeLights) {
    callNative(PowerFunction::USER_ACTIVITY, {rt::Value(when), rt::Value(noChangeLights)});
}

void PowerCont::flagKeepScreenOn() {
    callNative(PowerFunction::FLAG_KEEP_SCREEN_ON);
}

}  // namespace marbek::toolkit
