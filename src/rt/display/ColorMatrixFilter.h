#pragma once
#include <array>

#include "BitmapFilter.h"

namespace rt {

// A 4 x 5 colour matrix (rows red, green, blue, alpha; columns the four
// factors and an offset). `matrix` is copied out as a new array when read and
// copied in when assigned.
class ColorMatrixFilter : public BitmapFilter {
public:
    using Entries = std::array<double, 20>;
    static constexpr Entries kIdentity = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

    ColorMatrixFilter() : matrix(kIdentity) {}
    explicit ColorMatrixFilter(const Entries& m) : matrix(m) {}
    static std::shared_ptr<ColorMatrixFilter> make() { return std::make_shared<ColorMatrixFilter>(); }

    std::string className() const override { return "ColorMatrixFilter"; }
    BitmapFilterPtr clone() const override { return std::make_shared<ColorMatrixFilter>(matrix); }

    Entries matrix;

    std::shared_ptr<Array> matrixArray() const;
    // Takes the first 20 numbers of an array; missing entries become 0.
    void setMatrix(const Array& a);

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override { return name == "matrix"; }
};

}  // namespace rt
