#pragma once
// The application object (NativeApplication.nativeApplication): one per program.
//
// Events it sends:
//   "activate" / "deactivate"  when the window gains or loses focus, or is
//                               restored or minimised (setActive; repeated
//                               states send nothing)
//   "keyDown" / "keyUp"         KeyboardEvent with keyCode; the Android back key
//                               is Keyboard::BACK (16777238). Cancelable: a
//                               listener's preventDefault() keeps the default
//                               action (for the back key: leaving the application).
//   "invoke"                    InvokeEvent with the command line's arguments,
//                               sent on the loop (a task) after invoke() is called,
//                               so that listeners added during start-up hear it.
// exit(code) asks the loop to end the program with that code.
#include <memory>
#include <string>
#include <vector>

#include "rt/core/EventDispatcher.h"

namespace rt {

class NativeApplication : public EventDispatcher {
public:
    static std::shared_ptr<NativeApplication> nativeApplication();

    std::string className() const override { return "NativeApplication"; }
    bool isDynamic() const override { return false; }

    // Ends the program: the loop stops and the program exits with the code.
    void exit(int errorCode = 0);

    bool isActive() const { return active_; }
    // Sends "activate" or "deactivate" when the state changes.
    void setActive(bool active);
    // Sends "keyDown" / "keyUp"; answers false when a listener prevented the default.
    bool dispatchKeyDown(uint32_t keyCode, uint32_t charCode = 0);
    bool dispatchKeyUp(uint32_t keyCode, uint32_t charCode = 0);
    // Queues "invoke" with these arguments (and keeps them for arguments()).
    void invoke(std::vector<std::string> arguments, std::string currentDirectory = "");
    const std::vector<std::string>& arguments() const { return arguments_; }

    // "normal" or "keepAwake" (the device toolkit's keep-screen-on).
    std::string systemIdleMode() const { return systemIdleMode_; }
    void setSystemIdleMode(const std::string& mode);
    std::string applicationID() const { return applicationID_; }
    void setApplicationID(std::string id) { applicationID_ = std::move(id); }
    std::string runtimeVersion() const { return "17.0.0.134"; }

    NativeApplication() = default;

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;

private:
    bool active_ = false;
    std::vector<std::string> arguments_;
    std::string systemIdleMode_ = "normal";
    std::string applicationID_ = "com.quarn.marbek";
};

using NativeApplicationPtr = std::shared_ptr<NativeApplication>;

}  // namespace rt
