/*
 * Keeps each display object's placement as separate x, y, scale, rotation and skew values and
 * derives the local matrix from them lazily: setters only mark the matrix dirty and matrix()
 * rebuilds it, while setMatrix goes the other way and splits an assigned matrix back into those
 * values. Width and height are read and written through content bounds that subclasses supply via
 * addContentBounds. Bounds, point conversion, hit tests and input picking all walk parent_ up to
 * the root and compose matrices on the way. Masks are linked both ways: mask_ on the masked object
 * and a weak maskOwner_ on the mask.
 */
#include "DisplayObject.h"

#include <cmath>

#include "DisplayObjectContainer.h"
#include "PropertyNames.h"
#include "Stage.h"
#include "Transform.h"

namespace rt {

namespace {

// Shared by every auto-naming constructor and incremented before use, so the first object is named
// instance1, the next instance2, and so on.
int& instanceCounter() {
    static int n = 0;
    return n;
}

// Exact sine and cosine at the quarter turns, so that a rotation of 90
// degrees gives a matrix of exact zeros and ones.
void sinCosDegrees(double deg, double& s, double& c) {
    // Only these exact inputs take the table path; rotation_ is already normalised, so 180 and
    // -180 are the only half turns that can arrive here.
    if (deg == 0) s = 0, c = 1;
    else if (deg == 90) s = 1, c = 0;
    else if (deg == -90) s = -1, c = 0;
    else if (deg == 180 || deg == -180) s = 0, c = -1;
    else {
        const double r = deg * (M_PI / 180.0);
        s = std::sin(r);
        c = std::cos(r);
    }
}

// The scale that makes `extent * |scale|` come out as exactly `target` when
// the doubles allow it, so that a width written is the width read back.
double scaleFor(double target, double extent) {
    // Starts from the plain quotient and nudges it by at most four representable doubles toward
    // the target. Example: target 100 over extent 30 gives 3.333…; if that times 30 rounds below
    // 100, the next step moves s up one double, and the loop stops once the product equals 100 or
    // after four tries.
    double s = target / extent;
    for (int i = 0; i < 4 && s * extent != target; ++i)
        s = std::nextafter(s, s * extent < target ? INFINITY : -INFINITY);
    return s;
}

}  // namespace

// fmod keeps the sign of deg, so r starts inside -360..360 and one correction brings it into
// range: 270 gives -90 and -190 gives 170, while 180 and -180 are both left alone because the
// tests are strict.
double normaliseRotation(double deg) {
    double r = std::fmod(deg, 360.0);
    if (r > 180) r -= 360;
    else if (r < -180) r += 360;
    return r;
}

// Auto-named objects take the next value of the shared counter.
DisplayObject::DisplayObject() : name_("instance" + std::to_string(++instanceCounter())) {}

// Used by the stage: the counter is not advanced and name_ stays empty.
DisplayObject::DisplayObject(NoAutoName) {}

DisplayObject::~DisplayObject() {
    // Drops the mask's back-link to this object.
    if (mask_) mask_->maskOwner_.reset();
}

// ---------------------------------------------------------------- placement

void DisplayObject::setScaleX(double v) {
    // NaN is dropped but infinities are stored; the matrix is only marked dirty here and rebuilt
    // by matrix() on the next read.
    if (std::isnan(v)) return;
    scaleX_ = v;
    matrixDirty_ = true;
}

void DisplayObject::setScaleY(double v) {
    if (std::isnan(v)) return;
    scaleY_ = v;
    matrixDirty_ = true;
}

void DisplayObject::setRotation(double deg) {
    // Infinities are rejected as well as NaN, because fmod of an infinity yields NaN.
    if (!std::isfinite(deg)) return;
    rotation_ = normaliseRotation(deg);
    matrixDirty_ = true;
}

// Rotation turns both matrix columns, and skew_ adds its extra radians only to the angle used for
// c and d. Example: rotation 90, scaleX 2, scaleY 1 and no skew give a=0, b=2, c=-1, d=0 exactly,
// thanks to sinCosDegrees.
void DisplayObject::rebuildMatrix() const {
    double sy, cy, sx, cx;
    sinCosDegrees(rotation_, sy, cy);
    if (skew_ == 0) sx = sy, cx = cy;
    else {
        const double r = rotation_ * (M_PI / 180.0) + skew_;
        sx = std::sin(r);
        cx = std::cos(r);
    }
    matrix_.a = scaleX_ * cy;
    matrix_.b = scaleX_ * sy;
    matrix_.c = -scaleY_ * sx;
    matrix_.d = scaleY_ * cx;
    matrix_.tx = x_;
    matrix_.ty = y_;
    matrixDirty_ = false;
}

const MatrixData& DisplayObject::matrix() const {
    // Lazy rebuild: several scale or rotation writes in a row cost a single rebuild.
    if (matrixDirty_) rebuildMatrix();
    return matrix_;
}

void DisplayObject::setMatrix(const MatrixData& m) {
    // The assigned matrix is kept as it is and the placement values are derived from it, so
    // matrix() returns m itself afterwards without a rebuild.
    matrix_ = m;
    matrixDirty_ = false;
    x_ = m.tx;
    y_ = m.ty;
    // The scales are the lengths of the two columns. A pure quarter turn (a=0, b=1, c=-1, d=0)
    // gives scaleX=scaleY=1, rotation 90 and skew 0.
    scaleX_ = std::hypot(m.a, m.b);
    scaleY_ = std::hypot(m.c, m.d);
    const double skewY = std::atan2(m.b, m.a);
    double skewX;
    // A negative determinant means a mirror; putting it into scaleY keeps the rotation taken from
    // the x column. Example: a=1, b=0, c=0, d=-1 gives scaleX 1, scaleY -1, rotation 0 and skew 0.
    if (m.a * m.d - m.b * m.c < 0) {
        // A mirrored matrix: keep the mirror in the y scale.
        scaleY_ = -scaleY_;
        skewX = std::atan2(m.c, -m.d);
    } else {
        skewX = std::atan2(-m.c, m.d);
    }
    rotation_ = normaliseRotation(skewY * (180.0 / M_PI));
    // The skew difference is wrapped into -π..π, and values within 1e-12 of zero become exactly 0.
    // A plain rotation then stays axis-free of skew, so axisAligned() and the sinCosDegrees path
    // in rebuildMatrix still apply after a round trip.
    double skew = skewX - skewY;
    if (skew > M_PI) skew -= 2 * M_PI;
    else if (skew < -M_PI) skew += 2 * M_PI;
    skew_ = std::fabs(skew) < 1e-12 ? 0 : skew;
}

// Exact comparisons: only in this case do local bounds times the plain scales equal the
// transformed bounds.
bool DisplayObject::axisAligned() const { return rotation_ == 0 && skew_ == 0; }

MatrixData DisplayObject::concatenatedMatrix() const {
    MatrixData m = matrix();
    // Folds in each ancestor's matrix, from the nearest parent up to the top; with no parent the
    // result is just the local matrix.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = MatrixData::multiply(m, p->matrix());
    return m;
}

double DisplayObject::width() const {
    // Fast path: with no rotation or skew the width is the local extent times |scaleX|, so local
    // bounds 0..50 with scaleX -2 read as 100. Otherwise the content is mapped through the full
    // matrix and the width of that box is taken.
    if (axisAligned()) {
        BoundsBox b = localBounds(true);
        return b.empty ? 0 : (b.xMax - b.xMin) * std::fabs(scaleX_);
    }
    BoundsBox b;
    addContentBounds(b, matrix(), true);
    return b.empty ? 0 : b.xMax - b.xMin;
}

double DisplayObject::height() const {
    if (axisAligned()) {
        BoundsBox b = localBounds(true);
        return b.empty ? 0 : (b.yMax - b.yMin) * std::fabs(scaleY_);
    }
    BoundsBox b;
    addContentBounds(b, matrix(), true);
    return b.empty ? 0 : b.yMax - b.yMin;
}

// A negative or NaN size is ignored; an object without content cannot be sized.
void DisplayObject::setWidth(double v) {
    if (!(v >= 0)) return;
    if (axisAligned()) {
        BoundsBox b = localBounds(true);
        const double extent = b.empty ? 0 : b.xMax - b.xMin;
        if (extent == 0) return;
        // scaleFor picks a scale whose product with the extent reads back as exactly v, and the
        // sign of the current scale is kept so that a mirrored object stays mirrored.
        const double s = scaleFor(v, extent);
        setScaleX(scaleX_ < 0 ? -s : s);
        return;
    }
    // Rotated or skewed bounds are not a plain multiple of scaleX, so scaleX is multiplied by the
    // ratio of wanted to current width: a current width of 80 with v = 40 halves it.
    const double current = width();
    if (current == 0) return;
    setScaleX(scaleX_ * (v / current));
}

void DisplayObject::setHeight(double v) {
    // Same steps as setWidth, on the y extent and scaleY.
    if (!(v >= 0)) return;
    if (axisAligned()) {
        BoundsBox b = localBounds(true);
        const double extent = b.empty ? 0 : b.yMax - b.yMin;
        if (extent == 0) return;
        const double s = scaleFor(v, extent);
        setScaleY(scaleY_ < 0 ? -s : s);
        return;
    }
    const double current = height();
    if (current == 0) return;
    setScaleY(scaleY_ * (v / current));
}

// ---------------------------------------------------------------- appearance

ColorTransformData DisplayObject::concatenatedColorTransform() const {
    // Starts from the own transform and combines each ancestor's transform with it through
    // concatInner, nearest parent first.
    ColorTransformData ct = colorTransform_;
    for (const DisplayObject* p = parent_; p; p = p->parent_) ct = p->colorTransform_.concatInner(ct);
    return ct;
}

std::shared_ptr<Array> DisplayObject::filters() const {
    // Each filter is cloned, so changing the returned array or its filters never reaches filters_,
    // which the renderer reads.
    auto a = Array::make();
    for (auto& f : filters_) a->push(Value(f->clone()));
    return a;
}

void DisplayObject::setFilters(const Value& list) {
    if (list.isNullish()) {
        filters_.clear();
        return;
    }
    auto arr = list.asArray();
    if (!arr) throw ArgumentError("Parameter filters must be an Array of BitmapFilter objects.", 2005);
    // Copies are gathered in a local vector and assigned only after every element has passed, so a
    // throw at element i leaves the current filters untouched.
    std::vector<BitmapFilterPtr> copies;
    for (size_t i = 0; i < arr->length(); ++i) {
        auto f = arr->getIndex(i).as<BitmapFilter>();
        if (!f) throw ArgumentError("Parameter " + std::to_string(i) + " of filters is not a BitmapFilter.", 2005);
        copies.push_back(f->clone());
    }
    filters_ = std::move(copies);
}

std::shared_ptr<Transform> DisplayObject::transform() {
    // Builds a new Transform on each call, holding a shared pointer to this object;
    // shared_from_this requires the object to be owned by a shared_ptr.
    return std::make_shared<Transform>(std::static_pointer_cast<DisplayObject>(shared_from_this()));
}

void DisplayObject::setTransform(const Transform& t) {
    // A Transform with no target, or one targeting this object, changes nothing. Otherwise the
    // target's matrix goes through setMatrix, so the placement values are derived again.
    if (!t.target() || t.target().get() == this) return;
    setMatrix(t.target()->matrix());
    colorTransform_ = t.target()->colorTransform_;
}

void DisplayObject::setMask(const std::shared_ptr<DisplayObject>& m) {
    // Masking an object with itself is ignored. The old mask's back-link is cleared first so that
    // it stops counting as a mask.
    if (m.get() == this) return;
    if (mask_) mask_->maskOwner_.reset();
    mask_ = m;
    if (!m) return;
    // An object masks one object at a time: the previous owner loses it.
    if (auto owner = m->maskOwner_.lock(); owner && owner.get() != this) owner->mask_.reset();
    // The back-link is weak, so a mask does not keep its owner alive.
    m->maskOwner_ = std::static_pointer_cast<DisplayObject>(shared_from_this());
}

// ---------------------------------------------------------------- tree

std::shared_ptr<DisplayObjectContainer> DisplayObject::parent() const {
    // parent_ is a raw pointer; the shared pointer is recovered from the parent itself, which must
    // be owned by a shared_ptr.
    if (!parent_) return nullptr;
    return std::static_pointer_cast<DisplayObjectContainer>(parent_->shared_from_this());
}

std::shared_ptr<EventDispatcher> DisplayObject::eventParent() const { return parent(); }

bool DisplayObject::onStage() const {
    // Climbs to the top of the tree; only a stage at the top counts as being on stage.
    const DisplayObject* top = this;
    while (top->parent_) top = top->parent_;
    return top->isStage();
}

std::shared_ptr<Stage> DisplayObject::stage() const {
    const DisplayObject* top = this;
    while (top->parent_) top = top->parent_;
    if (!top->isStage()) return nullptr;
    return std::static_pointer_cast<Stage>(std::const_pointer_cast<ScriptObject>(top->shared_from_this()));
}

std::shared_ptr<DisplayObject> DisplayObject::root() const {
    // Example: for stage > A > B > this, the walk stops at A, whose parent is the stage, and
    // returns A. If the top of the tree is not a stage, the result is null.
    if (isStage()) return std::static_pointer_cast<DisplayObject>(std::const_pointer_cast<ScriptObject>(shared_from_this()));
    const DisplayObject* below = this;
    while (below->parent_ && !below->parent_->isStage()) below = below->parent_;
    if (!below->parent_) return nullptr;
    return std::static_pointer_cast<DisplayObject>(std::const_pointer_cast<ScriptObject>(below->shared_from_this()));
}

// A plain object has no children, so its subtree is the object itself; containers override this.
void DisplayObject::forEachInSubtree(const std::function<void(DisplayObject&)>& f) { f(*this); }

// ---------------------------------------------------------------- geometry

void DisplayObject::addContentBounds(BoundsBox&, const MatrixData&, bool) const {}

// No content by default: a plain object adds nothing to bounds and is never hit, and subclasses
// that draw override both.
bool DisplayObject::hitContent(const PointData&, const PointData&, bool) const { return false; }

BoundsBox DisplayObject::localBounds(bool withStrokes) const {
    BoundsBox b;
    addContentBounds(b, MatrixData{}, withStrokes);
    return b;
}

RectData DisplayObject::boundsIn(const DisplayObject* target, bool withStrokes) const {
    MatrixData m;
    // When target is this, the identity is used. Otherwise content goes from own space to root
    // space, and for a non-null target it continues through the inverse of the target's full
    // matrix into the target's space.
    if (target != this) {
        m = concatenatedMatrix();
        if (target) m = MatrixData::multiply(m, target->concatenatedMatrix().inverted());
    }
    BoundsBox b;
    addContentBounds(b, m, withStrokes);
    return b.rect();
}

std::shared_ptr<Rectangle> DisplayObject::getBounds(const std::shared_ptr<DisplayObject>& target) const {
    return Rectangle::make(boundsIn(target.get(), true));
}

std::shared_ptr<Rectangle> DisplayObject::getRect(const std::shared_ptr<DisplayObject>& target) const {
    return Rectangle::make(boundsIn(target.get(), false));
}

PointData DisplayObject::localToGlobal(PointData p) const { return concatenatedMatrix().apply(p.x, p.y); }

PointData DisplayObject::globalToLocal(PointData p) const { return concatenatedMatrix().inverted().apply(p.x, p.y); }

bool DisplayObject::hitTestPoint(double x, double y, bool shapeFlag) const {
    // Without shapeFlag the point is tested against the bounding box in root space and the mask is
    // not consulted. With shapeFlag the point must also fall on the mask's shapes.
    if (!shapeFlag) return boundsIn(nullptr).contains(x, y);
    if (mask_ && !mask_->hitTestPoint(x, y, true)) return false;
    return hitContent(globalToLocal({x, y}), {x, y}, true);
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    RectData a = boundsIn(nullptr), b = other.boundsIn(nullptr);
    if (a.isEmpty() || b.isEmpty()) return false;
    // Strict comparisons: boxes that only touch along an edge do not count as overlapping.
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

double DisplayObject::mouseX() const {
    auto s = stage();
    // Off the display list the current stage's pointer is used; with no stage at all, the result
    // is 0.
    if (!s) s = Stage::current();
    if (!s) return 0;
    return globalToLocal({s->pointerX(), s->pointerY()}).x;
}

double DisplayObject::mouseY() const {
    auto s = stage();
    if (!s) s = Stage::current();
    if (!s) return 0;
    return globalToLocal({s->pointerX(), s->pointerY()}).y;
}

DisplayObject::Pick DisplayObject::pick(const PointData& parentPoint, const PointData& global) {
    // Invisible objects and objects serving as masks are never picked, and a mask that misses the
    // global point hides everything under it.
    if (!visible_ || isMask()) return {};
    if (mask_ && !mask_->hitTestPoint(global.x, global.y, true)) return {};
    // The point arrives in the parent's space; the inverse of the local matrix brings it into this
    // object's space for pickLocal.
    return pickLocal(matrix().inverted().apply(parentPoint.x, parentPoint.y), global);
}

DisplayObject::Pick DisplayObject::pickLocal(const PointData& local, const PointData& global) {
    // The base type takes no input, so a hit is reported as Content and the container decides who
    // receives the event.
    if (hitContent(local, global, true)) return {PickKind::Content, nullptr};
    return {};
}

// ---------------------------------------------------------------- by name

bool DisplayObject::getBuiltin(std::string_view n, Value& out) const {
    // Returns false for names it does not know, so the caller can try other lookups. Width,
    // height, mouse and tree properties are computed on each read.
    if (n == "x") out = x_;
    else if (n == "y") out = y_;
    else if (n == "scaleX") out = scaleX_;
    else if (n == "scaleY") out = scaleY_;
    else if (n == "rotation") out = rotation_;
    else if (n == "alpha") out = alpha();
    else if (n == "visible") out = visible_;
    else if (n == "name") out = name_;
    else if (n == "width") out = width();
    else if (n == "height") out = height();
    else if (n == "mouseX") out = mouseX();
    else if (n == "mouseY") out = mouseY();
    else if (n == "parent") out = Value(parent());
    else if (n == "root") out = Value(root());
    else if (n == "stage") out = Value(stage());
    else if (n == "mask") out = Value(mask_);
    else if (n == "filters") out = Value(filters());
    else if (n == "transform") out = Value(const_cast<DisplayObject*>(this)->transform());
    else if (n == "blendMode") out = blendMode_;
    else if (n == "cacheAsBitmap") out = cacheAsBitmap_;
    else return false;
    return true;
}

bool DisplayObject::setBuiltin(std::string_view n, const Value& v) {
    // Values go through the same setters as native calls, so NaN, and negative sizes, are ignored
    // here as well.
    if (n == "x") setX(v.toNumber());
    else if (n == "y") setY(v.toNumber());
    else if (n == "scaleX") setScaleX(v.toNumber());
    else if (n == "scaleY") setScaleY(v.toNumber());
    else if (n == "rotation") setRotation(v.toNumber());
    else if (n == "alpha") setAlpha(v.toNumber());
    else if (n == "visible") setVisible(v.toBoolean());
    else if (n == "name") {
        // Null or undefined is an error for name; any other value is converted with toString.
        if (v.isNullish()) throw TypeError("Parameter name must be non-null.", 2007);
        setName(v.toString());
    } else if (n == "width") setWidth(v.toNumber());
    else if (n == "height") setHeight(v.toNumber());
    else if (n == "mask") {
        // Null clears the mask, while a non-null value that is not a display object throws before
        // anything changes.
        if (!v.isNullish() && !v.as<DisplayObject>()) throw TypeError("Parameter mask must be a DisplayObject.", 1034);
        setMask(v.as<DisplayObject>());
    } else if (n == "filters") setFilters(v);
    else if (n == "transform") {
        auto t = v.as<Transform>();
        if (!t) throw TypeError("Parameter transform must be non-null.", 2007);
        setTransform(*t);
    } else if (n == "blendMode") setBlendMode(v.toString());
    else if (n == "cacheAsBitmap") setCacheAsBitmap(v.toBoolean());
    else if (nameIn(n, {"mouseX", "mouseY", "parent", "root", "stage"})) throwReadOnly(n, className());
    else return false;
    return true;
}

bool DisplayObject::hasBuiltin(std::string_view n) const {
    // Lists the same twenty names that getBuiltin answers, the read-only ones included.
    return nameIn(n, {"x", "y", "scaleX", "scaleY", "rotation", "alpha", "visible", "name", "width", "height",
                      "mouseX", "mouseY", "parent", "root", "stage", "mask", "filters", "transform", "blendMode",
                      "cacheAsBitmap"});
}

}  // namespace rt
