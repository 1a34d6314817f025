/*
 * Works on the six fields of a 2D affine matrix, which maps a point to (a x + c y + tx, b x + d y
 * + ty). The prepend helpers rewrite the matrix so that the new transformation acts on coordinates
 * before the existing one does, while skew concatenates after it. Results go into a given object
 * when one is passed, otherwise into a new one.
 */
#include "framework/utils/MatrixUtils.h"

#include <cmath>

namespace marbek {

namespace {

rt::Matrix skewMatrix(double skewX, double skewY) {
    // The x axis goes to (cos skewY, sin skewY) and the y axis to (−sin skewX, cos skewX).
    return rt::Matrix(std::cos(skewY), std::sin(skewY), -std::sin(skewX), std::cos(skewX), 0, 0);
}

}  // namespace

std::shared_ptr<rt::Matrix3D> MatrixUtils::convertTo3D(const rt::Matrix& matrix, std::shared_ptr<rt::Matrix3D> resultMatrix) {
    if (!resultMatrix) resultMatrix = rt::Matrix3D::make();
    auto& raw = resultMatrix->rawData;
    // Reset to identity first, so a reused result keeps nothing of its old contents; the 2×2 part
    // fills indices 0, 1, 4 and 5, the translation 12 and 13.
    raw = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    raw[0] = matrix.a;
    raw[1] = matrix.b;
    raw[4] = matrix.c;
    raw[5] = matrix.d;
    raw[12] = matrix.tx;
    raw[13] = matrix.ty;
    return resultMatrix;
}

std::shared_ptr<rt::Point> MatrixUtils::transformCoords(const rt::Matrix& matrix, double x, double y,
                                                        std::shared_ptr<rt::Point> resultPoint) {
    if (!resultPoint) resultPoint = rt::Point::make();
    resultPoint->x = matrix.a * x + matrix.c * y + matrix.tx;
    resultPoint->y = matrix.d * y + matrix.b * x + matrix.ty;
    return resultPoint;
}

void MatrixUtils::skew(rt::Matrix& matrix, double skewX, double skewY) { matrix.concat(skewMatrix(skewX, skewY)); }

void MatrixUtils::prependMatrix(rt::Matrix& base, const rt::Matrix& prep) {
    // base × prep: prep's translation passes through base's linear part before base's own
    // translation is added.
    base.setTo(base.a * prep.a + base.c * prep.b, base.b * prep.a + base.d * prep.b, base.a * prep.c + base.c * prep.d,
               base.b * prep.c + base.d * prep.d, base.tx + base.a * prep.tx + base.c * prep.ty,
               base.ty + base.b * prep.tx + base.d * prep.ty);
}

void MatrixUtils::prependTranslation(rt::Matrix& matrix, double tx, double ty) {
    // Example: with a = d = 2, prependTranslation(3, 0) adds 6 to tx, the translation scaled by
    // the existing matrix.
    matrix.tx += matrix.a * tx + matrix.c * ty;
    matrix.ty += matrix.b * tx + matrix.d * ty;
}

void MatrixUtils::prependScale(rt::Matrix& matrix, double sx, double sy) {
    // The x column is scaled by sx and the y column by sy; tx and ty stay, so the translation is
    // not scaled.
    matrix.a *= sx;
    matrix.b *= sx;
    matrix.c *= sy;
    matrix.d *= sy;
}

void MatrixUtils::prependRotation(rt::Matrix& matrix, double angle) {
    const double s = std::sin(angle), c = std::cos(angle);
    prependMatrix(matrix, rt::Matrix(c, s, -s, c, 0, 0));
}

void MatrixUtils::prependSkew(rt::Matrix& matrix, double skewX, double skewY) { prependMatrix(matrix, skewMatrix(skewX, skewY)); }

}  // namespace marbek
