/*
 * Holds one shared application object, swapped for a fresh one on each static reset, and turns its
 * entry points into events or loop calls. setActive sends only on a change, the key methods
 * dispatch cancelable keyboard events, invoke posts its event as a loop task, and exit asks the
 * loop to quit. The builtin accessors answer systemIdleMode, applicationID and runtimeVersion by
 * name before deferring to the base class.
 */
#include "NativeApplication.h"

#include "InvokeEvent.h"
#include "KeyboardEvent.h"
#include "Loop.h"
#include "ResetStatic.h"

namespace rt {

namespace {
std::shared_ptr<NativeApplication>& slot() {
    static std::shared_ptr<NativeApplication> app = std::make_shared<NativeApplication>();
    return app;
}

// A reset gives tests a fresh application object without listeners.
const ResetStatic resetsApplication{[] { slot() = std::make_shared<NativeApplication>(); }};
}  // namespace

// A pointer taken before a reset still refers to the old object; this answers whatever the slot
// holds now.
std::shared_ptr<NativeApplication> NativeApplication::nativeApplication() { return slot(); }

void NativeApplication::exit(int errorCode) { Loop::instance().quit(errorCode); }

void NativeApplication::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    dispatchEvent(active ? Event::ACTIVATE : Event::DEACTIVATE);
}

bool NativeApplication::dispatchKeyDown(uint32_t keyCode, uint32_t charCode) {
    return dispatchEvent(std::make_shared<KeyboardEvent>(KeyboardEvent::KEY_DOWN, true, true, charCode, keyCode));
}

bool NativeApplication::dispatchKeyUp(uint32_t keyCode, uint32_t charCode) {
    return dispatchEvent(std::make_shared<KeyboardEvent>(KeyboardEvent::KEY_UP, true, true, charCode, keyCode));
}

void NativeApplication::invoke(std::vector<std::string> arguments, std::string currentDirectory) {
    arguments_ = arguments;
    // The task keeps only a weak reference, so if the object is gone by the time the task runs,
    // the lock fails and no event is sent.
    std::weak_ptr<NativeApplication> weak = std::static_pointer_cast<NativeApplication>(shared_from_this());
    Loop::instance().post([weak, arguments = std::move(arguments), dir = std::move(currentDirectory)] {
        if (auto self = weak.lock())
            self->dispatchEvent(std::make_shared<InvokeEvent>(InvokeEvent::INVOKE, false, false, dir, arguments));
    });
}

void NativeApplication::setSystemIdleMode(const std::string& mode) {
    if (mode != "normal" && mode != "keepAwake")
        throw ArgumentError("Error #2008: Parameter systemIdleMode must be one of the accepted values.", 2008);
    systemIdleMode_ = mode;
}

bool NativeApplication::getBuiltin(std::string_view name, Value& out) const {
    if (name == "systemIdleMode") out = systemIdleMode_;
    else if (name == "applicationID") out = applicationID_;
    else if (name == "runtimeVersion") out = runtimeVersion();
    else return EventDispatcher::getBuiltin(name, out);
    return true;
}

// A write goes through setSystemIdleMode, so an unknown value throws ArgumentError 2008.
// applicationID and runtimeVersion are not settable by name here and fall through to the base
// class.
bool NativeApplication::setBuiltin(std::string_view name, const Value& v) {
    if (name == "systemIdleMode") setSystemIdleMode(v.toString());
    else return EventDispatcher::setBuiltin(name, v);
    return true;
}

bool NativeApplication::hasBuiltin(std::string_view name) const {
    return name == "systemIdleMode" || name == "applicationID" || name == "runtimeVersion" ||
           EventDispatcher::hasBuiltin(name);
}

}  // namespace rt
