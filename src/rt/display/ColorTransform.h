#pragma once
// The colour transform as scripts see it: four multipliers, four offsets and
// the `color` shortcut (setting it tints fully to a 24-bit colour).
#include <memory>

#include "GeomData.h"
#include "rt/core/Value.h"

namespace rt {

class ColorTransform : public ScriptObject {
public:
    ColorTransform(double redMultiplier = 1, double greenMultiplier = 1, double blueMultiplier = 1,
                   double alphaMultiplier = 1, double redOffset = 0, double greenOffset = 0, double blueOffset = 0,
                   double alphaOffset = 0)
        : value{redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier,
                redOffset,     greenOffset,     blueOffset,     alphaOffset} {}
    explicit ColorTransform(const ColorTransformData& d) : value(d) {}
    static std::shared_ptr<ColorTransform> make(const ColorTransformData& d = {}) {
        return std::make_shared<ColorTransform>(d);
    }

    std::string className() const override { return "ColorTransform"; }
    bool isDynamic() const override { return false; }
    std::string toString() const override;

    ColorTransformData value;

    uint32_t color() const { return value.color(); }
    void setColor(uint32_t rgb) { value.setColor(rgb); }
    // The result applies `second` first, then this transform.
    void concat(const ColorTransform& second) { value = value.concatInner(second.value); }
    std::shared_ptr<ColorTransform> clone() const { return make(value); }

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;
};

using ColorTransformPtr = std::shared_ptr<ColorTransform>;

}  // namespace rt
