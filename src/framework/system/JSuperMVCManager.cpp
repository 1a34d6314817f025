/*
 * Keeps the manager's per-frame update list and its class registry. Objects are compared by
 * address, so addframeUpdateList lists each object at most once. frameUpdate walks the list
 * backwards by index and clamps the index to the list's current length before each call, so
 * entries removed during the pass are not read past the end.
 */
#include "framework/system/JSuperMVCManager.h"

#include <algorithm>

namespace marbek {

void JSuperMVCManager::addframeUpdateList(const std::shared_ptr<IUpdateFrame>& updateClass) {
    // A null pointer is refused, and adding an already listed object does nothing.
    if (!updateClass || isInFrameUpdateList(updateClass.get())) return;
    _frameUpdateList.push_back(updateClass);
}

void JSuperMVCManager::removeframeUpdateList(const IUpdateFrame* updateClass) {
    auto it = std::find_if(_frameUpdateList.begin(), _frameUpdateList.end(),
                           [&](const std::shared_ptr<IUpdateFrame>& p) { return p.get() == updateClass; });
    if (it != _frameUpdateList.end()) _frameUpdateList.erase(it);
}

bool JSuperMVCManager::isInFrameUpdateList(const IUpdateFrame* updateClass) const {
    return std::any_of(_frameUpdateList.begin(), _frameUpdateList.end(),
                       [&](const std::shared_ptr<IUpdateFrame>& p) { return p.get() == updateClass; });
}

void JSuperMVCManager::frameUpdate() {
    long i = static_cast<long>(_frameUpdateList.size()) - 1;
    while (i >= 0) {
        const long n = static_cast<long>(_frameUpdateList.size());
        // Example: with five objects, index 4 removes itself and two others, leaving 2 entries;
        // the next index, 3, is clamped to 1.
        if (i >= n) {
            i = n - 1;
            if (i < 0) break;
        }
        // Hold the object for the call: it may leave the list (and lose its
        // last owner) inside its own updateFrame().
        auto obj = _frameUpdateList[static_cast<size_t>(i)];
        obj->updateFrame();
        --i;
    }
}

bool JSuperMVCManager::checkClassToList(const std::string& t_name) const {
    auto it = _classList.find(t_name);
    // A key mapped to a null pointer counts as absent, so createObjectNyClass may fill it.
    return it != _classList.end() && it->second != nullptr;
}

}  // namespace marbek
