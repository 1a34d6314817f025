/*
 * Implements the arithmetic of the plain geometry values. Matrices compose and invert, colour
 * transforms nest and convert to and from a tint colour, and BoundsBox grows from points, other
 * boxes or transformed rectangles. Everything works by value except BoundsBox, which changes in
 * place and uses its empty flag to tell whether any point has been added.
 */
#include "GeomData.h"

#include <algorithm>
#include <cmath>

namespace rt {

// Row-vector composition: a point goes through m, then n. Example: m translates by (5, 0) and n
// scales by 2, so r.tx = 5 * 2 + 0 = 10, and the point (0, 0) ends at (10, 0).
MatrixData MatrixData::multiply(const MatrixData& m, const MatrixData& n) {
    MatrixData r;
    r.a = m.a * n.a + m.b * n.c;
    r.b = m.a * n.b + m.b * n.d;
    r.c = m.c * n.a + m.d * n.c;
    r.d = m.c * n.b + m.d * n.d;
    r.tx = m.tx * n.a + m.ty * n.c + n.tx;
    r.ty = m.tx * n.b + m.ty * n.d + n.ty;
    return r;
}

MatrixData MatrixData::inverted() const {
    const double det = a * d - b * c;
    MatrixData r;
    // A NaN or infinite determinant also takes the singular branch, so no division produces NaN.
    if (det == 0 || !std::isfinite(det)) {
        r.a = r.b = r.c = r.d = 0;
        r.tx = -tx;
        r.ty = -ty;
        return r;
    }
    // Example: a = d = 2, tx = 10 gives det = 4, r.a = r.d = 0.5 and r.tx = -(0.5 * 10) = -5,
    // which maps (10, 0) back to (0, 0).
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

ColorTransformData ColorTransformData::concatInner(const ColorTransformData& in) const {
    ColorTransformData r;
    r.redMultiplier = redMultiplier * in.redMultiplier;
    r.greenMultiplier = greenMultiplier * in.greenMultiplier;
    r.blueMultiplier = blueMultiplier * in.blueMultiplier;
    r.alphaMultiplier = alphaMultiplier * in.alphaMultiplier;
    // The inner offset is scaled by this transform's multiplier before this offset is added.
    // Example: inner redOffset 10, outer redMultiplier 0.5 and redOffset 20 give 20 + 0.5 * 10 =
    // 25.
    r.redOffset = redOffset + redMultiplier * in.redOffset;
    r.greenOffset = greenOffset + greenMultiplier * in.greenOffset;
    r.blueOffset = blueOffset + blueMultiplier * in.blueOffset;
    r.alphaOffset = alphaOffset + alphaMultiplier * in.alphaOffset;
    return r;
}

static uint32_t channelByte(double v) {
    // Truncates toward zero and keeps the low byte, so NaN and infinity give 0, 255.9 gives 255,
    // 256 gives 0, and -1 gives 255.
    const int32_t i = static_cast<int32_t>(std::isfinite(v) ? std::trunc(v) : 0);
    return static_cast<uint32_t>(i) & 0xFF;
}

uint32_t ColorTransformData::color() const {
    return (channelByte(redOffset) << 16) | (channelByte(greenOffset) << 8) | channelByte(blueOffset);
}

void ColorTransformData::setColor(uint32_t rgb) {
    redOffset = (rgb >> 16) & 0xFF;
    greenOffset = (rgb >> 8) & 0xFF;
    blueOffset = rgb & 0xFF;
    redMultiplier = greenMultiplier = blueMultiplier = 0;
}

// Compares every field with a default-constructed transform: multipliers 1, offsets 0.
bool ColorTransformData::isIdentity() const { return *this == ColorTransformData{}; }

void BoundsBox::add(double x, double y) {
    // The first point sets the box outright; without the flag the zero start values would pull
    // every box to include the origin.
    if (empty) {
        xMin = xMax = x;
        yMin = yMax = y;
        empty = false;
        return;
    }
    xMin = std::min(xMin, x);
    xMax = std::max(xMax, x);
    yMin = std::min(yMin, y);
    yMax = std::max(yMax, y);
}

void BoundsBox::add(const BoundsBox& o) {
    if (o.empty) return;
    // Two opposite corners are enough because both boxes are axis-aligned.
    add(o.xMin, o.yMin);
    add(o.xMax, o.yMax);
}

void BoundsBox::addRect(const RectData& r, const MatrixData& m) {
    const double xs[2] = {r.x, r.x + r.width};
    const double ys[2] = {r.y, r.y + r.height};
    // Each of the four corners is mapped, because under rotation or skew any corner can become the
    // new extreme.
    for (double x : xs)
        for (double y : ys) {
            PointData p = m.apply(x, y);
            add(p.x, p.y);
        }
}

void BoundsBox::addBox(const BoundsBox& b, const MatrixData& m) {
    if (b.empty) return;
    // Maps the box, not the content inside it, so under rotation the result can be larger than the
    // content's own transformed box.
    addRect(RectData{b.xMin, b.yMin, b.xMax - b.xMin, b.yMax - b.yMin}, m);
}

}  // namespace rt
