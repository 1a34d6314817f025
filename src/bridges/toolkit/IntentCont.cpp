/*
 * Forwards each intent request to the toolkit's native side through callNative, with the path or
 * settings type as its only argument.
 */
#include "bridges/toolkit/IntentCont.h"

#include "bridges/toolkit/ToolkitFunctions.h"
#include "rt/core/Errors.h"

namespace marbek::toolkit {

void IntentCont::installAPK(const std::string& path) {
    callNative(IntentFunction::INSTALL_APK, {rt::Value(path)});
}

void IntentCont::openSettings(const std::string& settingsType) {
    callNative(IntentFunction::OPEN_SETTINGS, {rt::Value(settingsType)});
}

}  // namespace marbek::toolkit
