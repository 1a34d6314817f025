/*
 * Holds the ordered child list, where the last entry is topmost for hit tests and picking, and
 * keeps each child's parent_ pointer in step with it. Adding and removing dispatch added and
 * removed events, plus the stage events for the whole subtree when the container is on stage.
 * Listeners can move objects during these dispatches, so parent_ is checked again after each one
 * before the list is touched. Bounds, shape hit tests and input picking recurse into the children
 * through their local matrices, and named property lookup falls through to children by name.
 */
#include "DisplayObjectContainer.h"

#include <algorithm>

#include "PropertyNames.h"
#include "rt/core/LoopThread.h"

namespace rt {

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children may outlive the container, so their raw back-pointers are cleared.
    for (auto& c : children_) c->parent_ = nullptr;
}

void DisplayObjectContainer::checkIndex(int index, int limit) const {
    // limit itself is allowed so that an insertion can go at the end.
    if (index < 0 || index > limit) throw RangeError("The supplied index is out of bounds.", 2006);
}

void DisplayObjectContainer::announceStage(DisplayObject& child, bool nowOnStage) {
    // Collect first: listeners may change the tree while we walk it.
    std::vector<DisplayObjectPtr> nodes;
    // forEachInSubtree visits parents first, so an ancestor gets its stage event before its
    // descendants.
    child.forEachInSubtree([&](DisplayObject& d) {
        nodes.push_back(std::static_pointer_cast<DisplayObject>(d.shared_from_this()));
    });
    for (auto& d : nodes) {
        if (nowOnStage) {
            // On joining, stageChanged runs before addedToStage is dispatched; on leaving,
            // removedFromStage goes out first and stageChanged(false) follows.
            d->stageChanged(true);
            d->dispatchEvent(std::make_shared<Event>(Event::ADDED_TO_STAGE));
        } else {
            d->dispatchEvent(std::make_shared<Event>(Event::REMOVED_FROM_STAGE));
            d->stageChanged(false);
        }
    }
}

DisplayObjectPtr DisplayObjectContainer::addChild(const DisplayObjectPtr& child) {
    // A child that is already ours moves to the top slot, index numChildren - 1; any other child
    // is appended at numChildren.
    return addChildAt(child, numChildren() - (child && child->parent_ == this ? 1 : 0));
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(const DisplayObjectPtr& child, int index) {
    RT_LOOP_ONLY("DisplayObjectContainer::addChildAt");
    if (!child) throw TypeError("Parameter child must be non-null.", 2007);
    if (child.get() == this) throw ArgumentError("An object cannot be added as a child of itself.", 2024);
    // Walks up from this container's parent; the case of the child being this container was
    // refused just above.
    for (const DisplayObject* p = parent_; p; p = p->parent_)
        if (p == child.get())
            throw ArgumentError("An object cannot be added as a child to one of its children (or children's children, etc.).",
                                2150);
    checkIndex(index, numChildren());
    if (child->parent_ == this) {
        // Already ours: only the order changes.
        setChildIndex(child, std::min(index, numChildren() - 1));
        return child;
    }
    // Removing from the old parent dispatches removed events, and a listener may re-add the child
    // elsewhere; it is then left where the listener put it.
    if (child->parent_) child->parent()->removeChild(child);
    if (child->parent_) return child;  // a listener put it somewhere else meanwhile
    // Listeners may have shrunk this container meanwhile, so the index is clamped to the current
    // size.
    index = std::min(index, numChildren());
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    // ADDED is created bubbling; if a listener moves the child away, the stage announcement is
    // skipped.
    child->dispatchEvent(std::make_shared<Event>(Event::ADDED, true));
    if (child->parent_ == this && onStage()) announceStage(*child, true);
    return child;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObjectPtr& child) {
    if (!child) throw TypeError("Parameter child must be non-null.", 2007);
    return removeChildAt(getChildIndex(child));
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
    RT_LOOP_ONLY("DisplayObjectContainer::removeChildAt");
    if (index < 0 || index >= numChildren()) throw RangeError("The supplied index is out of bounds.", 2006);
    DisplayObjectPtr child = children_[index];
    // The events go out while the child is still in place, so listeners see where it was.
    child->dispatchEvent(std::make_shared<Event>(Event::REMOVED, true));
    // The stage removal is announced only if no REMOVED listener has moved the child.
    if (child->parent_ == this && onStage()) announceStage(*child, false);
    if (child->parent_ == this) {
        // Erased by identity rather than by index, since listeners may have reordered the list.
        children_.erase(std::find(children_.begin(), children_.end(), child));
        child->parent_ = nullptr;
    }
    return child;
}

void DisplayObjectContainer::removeChildren(int begin, int end) {
    // An empty container with a start of 0 is a no-op rather than a RangeError.
    if (children_.empty() && begin == 0) return;
    const int last = numChildren() - 1;
    // The largest int stands for "through the last child". end is inclusive, so with 5 children
    // removeChildren(1) removes indices 1 to 4.
    if (end == 0x7fffffff) end = last;
    if (begin < 0 || end < begin || end > last || begin > last)
        throw RangeError("The supplied index is out of bounds.", 2006);
    // A snapshot is taken because each removal shifts the indices; children that a listener has
    // already moved away are skipped.
    std::vector<DisplayObjectPtr> doomed(children_.begin() + begin, children_.begin() + end + 1);
    for (auto& c : doomed)
        if (c->parent_ == this) removeChild(c);
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) throw RangeError("The supplied index is out of bounds.", 2006);
    return children_[index];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(std::string_view name) const {
    // The first child in list order with that name wins; null when there is none.
    for (auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObjectPtr& child) const {
    if (!child) throw TypeError("Parameter child must be non-null.", 2007);
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i] == child) return static_cast<int>(i);
    // An object that is not a direct child, a grandchild included, throws instead of returning -1.
    throw ArgumentError("The supplied DisplayObject must be a child of the caller.", 2025);
}

void DisplayObjectContainer::setChildIndex(const DisplayObjectPtr& child, int index) {
    RT_LOOP_ONLY("DisplayObjectContainer::setChildIndex");
    const int from = getChildIndex(child);
    // Unlike addChildAt, the index must name an existing slot.
    if (index < 0 || index >= numChildren()) throw RangeError("The supplied index is out of bounds.", 2006);
    if (from == index) return;
    // Erase then insert: moving A in [A, B, C] to index 2 gives [B, C] and then [B, C, A].
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, child);
}

void DisplayObjectContainer::swapChildren(const DisplayObjectPtr& a, const DisplayObjectPtr& b) {
    // Both lookups throw for a non-child before anything is swapped.
    swapChildrenAt(getChildIndex(a), getChildIndex(b));
}

void DisplayObjectContainer::swapChildrenAt(int i, int j) {
    RT_LOOP_ONLY("DisplayObjectContainer::swapChildrenAt");
    if (i < 0 || i >= numChildren() || j < 0 || j >= numChildren())
        throw RangeError("The supplied index is out of bounds.", 2006);
    std::swap(children_[i], children_[j]);
}

bool DisplayObjectContainer::contains(const DisplayObjectPtr& object) const { return contains(object.get()); }

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    // Walks up from object, so a container contains itself and null gives false.
    for (const DisplayObject* p = object; p; p = p->parentRaw())
        if (p == this) return true;
    return false;
}

// ---------------------------------------------------------------- geometry and input

void DisplayObjectContainer::addContentBounds(BoundsBox& box, const MatrixData& m, bool withStrokes) const {
    // Own drawing first, then each child with its local matrix composed with m, so that everything
    // lands in the same space.
    addOwnBounds(box, m, withStrokes);
    for (auto& c : children_) c->addContentBounds(box, MatrixData::multiply(c->matrix(), m), withStrokes);
}

bool DisplayObjectContainer::hitContent(const PointData& local, const PointData& global, bool shapeFlag) const {
    if (hitOwnContent(local, shapeFlag)) return true;
    // Children are tried topmost first. Mask objects are skipped, and so is a child whose mask
    // misses the global point.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        const DisplayObject& c = **it;
        if (c.isMask()) continue;
        if (c.mask() && !c.mask()->hitTestPoint(global.x, global.y, true)) continue;
        // The local point is mapped into the child's space with the inverse of the child's matrix.
        if (c.hitContent(c.matrix().inverted().apply(local.x, local.y), global, shapeFlag)) return true;
    }
    return false;
}

DisplayObject::Pick DisplayObjectContainer::pickLocal(const PointData& local, const PointData& global) {
    bool sawPass = false;
    // Topmost child first. A Hit is passed up only when mouseChildren_ allows it, otherwise the
    // container itself becomes the target; Content makes the container the target at once.
    for (size_t i = children_.size(); i-- > 0;) {
        Pick r = children_[i]->pick(local, global);
        switch (r.kind) {
            case PickKind::Hit:
                return mouseChildren_ ? r : selfHit();
            case PickKind::Content:
                return selfHit();
            case PickKind::Pass:
                sawPass = true;
                break;
            case PickKind::Miss:
                break;
        }
    }
    // A Pass seen among the children, or a hit on the container's own drawing, makes the container
    // the target.
    if (sawPass || hitOwnContent(local, true)) return selfHit();
    return {};
}

void DisplayObjectContainer::forEachInSubtree(const std::function<void(DisplayObject&)>& f) {
    f(*this);
    // Iterates a copy, so f may change the child list without invalidating the loop.
    auto snapshot = children_;
    for (auto& c : snapshot) c->forEachInSubtree(f);
}

// ---------------------------------------------------------------- by name

bool DisplayObjectContainer::getBuiltin(std::string_view n, Value& out) const {
    // Own and inherited properties are looked up before children, so a child named x is shadowed
    // by the x property.
    if (n == "numChildren") out = numChildren();
    else if (n == "mouseChildren") out = mouseChildren_;
    else if (n == "tabChildren") out = tabChildren_;
    else if (InteractiveObject::getBuiltin(n, out)) return true;
    else if (auto c = getChildByName(n)) out = Value(c);
    else return false;
    return true;
}

bool DisplayObjectContainer::setBuiltin(std::string_view n, const Value& v) {
    // Children cannot be assigned by name; other names go to InteractiveObject.
    if (n == "mouseChildren") mouseChildren_ = v.toBoolean();
    else if (n == "tabChildren") tabChildren_ = v.toBoolean();
    else if (n == "numChildren") throwReadOnly(n, className());
    else return InteractiveObject::setBuiltin(n, v);
    return true;
}

bool DisplayObjectContainer::hasBuiltin(std::string_view n) const {
    // A child's name also makes this true, matching getBuiltin's fallback to children.
    return nameIn(n, {"numChildren", "mouseChildren", "tabChildren"}) || InteractiveObject::hasBuiltin(n) ||
           getChildByName(n) != nullptr;
}

}  // namespace rt
