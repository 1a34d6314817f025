/*
 * Stores and exposes the shared properties of glow-like filters. The constructor and every setter
 * run the same clamps, and color is cut to its low 24 bits, so every field stays within the range
 * a renderer can rely on.
 */
#include "ColoredBlurFilter.h"

#include "PropertyNames.h"

namespace rt {
using namespace filterdetail;

ColoredBlurFilter::ColoredBlurFilter(uint32_t color, double alpha, double blurX, double blurY, double strength,
                                     int quality, bool inner, bool knockout)
    : color(color & 0xFFFFFF), alpha(clampAlpha(alpha)), blurX(clampBlur(blurX)), blurY(clampBlur(blurY)),
      strength(clampStrength(strength)), quality(clampQuality(quality)), inner(inner), knockout(knockout) {}

bool ColoredBlurFilter::getBuiltin(std::string_view name, Value& out) const {
    if (name == "color") out = Value(color);
    else if (name == "alpha") out = alpha;
    else if (name == "blurX") out = blurX;
    else if (name == "blurY") out = blurY;
    else if (name == "strength") out = strength;
    else if (name == "quality") out = quality;
    else if (name == "inner") out = inner;
    else if (name == "knockout") out = knockout;
    else return false;
    return true;
}

bool ColoredBlurFilter::setBuiltin(std::string_view name, const Value& v) {
    // rgb() converts to uint32 and drops the top byte. Example: 0xFF336699 is stored as 0x336699.
    if (name == "color") color = rgb(v);
    else if (name == "alpha") alpha = clampAlpha(v.toNumber());
    else if (name == "blurX") blurX = clampBlur(v.toNumber());
    else if (name == "blurY") blurY = clampBlur(v.toNumber());
    else if (name == "strength") strength = clampStrength(v.toNumber());
    else if (name == "quality") quality = clampQuality(v);
    else if (name == "inner") inner = v.toBoolean();
    else if (name == "knockout") knockout = v.toBoolean();
    else return false;
    return true;
}

bool ColoredBlurFilter::hasBuiltin(std::string_view name) const {
    return nameIn(name, {"color", "alpha", "blurX", "blurY", "strength", "quality", "inner", "knockout"});
}

}  // namespace rt
