/*
 * Tweens a colour-matrix filter. onInitTween takes the end matrix from "matrix", or else composes
 * it from the identity (or from the current matrix when "relative" is set) through brightness,
 * contrast, hue, saturation, threshold and colorize, in that order. An EndArrayPlugin moves
 * _matrix toward that end each frame, and _matrix is then written back into the filter.
 */
#include "tween/plugins/ColorMatrixFilterPlugin.h"

#include <cmath>

#include "rt/display/ColorMatrixFilter.h"

namespace tween {

const ColorMatrixFilterPlugin::Matrix ColorMatrixFilterPlugin::_idMatrix = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
                                                                            0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
// Empty, so no filter property is tweened by name; the matrix is tweened separately.
const std::vector<std::string> ColorMatrixFilterPlugin::_propNames = {};

namespace {

using Matrix = ColorMatrixFilterPlugin::Matrix;
constexpr double R = ColorMatrixFilterPlugin::_lumR;
constexpr double G = ColorMatrixFilterPlugin::_lumG;
constexpr double B = ColorMatrixFilterPlugin::_lumB;

std::shared_ptr<rt::Array> toArray(const Matrix& m) {
    auto a = rt::Array::make();
    for (double v : m) a->push(v);
    return a;
}

Matrix toMatrix(const rt::Array& a) {
    Matrix m;
    m.reserve(a.length());
    for (size_t i = 0; i < a.length(); ++i) m.push_back(a.getIndex(i).toNumber());
    return m;
}

}  // namespace

Matrix ColorMatrixFilterPlugin::applyMatrix(const Matrix& m, const Matrix& m2) {
    // If either matrix has fewer than 20 entries, m2 is returned unchanged. Only the first four
    // rows of m are read, so the fifth row of the 25-entry hue and brightness matrices is ignored.
    if (m.size() < 20 || m2.size() < 20) return m2;
    Matrix result(20);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            const int i = 5 * y;
            // Row y of the result is row y of m applied to the columns of m2, so m acts after m2.
            // The offset column adds m's offset truncated by toInt32, so a brightness offset of
            // 50.5 becomes 50.
            result[i + x] = m[i] * m2[x] + m[i + 1] * m2[x + 5] + m[i + 2] * m2[x + 10] + m[i + 3] * m2[x + 15] +
                            (x == 4 ? rt::toInt32(m[i + 4]) : 0);
        }
    }
    return result;
}

Matrix ColorMatrixFilterPlugin::colorize(const Matrix& m, double color, double amount) {
    if (std::isnan(color)) return m;
    // A NaN amount means full strength. With color 0xFF0000 and amount 1, i = 0 and only the red
    // row is non-zero, holding the _lumR, _lumG and _lumB weights.
    if (std::isnan(amount)) amount = 1;
    const int32_t c = rt::toInt32(color);
    const double r = ((c >> 16) & 0xFF) / 255.0;
    const double g = ((c >> 8) & 0xFF) / 255.0;
    const double b = (c & 0xFF) / 255.0;
    const double i = 1 - amount;
    const Matrix own = {i + amount * r * R, amount * r * G,     amount * r * B,     0, 0,
                        amount * g * R,     i + amount * g * G, amount * g * B,     0, 0,
                        amount * b * R,     amount * b * G,     i + amount * b * B, 0, 0,
                        0,                  0,                  0,                  1, 0};
    return applyMatrix(own, m);
}

Matrix ColorMatrixFilterPlugin::setThreshold(const Matrix& m, double n) {
    if (std::isnan(n)) return m;
    // Each colour row is the same weighted sum times 256, minus 256 × n, so the three channels
    // come out equal.
    const Matrix own = {256 * R, 256 * G, 256 * B, 0, -256 * n, 256 * R, 256 * G, 256 * B, 0, -256 * n,
                        256 * R, 256 * G, 256 * B, 0, -256 * n, 0,       0,       0,       1, 0};
    return applyMatrix(own, m);
}

Matrix ColorMatrixFilterPlugin::setHue(const Matrix& m, double n) {
    if (std::isnan(n)) return m;
    const double a = n * 0.017453292519943295;
    const double c = std::cos(a), s = std::sin(a);
    const Matrix own = {R + c * (1 - R) - s * R, G - c * G - s * G,       B - c * B + s * (1 - B), 0, 0,
                        R - c * R + 0.143 * s,   G + c * (1 - G) + 0.14 * s, B - c * B - 0.283 * s, 0, 0,
                        R - c * R - s * (1 - R), G - c * G + s * G,       B + c * (1 - B) + s * B, 0, 0,
                        0,                       0,                       0,                       1, 0,
                        0,                       0,                       0,                       0, 1};
    return applyMatrix(own, m);
}

Matrix ColorMatrixFilterPlugin::setBrightness(const Matrix& m, double n) {
    if (std::isnan(n)) return m;
    // n = 1 gives offset 0 (no change); n = 1.5 adds 50 to each colour channel.
    const double c = n * 100 - 100;
    const Matrix own = {1, 0, 0, 0, c, 0, 1, 0, 0, c, 0, 0, 1, 0, c, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    return applyMatrix(own, m);
}

Matrix ColorMatrixFilterPlugin::setSaturation(const Matrix& m, double n) {
    if (std::isnan(n)) return m;
    const double i = 1 - n;
    // n = 1 leaves the identity; n = 0 gives every colour row the same weights.
    const double r = i * R, g = i * G, b = i * B;
    const Matrix own = {r + n, g, b, 0, 0, r, g + n, b, 0, 0, r, g, b + n, 0, 0, 0, 0, 0, 1, 0};
    return applyMatrix(own, m);
}

Matrix ColorMatrixFilterPlugin::setContrast(const Matrix& m, double n) {
    if (std::isnan(n)) return m;
    // n = 0 gives k = 0.01 and offset 126.72; n = 1 gives k = 1.01 and offset −1.28.
    const double k = n + 0.01;
    const double o = 128 * (1 - k);
    const Matrix own = {k, 0, 0, 0, o, 0, k, 0, 0, o, 0, 0, k, 0, o, 0, 0, 0, 1, 0};
    return applyMatrix(own, m);
}

bool ColorMatrixFilterPlugin::onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween&) {
    if (!useTarget(target)) return false;
    _type = isFilter<rt::ColorMatrixFilter>;
    auto options = rt::Object::make();
    if (value.isObject()) {
        // Only these three keys are passed to initFilter, so none of the matrix options reaches
        // FilterPlugin.
        for (const char* key : {"remove", "index", "addFilter"}) options->set(key, value.get(key));
    }
    initFilter(rt::Value(options), std::make_shared<rt::ColorMatrixFilter>(), _propNames);

    // A filter of another kind taken by "index" has no matrix to tween.
    auto filter = std::dynamic_pointer_cast<rt::ColorMatrixFilter>(_filter);
    if (!filter) return true;
    _matrix = filter->matrixArray();

    std::shared_ptr<rt::Array> end = value.isObject() ? value.get("matrix").asArray() : nullptr;
    if (!end) {
        Matrix m = value.isObject() && value.get("relative").looseEquals(rt::Value(true)) ? toMatrix(*_matrix)
                                                                                          : _idMatrix;
        // Each adjustment returns its input for a NaN value, so only the options that are given
        // change m.
        if (value.isObject()) {
            m = setBrightness(m, value.get("brightness").toNumber());
            m = setContrast(m, value.get("contrast").toNumber());
            m = setHue(m, value.get("hue").toNumber());
            m = setSaturation(m, value.get("saturation").toNumber());
            m = setThreshold(m, value.get("threshold").toNumber());
            const rt::Value color = value.get("colorize");
            if (color.isNumber()) m = colorize(m, color.toNumber(), value.get("amount").toNumber());
        }
        end = toArray(m);
    }
    _matrixTween = std::make_shared<EndArrayPlugin>();
    _matrixTween->init(_matrix, *end);
    return true;
}

void ColorMatrixFilterPlugin::setChangeFactor(double n) {
    // _matrixTween stays null when onInitTween found no colour-matrix filter, and then only the
    // base step runs.
    if (_matrixTween) {
        _matrixTween->setChangeFactor(n);
        // The filter receives the stepped matrix through setMatrix before FilterPlugin's own step
        // runs.
        std::static_pointer_cast<rt::ColorMatrixFilter>(_filter)->setMatrix(*_matrix);
    }
    FilterPlugin::setChangeFactor(n);
}

}  // namespace tween
