#pragma once
// Event dispatch with capture, target and bubble phases.
//
// Rules of delivery:
//  - Listeners are kept per type and phase (capture or not). Adding the same
//    function again for the same type and phase does nothing: it is one listener.
//    Removal is by function identity (see Function.h for how identity is kept).
//  - Delivery runs in priority order (higher first), then in order of addition.
//  - Each delivery walks a snapshot of the listeners taken when it starts at a
//    dispatcher: a listener added during the delivery is first called by the
//    next dispatch, and a listener removed during the delivery is still called
//    in this one if it was in the snapshot and has not yet been reached. (A
//    listener that removes itself is therefore never called twice; one that
//    removes a later one does not prevent that later one's call this time.)
//  - Capture listeners hear the event on the target's ancestors only; at the
//    target itself the non-capture listeners are called.
//  - A listener that throws is logged on standard error with the event type,
//    and delivery goes on.
//  - A weakly held listener (useWeakReference) is kept by a weak reference to
//    its function: a method bound with rt::method lives as long as its object,
//    so such a listener never keeps its owner alive.
//  - A listener whose function's owner has died (a method bound to an object
//    that is gone; see Function::ownerGone) is no longer called, no longer
//    counts for hasEventListener, and is dropped at the next delivery of its
//    type, as an expired weak listener is.
//  - "enterFrame" is a broadcast: every dispatcher with an "enterFrame"
//    listener receives it each frame, on or off the display list, in the order
//    in which dispatchers first registered for it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Event.h"
#include "Function.h"

namespace rt {

class EventDispatcher : public ScriptObject {
public:
    EventDispatcher() = default;
    ~EventDispatcher() override;

    std::string className() const override { return "EventDispatcher"; }

    // The five operations of the dispatcher interface (these three, willTrigger
    // and dispatchEvent of an event) are virtual: a subclass that keeps its
    // dispatching side apart, as an extended tween does, takes them over, and
    // a listener added through any handle of the object reaches that side.
    virtual void addEventListener(const std::string& type, const FunctionPtr& listener, bool useCapture = false,
                                  int priority = 0, bool useWeakReference = false);
    virtual void removeEventListener(const std::string& type, const FunctionPtr& listener, bool useCapture = false);
    virtual bool hasEventListener(const std::string& type) const;
    // Whether any listener of any type was ever added and is still listed.
    bool hasAnyEventListener() const { return !listeners_.empty(); }
    // Removes every listener, of every type and phase, whose function belongs
    // to `owner` (see Function::setOwner); answers how many went. For an
    // object leaving for good, so that it need not list what it listened to.
    size_t removeListenersOwnedBy(const std::weak_ptr<const void>& owner);
    // True when this object or an ancestor on the event path listens for the type.
    virtual bool willTrigger(const std::string& type) const;
    // Dispatches the event (a clone when it was dispatched before) along its path.
    // Returns false when a cancelable event had its default prevented.
    virtual bool dispatchEvent(EventPtr event);
    // Convenience: dispatch a plain event of the given type (through the one above).
    bool dispatchEvent(const std::string& type, bool bubbles = false, bool cancelable = false);

    // The parent on the event path (display objects answer their parent).
    virtual std::shared_ptr<EventDispatcher> eventParent() const { return nullptr; }

    // Sends a broadcast event (such as "enterFrame") to every registered dispatcher.
    static void broadcast(const std::string& type);
    static bool isBroadcastType(const std::string& type);

protected:
    // Delivers the event to this object's listeners in the given phase;
    // used by dispatchEvent for every object on the path.
    void deliver(const EventPtr& event, bool capturePhase);

private:
    struct Listener {
        std::string type;
        FunctionPtr strong;
        std::weak_ptr<Function> weak;
        const Function* identity = nullptr;
        bool useCapture = false;
        int priority = 0;
        uint64_t order = 0;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Listener>> listeners_;
    bool registeredForBroadcast_ = false;
};

using EventDispatcherPtr = std::shared_ptr<EventDispatcher>;

}  // namespace rt
