/*
 * Implements listener lists, three-phase dispatch and the enterFrame broadcast. Each dispatcher
 * keeps its listeners in one vector sorted by priority, then by order of addition. deliver walks a
 * snapshot of the listeners matching the type and phase. dispatchEvent calls deliver on the
 * ancestors and on the target in capture, target and bubble order. A process-wide list of weak
 * pointers names each dispatcher that ever added an enterFrame listener, and broadcast walks it.
 * Expired listeners are pruned during deliver, and dead dispatchers only at the end of the
 * outermost broadcast.
 */
#include "EventDispatcher.h"

#include <algorithm>

#include "Guarded.h"
#include "LoopThread.h"

namespace rt {

namespace {

// One counter shared by all dispatchers; it only breaks ties between equal priorities, so only its
// increase matters.
uint64_t nextOrder() {
    static uint64_t counter = 0;
    return ++counter;
}

// Dispatchers that listen for a broadcast type, in order of first registration.
struct BroadcastList {
    // Weak pointers, so being listed never keeps a dispatcher alive.
    std::vector<std::weak_ptr<EventDispatcher>> members;
};

BroadcastList& broadcastList() {
    static BroadcastList list;
    return list;
}

}  // namespace

EventDispatcher::~EventDispatcher() = default;

bool EventDispatcher::isBroadcastType(const std::string& type) { return type == Event::ENTER_FRAME; }

void EventDispatcher::addEventListener(const std::string& type, const FunctionPtr& listener, bool useCapture,
                                       int priority, bool useWeakReference) {
    // 2007 is the runtime error id carried by the TypeError.
    if (!listener) throw TypeError("Parameter listener must be non-null.", 2007);
    // A duplicate (same type, phase and function identity) is ignored even when its priority
    // differs: the first priority stays.
    for (auto& l : listeners_)
        if (!l->removed && l->type == type && l->useCapture == useCapture && l->identity == listener.get()) return;
    auto l = std::make_shared<Listener>();
    l->type = type;
    // Exactly one of strong and weak is set; identity is kept apart so a weak listener can still
    // be matched after its function dies.
    if (useWeakReference) l->weak = listener;
    else l->strong = listener;
    l->identity = listener.get();
    l->useCapture = useCapture;
    l->priority = priority;
    l->order = nextOrder();
    // Keep the list sorted: priority descending, then order of addition.
    auto pos = std::find_if(listeners_.begin(), listeners_.end(),
                            [&](const std::shared_ptr<Listener>& o) { return o->priority < priority; });
    listeners_.insert(pos, std::move(l));
    // A dispatcher joins the broadcast list once and is never taken off while it lives; broadcast
    // skips those that no longer listen.
    if (isBroadcastType(type) && !registeredForBroadcast_) {
        registeredForBroadcast_ = true;
        // shared_from_this requires the dispatcher to be owned by a shared_ptr when its first
        // enterFrame listener is added.
        broadcastList().members.push_back(std::static_pointer_cast<EventDispatcher>(shared_from_this()));
    }
}

void EventDispatcher::removeEventListener(const std::string& type, const FunctionPtr& listener, bool useCapture) {
    if (!listener) return;
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        auto& l = *it;
        // Only the first match is removed; when nothing matches, the call does nothing.
        if (l->type == type && l->useCapture == useCapture && l->identity == listener.get()) {
            l->removed = true;
            listeners_.erase(it);
            return;
        }
    }
}

size_t EventDispatcher::removeListenersOwnedBy(const std::weak_ptr<const void>& owner) {
    return std::erase_if(listeners_, [&](const std::shared_ptr<Listener>& l) {
        // A weak listener whose function has died cannot be checked for its owner, so it is kept
        // here and left for deliver to prune.
        FunctionPtr f = l->strong ? l->strong : l->weak.lock();
        if (!f || !f->ownedBy(owner)) return false;
        l->removed = true;
        return true;
    });
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    for (auto& l : listeners_) {
        if (l->type != type) continue;
        // A strong listener counts while its owner lives, and a weak one while its function lives.
        if (l->strong ? !l->strong->ownerGone() : !l->weak.expired()) return true;
    }
    return false;
}

bool EventDispatcher::willTrigger(const std::string& type) const {
    if (hasEventListener(type)) return true;
    for (auto p = eventParent(); p; p = p->eventParent())
        if (p->hasEventListener(type)) return true;
    return false;
}

void EventDispatcher::deliver(const EventPtr& event, bool capturePhase) {
    if (listeners_.empty()) return;
    // Snapshot of the matching listeners; see the rules in the header.
    std::vector<std::shared_ptr<Listener>> snapshot;
    for (auto& l : listeners_)
        if (l->type == event->type() && l->useCapture == capturePhase) snapshot.push_back(l);
    if (snapshot.empty()) return;
    // currentTarget is set once per dispatcher, before any of its listeners is called.
    event->currentTarget_ = std::static_pointer_cast<EventDispatcher>(shared_from_this());
    const Args args{Value(event)};
    bool sawExpired = false;
    for (auto& l : snapshot) {
        // Locking the weak reference keeps the function alive for the length of its call.
        FunctionPtr f = l->strong ? l->strong : l->weak.lock();
        if (!f || f->ownerGone()) {
            sawExpired = true;
            continue;
        }
        try {
            f->call(args);
        } catch (...) {
            logCaught("listener for \"" + event->type() + "\"");
        }
        // Only an immediate stop ends this loop; a plain stopPropagation lets the rest of this
        // dispatcher's listeners run, and dispatchEvent checks it between dispatchers.
        if (event->stoppedImmediate_) break;
    }
    // Pruning runs only when an expired listener was met, and then it sweeps listeners of every
    // type, not just those in the snapshot.
    if (sawExpired)
        std::erase_if(listeners_, [](const std::shared_ptr<Listener>& l) {
            if (!l->strong && !l->weak.expired()) return false;
            if (l->strong && !l->strong->ownerGone()) return false;
            l->removed = true;
            return true;
        });
}

bool EventDispatcher::dispatchEvent(EventPtr event) {
    RT_LOOP_ONLY("EventDispatcher::dispatchEvent");
    if (!event) throw TypeError("Parameter event must be non-null.", 2007);
    // A second dispatch uses a clone, so whoever still holds the first event keeps its final
    // state.
    if (event->dispatched_) event = event->clone();
    event->dispatched_ = true;
    auto self = std::static_pointer_cast<EventDispatcher>(shared_from_this());
    event->target_ = self;

    // The path: ancestors from the root down to the parent.
    std::vector<EventDispatcherPtr> ancestors;
    // The ancestors are collected nearest first; capture walks them in reverse, from the root
    // down.
    for (auto p = eventParent(); p; p = p->eventParent()) ancestors.push_back(p);

    event->phase_ = EventPhase::Capturing;
    for (auto it = ancestors.rbegin(); it != ancestors.rend() && !event->stopped_; ++it) (*it)->deliver(event, true);

    // Capture listeners hear an event only on the way down to the target, never
    // at the target itself: there only the non-capture listeners are called.
    if (!event->stopped_) {
        event->phase_ = EventPhase::AtTarget;
        deliver(event, false);
    }

    if (event->bubbles_) {
        event->phase_ = EventPhase::Bubbling;
        // Bubbling goes from the nearest parent up to the root.
        for (auto it = ancestors.begin(); it != ancestors.end() && !event->stopped_; ++it) (*it)->deliver(event, false);
    }
    // Phase and currentTarget are reset, but target stays set on the event.
    event->phase_ = EventPhase::None;
    event->currentTarget_ = nullptr;
    return !event->isDefaultPrevented();
}

bool EventDispatcher::dispatchEvent(const std::string& type, bool bubbles, bool cancelable) {
    return dispatchEvent(std::make_shared<Event>(type, bubbles, cancelable));
}

void EventDispatcher::broadcast(const std::string& type) {
    // Walk by index up to today's count: dispatchers registered by a listener
    // are appended (the vector may grow, so no iterators) and first hear the
    // next broadcast. Nothing is removed until the walk is over.
    auto& members = broadcastList().members;
    static int depth = 0;  // a broadcast from inside a listener must not shift the outer walk
    ++depth;
    struct Leave {
        ~Leave() { --depth; }
    } leave;
    const size_t count = members.size();
    bool sawDead = false;
    // count keeps appended dispatchers out of this walk, and the size check guards against the
    // vector shrinking during the walk.
    for (size_t i = 0; i < count && i < members.size(); ++i) {
        auto d = members[i].lock();
        if (!d) {
            sawDead = true;
            continue;
        }
        if (!d->hasEventListener(type)) continue;
        // Each dispatcher gets a fresh event that only visits the target phase. Marking it
        // dispatched makes a listener's redispatch of it send a clone.
        auto e = std::make_shared<Event>(type);
        e->dispatched_ = true;
        e->target_ = d;
        e->phase_ = EventPhase::AtTarget;
        d->deliver(e, false);
    }
    // Dead entries are erased only by the outermost broadcast, so the indices of any walk still
    // running stay valid.
    if (sawDead && depth == 1) std::erase_if(members, [](auto& w) { return w.expired(); });
}

}  // namespace rt
