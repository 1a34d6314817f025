/*
 * Asks the native side for the package name and passes on only a string answer. Any other answer
 * becomes null.
 */
#include "bridges/toolkit/PackageInfoCont.h"

#include "bridges/toolkit/ToolkitFunctions.h"
#include "rt/core/Errors.h"

namespace marbek::toolkit {

namespace {
rt::Value textOrNull(const rt::Value& v) { return v.isString() ? v : rt::Value(nullptr); }
}  // namespace

rt::Value PackageInfoCont::getPackageName() {
    return textOrNull(callNative(PackageInfoFunction::GET_PACKAGE_NAME));
}

}  // namespace marbek::toolkit
