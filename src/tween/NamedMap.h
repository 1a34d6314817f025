#pragma once
// Small insertion-ordered tables keyed by property name, for the engine's
// own lookups (property name -> record, names taken by overwriting). They
// hold a handful of entries, so a vector with linear search beats hashing.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tween {

// The names a kill or an overwrite is about, in their order.
using NameList = std::vector<std::string>;

inline bool hasName(const NameList& names, std::string_view name) {
    for (const auto& n : names)
        if (n == name) return true;
    return false;
}

// Adds the name unless it is there already (a set kept in insertion order).
inline void addName(NameList& names, std::string_view name) {
    if (!hasName(names, name)) names.emplace_back(name);
}

template <class T>
class NamedMap {
public:
    T* find(std::string_view name) {
        for (auto& e : entries_)
            if (e.first == name) return &e.second;
        return nullptr;
    }
    const T* find(std::string_view name) const {
        for (auto& e : entries_)
            if (e.first == name) return &e.second;
        return nullptr;
    }
    bool has(std::string_view name) const { return find(name) != nullptr; }
    void set(std::string_view name, T value) {
        if (T* p = find(name)) *p = std::move(value);
        else entries_.emplace_back(std::string(name), std::move(value));
    }
    bool erase(std::string_view name) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first == name) {
                entries_.erase(it);
                return true;
            }
        return false;
    }
    NameList keys() const {
        NameList out;
        out.reserve(entries_.size());
        for (auto& e : entries_) out.push_back(e.first);
        return out;
    }
    const std::vector<std::pair<std::string, T>>& entries() const { return entries_; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

private:
    std::vector<std::pair<std::string, T>> entries_;
};

}  // namespace tween
