#pragma once
// The base of everything on the display list: position, scale, rotation,
// alpha, visibility, name, colour transform, filters, mask, bounds, hit
// tests, coordinate conversion, and every one of these readable and writable
// by name (the tweening engine and the art address them so).
//
// Numbers round-trip: x and y are kept as exact doubles; rotation is kept in
// degrees normalised to -180..180; scale and rotation are kept as written and
// the matrix is derived from them, so reading a property back gives what was
// written even where the matrix could not tell (a negative scale, a rotation
// at scale 0).
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BitmapFilter.h"
#include "GeomData.h"
#include "Point.h"
#include "Rectangle.h"
#include "rt/core/EventDispatcher.h"

namespace rt {

class DisplayObjectContainer;
class InteractiveObject;
class Stage;
class Transform;

class DisplayObject : public EventDispatcher {
public:
    DisplayObject();
    ~DisplayObject() override;

    std::string className() const override { return "DisplayObject"; }
    bool isDynamic() const override { return false; }
    std::string toString() const override { return "[object " + className() + "]"; }

    // ---- placement
    double x() const { return x_; }
    double y() const { return y_; }
    // A NaN is ignored. Inline: tweens move objects many times a frame.
    void setX(double v) {
        if (std::isnan(v)) return;
        x_ = v;
        matrix_.tx = v;
    }
    void setY(double v) {
        if (std::isnan(v)) return;
        y_ = v;
        matrix_.ty = v;
    }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double v);
    void setScaleY(double v);
    double rotation() const { return rotation_; }
    void setRotation(double degrees);
    // Width and height of the bounds in the parent's space; setting them scales.
    double width() const;
    double height() const;
    virtual void setWidth(double v);
    virtual void setHeight(double v);

    // The local matrix (parent space from own space).
    const MatrixData& matrix() const;
    void setMatrix(const MatrixData& m);
    // Own space to the root of the tree (the stage's space when on stage).
    MatrixData concatenatedMatrix() const;

    // ---- appearance
    double alpha() const { return colorTransform_.alphaMultiplier; }
    void setAlpha(double v) {
        if (std::isnan(v)) return;
        colorTransform_.alphaMultiplier = v;
    }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    const ColorTransformData& colorTransform() const { return colorTransform_; }
    void setColorTransform(const ColorTransformData& ct) { colorTransform_ = ct; }
    ColorTransformData concatenatedColorTransform() const;
    const std::string& blendMode() const { return blendMode_; }
    void setBlendMode(const std::string& mode) { blendMode_ = mode; }
    bool cacheAsBitmap() const { return cacheAsBitmap_; }
    void setCacheAsBitmap(bool v) { cacheAsBitmap_ = v; }

    // Filters: the renderer reads the list; scripts get copies and assign copies.
    const std::vector<BitmapFilterPtr>& filterList() const { return filters_; }
    std::shared_ptr<Array> filters() const;
    // An array of filters (copied) or null; anything else is an ArgumentError.
    void setFilters(const Value& list);

    std::shared_ptr<Transform> transform();
    // Takes the matrix and colour transform of another transform.
    void setTransform(const Transform& t);

    // ---- mask: the mask object is not drawn itself and clips drawing and hit tests.
    std::shared_ptr<DisplayObject> mask() const { return mask_; }
    void setMask(const std::shared_ptr<DisplayObject>& m);
    // True when this object serves as some object's mask.
    bool isMask() const { return !maskOwner_.expired(); }

    // ---- naming and the tree
    const std::string& name() const { return name_; }
    void setName(const std::string& n) { name_ = n; }
    DisplayObjectContainer* parentRaw() const { return parent_; }
    std::shared_ptr<DisplayObjectContainer> parent() const;
    // The stage when this object is on the display list, else null.
    std::shared_ptr<Stage> stage() const;
    bool onStage() const;
    // The top-level object under the stage (the stage itself for the stage); null off the list.
    std::shared_ptr<DisplayObject> root() const;
    std::shared_ptr<EventDispatcher> eventParent() const override;

    // ---- geometry
    // Bounds (with strokes) and rectangle (without) in the space of `target`
    // (null: the root's space).
    RectData boundsIn(const DisplayObject* target, bool withStrokes = true) const;
    std::shared_ptr<Rectangle> getBounds(const std::shared_ptr<DisplayObject>& target) const;
    std::shared_ptr<Rectangle> getRect(const std::shared_ptr<DisplayObject>& target) const;
    PointData localToGlobal(PointData p) const;
    PointData globalToLocal(PointData p) const;
    std::shared_ptr<Point> localToGlobal(const std::shared_ptr<Point>& p) const {
        return Point::make(localToGlobal(p->data()));
    }
    std::shared_ptr<Point> globalToLocal(const std::shared_ptr<Point>& p) const {
        return Point::make(globalToLocal(p->data()));
    }
    // A point in the root's space: against the bounds, or with shapeFlag
    // against the filled shapes (masks clip; mask objects themselves are not content).
    bool hitTestPoint(double x, double y, bool shapeFlag = false) const;
    bool hitTestObject(const DisplayObject& other) const;
    // The stage pointer in this object's space.
    double mouseX() const;
    double mouseY() const;

    // ---- used by the display list's own machinery and the renderer
    // Adds this object's content, mapped by m from its own space, to the box.
    virtual void addContentBounds(BoundsBox& box, const MatrixData& m, bool withStrokes) const;
    // Whether the local point lies on this object's content.
    virtual bool hitContent(const PointData& local, const PointData& global, bool shapeFlag) const;

    enum class PickKind { Miss, Content, Pass, Hit };
    struct Pick {
        PickKind kind = PickKind::Miss;
        InteractiveObject* target = nullptr;
    };
    // Input picking: the point in the parent's space and in the root's space.
    // Miss: nothing here. Content: a non-interactive object was hit (its
    // container takes the event and nothing beneath gets it). Pass: an object
    // that takes no input was hit (transparent: objects beneath are asked
    // first, then an enabled ancestor takes it). Hit: the target.
    Pick pick(const PointData& parentPoint, const PointData& global);

    // Called on this object when it joins (true) or leaves (false) the stage,
    // before "addedToStage" / after "removedFromStage" are dispatched.
    virtual void stageChanged(bool nowOnStage) {}
    virtual bool isStage() const { return false; }
    virtual bool isInteractive() const { return false; }

    // Calls f on this object and every descendant, parents first.
    virtual void forEachInSubtree(const std::function<void(DisplayObject&)>& f);

protected:
    virtual Pick pickLocal(const PointData& local, const PointData& global);
    // A constructor flag for the stage, which takes no automatic name.
    struct NoAutoName {};
    explicit DisplayObject(NoAutoName);

    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;

    // Content bounds in this object's own space.
    BoundsBox localBounds(bool withStrokes) const;

private:
    friend class DisplayObjectContainer;
    friend class Transform;
    friend uint8_t kindBitsOf(const DisplayObject& o);

    void rebuildMatrix() const;
    bool axisAligned() const;

    DisplayObjectContainer* parent_ = nullptr;
    std::string name_;
    double scaleX_ = 1, scaleY_ = 1;
    // x and y right after the matrix (whose tx and ty they set): moving an
    // object, as tweens do every frame, mostly writes a single cache line.
    mutable MatrixData matrix_;
    double x_ = 0, y_ = 0, rotation_ = 0;
    double skew_ = 0;  // extra skew (radians) of the x axis over the y axis, from assigned matrices
    mutable bool matrixDirty_ = false;
    ColorTransformData colorTransform_;
    bool visible_ = true;
    bool cacheAsBitmap_ = false;
    std::string blendMode_ = "normal";
    std::vector<BitmapFilterPtr> filters_;
    std::shared_ptr<DisplayObject> mask_;
    std::weak_ptr<DisplayObject> maskOwner_;
    // What kindBitsOf() worked out for this object's class, kept so that later
    // questions read one byte (0: not yet asked).
    mutable std::atomic<uint8_t> kindBits_{0};
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

// Normalises an angle in degrees to -180..180 as the runtime does (180 and -180 both kept).
double normaliseRotation(double degrees);

}  // namespace rt
