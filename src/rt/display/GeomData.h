#pragma once
// Plain geometry values used inside the display list and by the renderer:
// points, rectangles, affine matrices, colour transforms and bounds
// accumulators. The script-facing classes (Point, Rectangle, Matrix,
// ColorTransform) wrap these.
#include <cstdint>

namespace rt {

struct PointData {
    double x = 0, y = 0;
};

struct RectData {
    double x = 0, y = 0, width = 0, height = 0;
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    bool operator==(const RectData&) const = default;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct MatrixData {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    PointData apply(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    PointData applyDelta(double x, double y) const { return {a * x + c * y, b * x + d * y}; }
    // The matrix that applies `first`, then `then`.
    static MatrixData multiply(const MatrixData& first, const MatrixData& then);
    // The inverse; a singular matrix inverts to one that maps everything to
    // the translation's negation with zero scale (never NaN).
    MatrixData inverted() const;
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    bool operator==(const MatrixData&) const = default;
};

struct ColorTransformData {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    // Applies `inner` first, then this one (as nested display objects do).
    ColorTransformData concatInner(const ColorTransformData& inner) const;
    // The 24-bit colour of the offsets (red, green, blue bytes).
    uint32_t color() const;
    // Tints fully to a 24-bit colour: offsets take the bytes, multipliers drop to 0; alpha unchanged.
    void setColor(uint32_t rgb);
    bool isIdentity() const;
    bool operator==(const ColorTransformData&) const = default;
};

// Accumulates the axis-aligned box around points; empty until the first point.
struct BoundsBox {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool empty = true;

    void add(double x, double y);
    void add(const BoundsBox& o);
    // Adds the four corners of a local rectangle mapped through a matrix.
    void addRect(const RectData& r, const MatrixData& m);
    void addBox(const BoundsBox& b, const MatrixData& m);
    RectData rect() const { return empty ? RectData{} : RectData{xMin, yMin, xMax - xMin, yMax - yMin}; }
};

}  // namespace rt
