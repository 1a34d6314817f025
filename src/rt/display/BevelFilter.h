/*
 * Declares the bevel filter, a BitmapFilter whose settings are public fields that script can also
 * reach by name through the builtin property hooks.
 */
#pragma once
#include "BitmapFilter.h"

namespace rt {

class BevelFilter : public BitmapFilter {
public:
    BevelFilter(double distance = 4, double angle = 45, uint32_t highlightColor = 0xFFFFFF, double highlightAlpha = 1,
                uint32_t shadowColor = 0, double shadowAlpha = 1, double blurX = 4, double blurY = 4,
                double strength = 1, int quality = 1, std::string type = "inner", bool knockout = false);
    static std::shared_ptr<BevelFilter> make() { return std::make_shared<BevelFilter>(); }

    std::string className() const override { return "BevelFilter"; }
    BitmapFilterPtr clone() const override;

    // These fields are public, so C++ code that writes them directly skips the clamping and type
    // check applied by the constructor and setBuiltin.
    double distance, angle;
    uint32_t highlightColor;
    double highlightAlpha;
    uint32_t shadowColor;
    double shadowAlpha, blurX, blurY, strength;
    int quality;
    std::string type;  // "inner", "outer" or "full"
    bool knockout;

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;
};

}  // namespace rt
