/*
 * Each system query is one native call with no arguments under the class name "SystemInfoCont".
 * The native answer is returned unfiltered, unlike the storage tool's string-or-null queries.
 */
#include "bridges/toolkit/SystemInfoCont.h"

#include "bridges/toolkit/ToolkitFunctions.h"
#include "rt/core/Errors.h"

namespace marbek::toolkit {

rt::Value SystemInfoCont::getBuildInfo() {
    return callNative(SystemInfoFunction::BUILD_INFO);
}

rt::Value SystemInfoCont::getHardwareInfo() {
    return callNative(SystemInfoFunction::HARDWARE_INFO);
}

rt::Value SystemInfoCont::getTelephony() {
    return callNative(SystemInfoFunction::TELEPHONY);
}

rt::Value SystemInfoCont::getConnectivityInfo() {
    return callNative(SystemInfoFunction::CONNECTIVITY_INFO);
}

rt::Value SystemInfoCont::getDisplayMetricsInfo() {
    return callNative(SystemInfoFunction::DISPLAY_METRICS_INFO);
}

}  // namespace marbek::toolkit
