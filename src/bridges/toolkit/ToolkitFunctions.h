/*
 * Groups the string names sent across the bridge: one struct per tool listing its native
 * functions, plus ANEContext, which names the context types. The text of each constant equals its
 * identifier. ToolBase::callNative sends one of these together with the tool's class name, so the
 * same text appearing in two structs, such as REBOOT, is not ambiguous.
 */
#pragma once
// Names the toolkit passes to its native side: the native functions of each
// tool and the context types (each constant is its own name).
namespace marbek::toolkit {

struct IntentFunction {
    static constexpr const char* INSTALL_APK = "INSTALL_APK";
    static constexpr const char* OPEN_SETTINGS = "OPEN_SETTINGS";
    // Each deleted constructor keeps its struct a pure holder of constants that can never be
    // instantiated.
    IntentFunction() = delete;
};

// Changing a constant's text changes the function name sent to the native side, so the two sides
// must match.
struct StorageFunction {
    static constexpr const char* GET_EXTERNAL_STATE = "GET_EXTERNAL_STATE";
    static constexpr const char* GET_INTERNAL = "GET_INTERNAL";
    static constexpr const char* GET_EXTERNAL = "GET_EXTERNAL";
    static constexpr const char* GET_EXTERNAL_FILES_DIR = "GET_EXTERNAL_FILES_DIR";
    static constexpr const char* GET_EXTERNAL_PUBLIC_DIR = "GET_EXTERNAL_PUBLIC_DIR";
    static constexpr const char* DEL_FILE = "DEL_FILE";
    static constexpr const char* GET_FILE_STATE = "GET_FILE_STATE";
    static constexpr const char* WRITE_FILE = "WRITE_FILE";
    static constexpr const char* READ_FILE = "READ_FILE";
    static constexpr const char* GET_AVAILABLE_FILES_DIR = "GET_AVAILABLE_FILES_DIR";
    static constexpr const char* GET_DIR = "GET_DIR";
    StorageFunction() = delete;
};

// SystemInfoCont sends each of these with no arguments.
struct SystemInfoFunction {
    static constexpr const char* TELEPHONY = "TELEPHONY";
    static constexpr const char* BUILD_INFO = "BUILD_INFO";
    static constexpr const char* HARDWARE_INFO = "HARDWARE_INFO";
    static constexpr const char* CONNECTIVITY_INFO = "CONNECTIVITY_INFO";
    static constexpr const char* DISPLAY_METRICS_INFO = "DISPLAY_METRICS_INFO";
    SystemInfoFunction() = delete;
};

// As VibratorCont.cpp sends them: VIBRATE takes a duration, VIBRATE_REPEAT takes a pattern array
// and a repeat count, and VIBRATE_CANCEL takes nothing.
struct VibratorFunction {
    static constexpr const char* VIBRATE = "VIBRATE";
    static constexpr const char* VIBRATE_REPEAT = "VIBRATE_REPEAT";
    static constexpr const char* VIBRATE_CANCEL = "VIBRATE_CANCEL";
    VibratorFunction() = delete;
};

struct PackageInfoFunction {
    static constexpr const char* GET_PACKAGE_NAME = "GET_PACKAGE_NAME";
    PackageInfoFunction() = delete;
};

struct PreferenceFunction {
    static constexpr const char* GET_PREFERENCE = "GET_PREFERENCE";
    static constexpr const char* SET_PREFERENCE = "SET_PREFERENCE";
    PreferenceFunction() = delete;
};

struct PowerFunction {
    static constexpr const char* ACQUIRE = "ACQUIRE";
    static constexpr const char* RELEASE = "RELEASE";
    static constexpr const char* REBOOT = "REBOOT";
    static constexpr const char* IS_SCREEN_ON = "IS_SCREEN_ON";
    static constexpr const char* USER_ACTIVITY = "USER_ACTIVITY";
    static constexpr const char* GO_TO_SLEEP = "GO_TO_SLEEP";
    static constexpr const char* FLAG_KEEP_SCREEN_ON = "FLAG_KEEP_SCREEN_ON";
    PowerFunction() = delete;
};

// Unlike its neighbours, this struct's name has no Function suffix. Its REBOOT has the same text
// as PowerFunction::REBOOT and is told apart only by the class name sent with it.
struct AppRestart {
    static constexpr const char* RESTART = "RESTART";
    static constexpr const char* REBOOT = "REBOOT";
    AppRestart() = delete;
};

// One context type per tool. RESTART here shares its text with AppRestart::RESTART, but the two
// are used in different roles.
struct ANEContext {
    static constexpr const char* INTENT = "INTENT";
    static constexpr const char* VIBRATOR = "VIBRATOR";
    static constexpr const char* STORAGE = "STORAGE";
    static constexpr const char* SYSTEM_INFO = "SYSTEM_INFO";
    static constexpr const char* PACKAGE_INFO = "PACKAGE_INFO";
    static constexpr const char* PREFERENCE = "PREFERENCE";
    static constexpr const char* POWER = "POWER";
    static constexpr const char* RESTART = "RESTART";
    ANEContext() = delete;
};

}  // namespace marbek::toolkit
