/*
 * Sends a request to restart or reboot the app to the native side, passing the caller's key
 * unchanged.
 */
#include "bridges/toolkit/RestartCont.h"

#include "bridges/toolkit/ToolkitFunctions.h"
#include "rt/core/Errors.h"

namespace marbek::toolkit {

void RestartCont::restartApp(int32_t key) {
    callNative(AppRestart::RESTART, {rt::Value(key)});
}

void RestartCont::rebootApp(int32_t key) {
    callNative(AppRestart::REBOOT, {rt::Value(key)});
}

}  // namespace marbek::toolkit
