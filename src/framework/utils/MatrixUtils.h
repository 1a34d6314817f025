#pragma once
// Helpers for 2D affine matrices, beside RectangleUtils. "Prepend" applies
// the new transformation before the matrix's own (to the untransformed
// coordinates); skew appends one after it. Angles are in radians; a skew by
// (skewX, skewY) turns the y axis by skewX and the x axis by skewY.
#include <memory>

#include "rt/display/Matrix.h"
#include "rt/display/Matrix3D.h"
#include "rt/display/Point.h"

namespace marbek {

class MatrixUtils {
public:
    MatrixUtils() = delete;  // static operations only

    // The matrix as a 3D one (identity elsewhere), into resultMatrix when given.
    static std::shared_ptr<rt::Matrix3D> convertTo3D(const rt::Matrix& matrix,
                                                     std::shared_ptr<rt::Matrix3D> resultMatrix = nullptr);
    // (a x + c y + tx, d y + b x + ty), into resultPoint when given.
    static std::shared_ptr<rt::Point> transformCoords(const rt::Matrix& matrix, double x, double y,
                                                      std::shared_ptr<rt::Point> resultPoint = nullptr);
    static void skew(rt::Matrix& matrix, double skewX, double skewY);
    // base becomes base with prep applied before it.
    static void prependMatrix(rt::Matrix& base, const rt::Matrix& prep);
    static void prependTranslation(rt::Matrix& matrix, double tx, double ty);
    static void prependScale(rt::Matrix& matrix, double sx, double sy);
    static void prependRotation(rt::Matrix& matrix, double angle);
    static void prependSkew(rt::Matrix& matrix, double skewX, double skewY);
};

}  // namespace marbek
