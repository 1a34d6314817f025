/*
 * Declares the base Event script object: constants for the type names, the type and flags fixed at
 * construction, and the state written while the event is delivered (phase, target, currentTarget,
 * stop flags, prevented flag). EventDispatcher is a friend and writes that state directly during
 * dispatch. Listeners only read it and set the stop and prevent flags through the public methods.
 */
#pragma once
// The base event: type, bubbling, cancelling, and where it is on its way
// through the display list (target, currentTarget, phase).
#include <memory>
#include <string>

#include "Value.h"

namespace rt {

class EventDispatcher;

enum class EventPhase : int { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

class Event : public ScriptObject {
public:
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* ADDED = "added";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* OPEN = "open";
    static constexpr const char* CANCEL = "cancel";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* SOUND_COMPLETE = "soundComplete";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* INIT = "init";
    static constexpr const char* UNLOAD = "unload";
    static constexpr const char* EXITING = "exiting";

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
        : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}

    std::string className() const override { return "Event"; }
    // Not dynamic: scripts cannot add properties to an event.
    bool isDynamic() const override { return false; }
    std::string toString() const override;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    bool cancelable() const { return cancelable_; }
    EventPhase eventPhase() const { return phase_; }
    std::shared_ptr<EventDispatcher> target() const { return target_; }
    std::shared_ptr<EventDispatcher> currentTarget() const { return currentTarget_; }

    void stopPropagation() { stopped_ = true; }
    // Also sets stopped_, so the dispatchers still ahead on the path are skipped as well as the
    // listeners left on this one.
    void stopImmediatePropagation() { stopped_ = stoppedImmediate_ = true; }
    void preventDefault() {
        // On a non-cancelable event this has no effect, so dispatchEvent still answers true.
        if (cancelable_) defaultPrevented_ = true;
    }
    bool isDefaultPrevented() const { return defaultPrevented_; }

    // A fresh copy of the event's own data, not yet dispatched.
    virtual std::shared_ptr<Event> clone() const { return std::make_shared<Event>(type_, bubbles_, cancelable_); }

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool hasBuiltin(std::string_view name) const override;

private:
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_;
    bool cancelable_;
    EventPhase phase_ = EventPhase::None;
    std::shared_ptr<EventDispatcher> target_;
    std::shared_ptr<EventDispatcher> currentTarget_;
    // stopped_ is checked between dispatchers on the path; stoppedImmediate_ is checked between
    // listeners of one dispatcher.
    bool stopped_ = false;
    bool stoppedImmediate_ = false;
    bool defaultPrevented_ = false;
    // Set by the first dispatch; a later dispatchEvent of the same object sends a clone instead.
    bool dispatched_ = false;
};

using EventPtr = std::shared_ptr<Event>;

}  // namespace rt
