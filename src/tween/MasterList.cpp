/*
 * Keeps the target-to-tweens entries in a std::list for registration order and indexes them by raw
 * pointer in a hash map for direct lookup. List iterators stay valid when other nodes are added or
 * removed, so the index can store them. Removals move entries into local holders, so that tweens
 * and keys are released only after both structures agree.
 */
#include "tween/MasterList.h"

#include "tween/Tween.h"

namespace tween {

MasterList::Tweens* MasterList::find(const rt::ScriptObject* target) {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &it->second->tweens;
}

const MasterList::Tweens* MasterList::find(const rt::ScriptObject* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &it->second->tweens;
}

void MasterList::set(const rt::ObjectPtr& target, Tweens tweens) {
    auto it = index_.find(target.get());
    if (it != index_.end()) {
        // An existing target keeps its place in the order; only its array is replaced.
        it->second->tweens = std::move(tweens);
        return;
    }
    entries_.push_back(Entry{target, std::move(tweens)});
    // prev(end) is the node just pushed.
    index_.emplace(target.get(), std::prev(entries_.end()));
}

bool MasterList::erase(const rt::ScriptObject* target) {
    auto it = index_.find(target);
    if (it == index_.end()) return false;
    // Move the entry out before it dies: releasing its tweens may release
    // objects whose destruction must not see a half-erased list.
    Entry dead = std::move(*it->second);
    entries_.erase(it->second);
    index_.erase(it);
    return true;
}

std::vector<rt::ObjectPtr> MasterList::keys() const {
    std::vector<rt::ObjectPtr> out;
    out.reserve(entries_.size());
    for (auto& e : entries_) out.push_back(e.key);
    return out;
}

void MasterList::clear() {
    std::list<Entry> dead;
    // The swapped-out entries die at return, after the index is cleared too.
    dead.swap(entries_);
    index_.clear();
}

void MasterList::sweep() {
    // Nothing was disabled since the last sweep, so no tween needs reading.
    if (!mayHoldDisabled_) return;
    mayHoldDisabled_ = false;
    std::vector<Entry> dead;
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto& a = it->tweens;
        std::erase_if(a, [](const std::shared_ptr<Tween>& t) { return t->gc; });
        if (a.empty()) {
            index_.erase(it->key.get());
            // Moved into dead so that its release happens after the loop.
            dead.push_back(std::move(*it));
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tween
