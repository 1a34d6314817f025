#pragma once
#include "ColoredBlurFilter.h"

namespace rt {

// The blurred copy is moved `distance` pixels along `angle` degrees, and the
// object itself may be left out.
class DropShadowFilter : public ColoredBlurFilter {
public:
    DropShadowFilter(double distance = 4, double angle = 45, uint32_t color = 0, double alpha = 1, double blurX = 4,
                     double blurY = 4, double strength = 1, int quality = 1, bool inner = false, bool knockout = false,
                     bool hideObject = false);
    static std::shared_ptr<DropShadowFilter> make() { return std::make_shared<DropShadowFilter>(); }

    std::string className() const override { return "DropShadowFilter"; }
    BitmapFilterPtr clone() const override;

    double distance, angle;
    bool hideObject;

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;
};

}  // namespace rt
