#pragma once
// What a glow and a drop shadow have in common: a blurred copy of the
// object's shape in one colour, drawn outside or inside it, with or without
// the object itself. The two differ only in where the copy is placed.
#include "BitmapFilter.h"

namespace rt {

class ColoredBlurFilter : public BitmapFilter {
public:
    uint32_t color;
    double alpha, blurX, blurY, strength;
    int quality;
    bool inner, knockout;

protected:
    ColoredBlurFilter(uint32_t color, double alpha, double blurX, double blurY, double strength, int quality,
                      bool inner, bool knockout);

    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;
};

}  // namespace rt
