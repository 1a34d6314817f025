#pragma once
#include "BitmapFilter.h"

namespace rt {

class GlowFilter : public BitmapFilter {
public:
    GlowFilter(uint32_t color = 0xFF0000, double alpha = 1, double blurX = 6, double blurY = 6, double strength = 2,
               int quality = 1, bool inner = false, bool knockout = false);
    static std::shared_ptr<GlowFilter> make() { return std::make_shared<GlowFilter>(); }

    std::string className() const override { return "GlowFilter"; }
    BitmapFilterPtr clone() const override;

    uint32_t color;
    double alpha, blurX, blurY, strength;
    int quality;
    bool inner, knockout;

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;
};

}  // namespace rt
