#pragma once
// "colorMatrixFilter": tweens the 20 entries of a colour-matrix filter of a
// display object towards an end matrix. The end matrix is the value's
// "matrix" (20 numbers) when given; otherwise it is built from the identity
// (or, with "relative" true, from the current matrix) by applying, in this
// order, "brightness", "contrast", "hue" (degrees), "saturation",
// "threshold" and "colorize" (a 24-bit colour, with "amount", default 1).
// The options "index", "addFilter" and "remove" work as for every filter.
//
// The matrix operations are public: each returns its own matrix applied
// after the given one. Their constants are kept as they are: luminance
// weights of linear BT.709 under D65, contrast adding 0.01 to its factor
// (1 gives 1.01), the hue rotation's 0.143 / 0.14 / 0.283 terms, and
// applyMatrix truncating the new offsets to whole numbers.
#include <memory>
#include <vector>

#include "tween/plugins/EndArrayPlugin.h"
#include "tween/plugins/FilterPlugin.h"

namespace tween {

class ColorMatrixFilterPlugin : public FilterPlugin {
public:
    static constexpr double API = 1.0;
    static const std::shared_ptr<PluginClass>& pluginClass() {
        return PluginClass::of<ColorMatrixFilterPlugin>("ColorMatrixFilterPlugin");
    }

    // Four rows (red, green, blue, alpha) of five columns (the four factors, then an offset).
    using Matrix = std::vector<double>;
    static const Matrix _idMatrix;
    static const std::vector<std::string> _propNames;
    static constexpr double _lumR = 0.212671;
    static constexpr double _lumG = 0.71516;
    static constexpr double _lumB = 0.072169;

    // m applied after m2 (m's offsets truncated); m2 itself when either has fewer than 20 entries.
    static Matrix applyMatrix(const Matrix& m, const Matrix& m2);
    // Each leaves m unchanged when its number is NaN.
    static Matrix colorize(const Matrix& m, double color, double amount = 1);
    static Matrix setThreshold(const Matrix& m, double n);
    static Matrix setHue(const Matrix& m, double n);
    static Matrix setBrightness(const Matrix& m, double n);
    static Matrix setSaturation(const Matrix& m, double n);
    static Matrix setContrast(const Matrix& m, double n);

    ColorMatrixFilterPlugin() {
        propName = "colorMatrixFilter";
        overwriteProps = {"colorMatrixFilter"};
    }
    std::string className() const override { return "ColorMatrixFilterPlugin"; }

    bool onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween& tween) override;
    void setChangeFactor(double n) override;

protected:
    // The matrix being tweened, changed in place and copied into the filter.
    std::shared_ptr<rt::Array> _matrix;
    std::shared_ptr<EndArrayPlugin> _matrixTween;
};

}  // namespace tween
