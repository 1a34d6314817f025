#pragma once
// Where a bridge keeps its one instance (or anything else it holds once for
// the process, told apart by Owner).
//
// The slot is never destroyed: at exit a bridge must not tear down its
// extension context after the runtime's own registry of contexts has gone.
// Every reset of the runtime empties it, so a fresh run (tests) starts with a
// fresh bridge.
#include <memory>

#include "rt/system/Loop.h"

namespace marbek {

template <class T, class Owner = T>
std::shared_ptr<T>& bridgeSlot() {
    static std::shared_ptr<T>* const slot = [] {
        auto* made = new std::shared_ptr<T>();
        rt::Loop::instance().addResetHandler([made] { made->reset(); });
        return made;
    }();
    return *slot;
}

// The bridge's instance; made by `make` when the slot is empty.
template <class Bridge, class Make>
std::shared_ptr<Bridge> bridgeInstance(Make&& make) {
    auto& slot = bridgeSlot<Bridge>();
    if (!slot) slot = make();
    return slot;
}

}  // namespace marbek
