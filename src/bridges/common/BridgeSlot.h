#pragma once
// Where a bridge keeps its one instance (or anything else it holds once for
// the process, told apart by Owner).
//
// The slot is never destroyed: at exit a bridge must not tear down its
// extension context after the runtime's own registry of contexts has gone.
// Every reset of the runtime empties it, so a fresh run (tests) starts with a
// fresh bridge.
#include <memory>

#include "rt/system/ResetStatic.h"

namespace marbek {

template <class T, class Owner = T>
std::shared_ptr<T>& bridgeSlot() {
    static std::shared_ptr<T>* const slot = new std::shared_ptr<T>();
    static const rt::ResetStatic emptied{[] { slot->reset(); }};
    return *slot;
}

// When a bridge made for an empty slot is kept in it, relative to its set-up.
enum class KeepMade {
    // After: a set-up that throws leaves the slot empty, so the next call
    // makes a bridge again.
    AfterSetUp,
    // Before: the set-up already finds the bridge in its slot, so anything it
    // sets off that asks for the instance gets this one, not a second.
    BeforeSetUp,
};

// The bridge's instance. An empty slot gets a new bridge, set up by `setUp`
// (none: made only).
template <class Bridge>
std::shared_ptr<Bridge> bridgeInstance(void (Bridge::*setUp)() = nullptr, KeepMade keep = KeepMade::AfterSetUp) {
    auto& slot = bridgeSlot<Bridge>();
    if (slot) return slot;
    auto made = std::make_shared<Bridge>();
    if (keep == KeepMade::BeforeSetUp) slot = made;
    if (setUp) (made.get()->*setUp)();
    if (keep == KeepMade::AfterSetUp) slot = std::move(made);
    return slot;
}

// Empties the slot when it holds `bridge`: a disposed bridge gives way to a
// fresh one, and a bridge disposed after it was replaced leaves the new one be.
template <class Bridge>
void releaseBridge(const Bridge* bridge) {
    auto& slot = bridgeSlot<Bridge>();
    if (slot.get() == bridge) slot.reset();
}

}  // namespace marbek
