/*
 * Native function names the common bridge and its keychain pass to the extension context; each
 * constant is one call.
 */
#pragma once
// Native function names of the common extension.
namespace marbek {

struct FunNames {
    static constexpr const char* showNativeAlert = "airshowNativeAlert";
    static constexpr const char* canOpenURL = "aircanOpenURL";
    static constexpr const char* openAppDetail = "airopenAppDetail";
    static constexpr const char* insertString = "insertStringInKeychain";
    static constexpr const char* updateString = "updateStringInKeychain";
    static constexpr const char* insertOrUpdateString = "insertOrUpdateStringInKeychain";
    static constexpr const char* fetchString = "fetchStringFromKeychain";
    static constexpr const char* deleteString = "deleteStringFromKeychain";

    // Deleted so the names are used only as constants, never through an object.
    FunNames() = delete;
};

}  // namespace marbek
