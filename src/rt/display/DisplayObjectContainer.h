#pragma once
// A display object with an ordered list of children (index 0 is drawn first,
// at the bottom). Adding a child that has a parent takes it from the old
// parent first. "added" and "removed" bubble from the child; when the
// container is on the stage, "addedToStage" and "removedFromStage" go to the
// child and every one of its descendants. A named child is reachable by name
// as a property of its parent.
#include <vector>

#include "InteractiveObject.h"

namespace rt {

class DisplayObjectContainer : public InteractiveObject {
public:
    DisplayObjectContainer() = default;
    ~DisplayObjectContainer() override;

    std::string className() const override { return "DisplayObjectContainer"; }

    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    DisplayObjectPtr addChild(const DisplayObjectPtr& child);
    // RangeError outside 0..numChildren; ArgumentError for itself or an ancestor.
    DisplayObjectPtr addChildAt(const DisplayObjectPtr& child, int index);
    // ArgumentError when `child` is not a child of this container.
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child);
    DisplayObjectPtr removeChildAt(int index);
    // Removes the children from `begin` to `end` inclusive (end clamped to the last child).
    void removeChildren(int begin = 0, int end = 0x7fffffff);
    DisplayObjectPtr getChildAt(int index) const;
    // The first child with that name, or null.
    DisplayObjectPtr getChildByName(std::string_view name) const;
    int getChildIndex(const DisplayObjectPtr& child) const;
    void setChildIndex(const DisplayObjectPtr& child, int index);
    void swapChildren(const DisplayObjectPtr& a, const DisplayObjectPtr& b);
    void swapChildrenAt(int i, int j);
    // True for the container itself and for any descendant.
    bool contains(const DisplayObjectPtr& object) const;
    bool contains(const DisplayObject* object) const;

    // When false, input over any descendant targets this container instead.
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }
    bool tabChildren() const { return tabChildren_; }
    void setTabChildren(bool v) { tabChildren_ = v; }

    // The child of that name cast to T (null when absent or of another kind).
    template <class T>
    std::shared_ptr<T> child(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(getChildByName(name));
    }

    void addContentBounds(BoundsBox& box, const MatrixData& m, bool withStrokes) const override;
    bool hitContent(const PointData& local, const PointData& global, bool shapeFlag) const override;
    void forEachInSubtree(const std::function<void(DisplayObject&)>& f) override;

protected:
    explicit DisplayObjectContainer(NoAutoName tag) : InteractiveObject(tag) {}
    // The container's own drawing (a sprite's graphics), under its children.
    virtual void addOwnBounds(BoundsBox& box, const MatrixData& m, bool withStrokes) const {}
    virtual bool hitOwnContent(const PointData& local, bool shapeFlag) const { return false; }
    Pick pickLocal(const PointData& local, const PointData& global) override;

    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;

private:
    void checkIndex(int index, int limit) const;
    static void announceStage(DisplayObject& child, bool nowOnStage);

    std::vector<DisplayObjectPtr> children_;
    bool mouseChildren_ = true;
    bool tabChildren_ = true;
};

using DisplayObjectContainerPtr = std::shared_ptr<DisplayObjectContainer>;

}  // namespace rt
