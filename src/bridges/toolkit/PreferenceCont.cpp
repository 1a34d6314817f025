/*
 * Reads and writes one named preference. Both calls send the setting name, key type and key name
 * in that order, and setValue adds the value as a fourth argument.
 */
#include "bridges/toolkit/PreferenceCont.h"

#include "bridges/toolkit/ToolkitFunctions.h"
#include "rt/core/Errors.h"

namespace marbek::toolkit {

rt::Value PreferenceCont::getValue(const std::string& settingName, const std::string& keyType, const std::string& keyName) {
    // The native answer is returned unchanged, with no type check.
    return callNative(PreferenceFunction::GET_PREFERENCE, {rt::Value(settingName), rt::Value(keyType), rt::Value(keyName)});
}

void PreferenceCont::setValue(const std::string& settingName, const std::string& keyType, const std::string& keyName, const rt::Value& value) {
    callNative(PreferenceFunction::SET_PREFERENCE, {rt::Value(settingName), rt::Value(keyType), rt::Value(keyName), value});
}

}  // namespace marbek::toolkit
