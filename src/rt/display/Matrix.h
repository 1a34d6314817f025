/*
 * A script-visible 2D affine matrix whose six public fields are its whole state. Most operations
 * convert to MatrixData, compute there and write the result back through setData. Script reads and
 * writes by name go straight to these fields.
 */
#pragma once
// A 2D affine matrix as scripts see it (a, b, c, d, tx, ty by name).
#include <memory>

#include "GeomData.h"
#include "Point.h"

namespace rt {

class Matrix : public ScriptObject {
public:
    // With all the defaults this is the identity, {1, 0, 0, 1, 0, 0}.
    Matrix(double a = 1, double b = 0, double c = 0, double d = 1, double tx = 0, double ty = 0)
        : a(a), b(b), c(c), d(d), tx(tx), ty(ty) {}
    explicit Matrix(const MatrixData& m) : Matrix(m.a, m.b, m.c, m.d, m.tx, m.ty) {}
    static std::shared_ptr<Matrix> make(const MatrixData& m = {}) { return std::make_shared<Matrix>(m); }

    std::string className() const override { return "Matrix"; }
    bool isDynamic() const override { return false; }
    std::string toString() const override;

    double a, b, c, d, tx, ty;

    MatrixData data() const { return {a, b, c, d, tx, ty}; }
    void setData(const MatrixData& m) { a = m.a, b = m.b, c = m.c, d = m.d, tx = m.tx, ty = m.ty; }

    void identity() { setData({}); }
    // This matrix followed by m.
    void concat(const Matrix& m) { setData(MatrixData::multiply(data(), m.data())); }
    void invert() { setData(data().inverted()); }
    // Only shifts tx and ty, unlike scale and rotate, which also transform the existing
    // translation.
    void translate(double dx, double dy) { tx += dx, ty += dy; }
    void scale(double sx, double sy);
    void rotate(double radians);
    void createBox(double scaleX, double scaleY, double rotation = 0, double tx = 0, double ty = 0);
    void createGradientBox(double width, double height, double rotation = 0, double tx = 0, double ty = 0);
    // Returns a new Point and leaves p unchanged.
    std::shared_ptr<Point> transformPoint(const Point& p) const { return Point::make(data().apply(p.x, p.y)); }
    std::shared_ptr<Point> deltaTransformPoint(const Point& p) const { return Point::make(data().applyDelta(p.x, p.y)); }
    // The copy is independent: later changes to either matrix do not affect the other.
    std::shared_ptr<Matrix> clone() const { return make(data()); }
    void copyFrom(const Matrix& m) { setData(m.data()); }
    void setTo(double na, double nb, double nc, double nd, double ntx, double nty) { setData({na, nb, nc, nd, ntx, nty}); }

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;
};

using MatrixPtr = std::shared_ptr<Matrix>;

}  // namespace rt
