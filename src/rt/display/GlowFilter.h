#pragma once
#include "ColoredBlurFilter.h"

namespace rt {

// The blurred copy stands right behind (or inside) the object.
class GlowFilter : public ColoredBlurFilter {
public:
    GlowFilter(uint32_t color = 0xFF0000, double alpha = 1, double blurX = 6, double blurY = 6, double strength = 2,
               int quality = 1, bool inner = false, bool knockout = false);
    static std::shared_ptr<GlowFilter> make() { return std::make_shared<GlowFilter>(); }

    std::string className() const override { return "GlowFilter"; }
    BitmapFilterPtr clone() const override;
};

}  // namespace rt
