#pragma once
// The engine's list of tweens by target: target -> its Tween objects, oldest
// first. Keys are held strongly (a tween's target stays alive while it is
// listed) and kept in order of first registration, so walks over all
// targets are reproducible.
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "rt/core/Value.h"

namespace tween {

class Tween;

class MasterList {
public:
    using Tweens = std::vector<std::shared_ptr<Tween>>;

    // The target's array, or null. The pointer is valid until the key is
    // erased: do not keep it across code that may run callbacks.
    Tweens* find(const rt::ScriptObject* target);
    const Tweens* find(const rt::ScriptObject* target) const;
    void set(const rt::ObjectPtr& target, Tweens tweens);
    bool erase(const rt::ScriptObject* target);
    // The targets, in order of registration (a copy: safe to walk while changing the list).
    std::vector<rt::ObjectPtr> keys() const;
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear();

    // Drops every disabled tween; a target left without tweens leaves the list.
    void sweep();
    // Tells the list that a tween has just been disabled: the next sweep has
    // work to do. A sweep with nothing disabled since the last one returns
    // at once, without reading every listed tween.
    void noteDisabled() { mayHoldDisabled_ = true; }

private:
    struct Entry {
        rt::ObjectPtr key;
        Tweens tweens;
    };
    std::list<Entry> entries_;
    std::unordered_map<const rt::ScriptObject*, std::list<Entry>::iterator> index_;
    bool mayHoldDisabled_ = false;
};

}  // namespace tween
