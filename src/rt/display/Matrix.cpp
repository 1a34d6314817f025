/*
 * Implements the Matrix operations that need trigonometry or formatting, plus script access to its
 * six fields by name. Compound operations convert to MatrixData with data(), compute there and
 * write the result back with setData.
 */
#include "Matrix.h"

#include <cmath>

#include "PropertyNames.h"

namespace rt {

std::string Matrix::toString() const {
    return "(a=" + numberToString(a) + ", b=" + numberToString(b) + ", c=" + numberToString(c) + ", d=" +
           numberToString(d) + ", tx=" + numberToString(tx) + ", ty=" + numberToString(ty) + ")";
}

void Matrix::scale(double sx, double sy) {
    // Scales after the existing transform, so the translation scales too. For example, tx=10 with
    // sx=2 becomes tx=20.
    a *= sx, b *= sy, c *= sx, d *= sy, tx *= sx, ty *= sy;
}

void Matrix::rotate(double q) {
    const double cs = std::cos(q), sn = std::sin(q);
    // Multiplies in the same order as concat: the current transform followed by a rotation of q
    // radians.
    setData(MatrixData::multiply(data(), MatrixData{cs, sn, -sn, cs, 0, 0}));
}

void Matrix::createBox(double sx, double sy, double rotation, double ntx, double nty) {
    const double cs = std::cos(rotation), sn = std::sin(rotation);
    // Replaces the whole matrix rather than combining with it. With rotation 0 the result is {sx,
    // 0, 0, sy, ntx, nty}.
    setData({cs * sx, sn * sy, -sn * sx, cs * sy, ntx, nty});
}

void Matrix::createGradientBox(double w, double h, double rotation, double ntx, double nty) {
    // A gradient spans 1638.4 units in its own space.
    createBox(w / 1638.4, h / 1638.4, rotation, ntx + w / 2, nty + h / 2);
}

bool Matrix::getBuiltin(std::string_view name, Value& out) const {
    if (name == "a") out = a;
    else if (name == "b") out = b;
    else if (name == "c") out = c;
    else if (name == "d") out = d;
    else if (name == "tx") out = tx;
    else if (name == "ty") out = ty;
    else return false;
    return true;
}

bool Matrix::setBuiltin(std::string_view name, const Value& v) {
    // The value is converted before the name is checked. Unknown names return false so the caller
    // can handle them.
    const double n = v.toNumber();
    if (name == "a") a = n;
    else if (name == "b") b = n;
    else if (name == "c") c = n;
    else if (name == "d") d = n;
    else if (name == "tx") tx = n;
    else if (name == "ty") ty = n;
    else return false;
    return true;
}

bool Matrix::hasBuiltin(std::string_view name) const { return nameIn(name, {"a", "b", "c", "d", "tx", "ty"}); }

}  // namespace rt
