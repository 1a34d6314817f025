#include "DropShadowFilter.h"

#include "PropertyNames.h"

namespace rt {
using namespace filterdetail;

DropShadowFilter::DropShadowFilter(double distance, double angle, uint32_t color, double alpha, double blurX,
                                   double blurY, double strength, int quality, bool inner, bool knockout,
                                   bool hideObject)
    : distance(distance), angle(angle), color(color & 0xFFFFFF), alpha(clampAlpha(alpha)), blurX(clampBlur(blurX)),
      blurY(clampBlur(blurY)), strength(clampStrength(strength)), quality(clampQuality(quality)), inner(inner),
      knockout(knockout), hideObject(hideObject) {}

BitmapFilterPtr DropShadowFilter::clone() const {
    return std::make_shared<DropShadowFilter>(distance, angle, color, alpha, blurX, blurY, strength, quality, inner,
                                              knockout, hideObject);
}

bool DropShadowFilter::getBuiltin(std::string_view name, Value& out) const {
    if (name == "distance") out = distance;
    else if (name == "angle") out = angle;
    else if (name == "color") out = Value(color);
    else if (name == "alpha") out = alpha;
    else if (name == "blurX") out = blurX;
    else if (name == "blurY") out = blurY;
    else if (name == "strength") out = strength;
    else if (name == "quality") out = quality;
    else if (name == "inner") out = inner;
    else if (name == "knockout") out = knockout;
    else if (name == "hideObject") out = hideObject;
    else return false;
    return true;
}

bool DropShadowFilter::setBuiltin(std::string_view name, const Value& v) {
    if (name == "distance") distance = v.toNumber();
    else if (name == "angle") angle = v.toNumber();
    else if (name == "color") color = rgb(v);
    else if (name == "alpha") alpha = clampAlpha(v.toNumber());
    else if (name == "blurX") blurX = clampBlur(v.toNumber());
    else if (name == "blurY") blurY = clampBlur(v.toNumber());
    else if (name == "strength") strength = clampStrength(v.toNumber());
    else if (name == "quality") quality = clampQuality(v);
    else if (name == "inner") inner = v.toBoolean();
    else if (name == "knockout") knockout = v.toBoolean();
    else if (name == "hideObject") hideObject = v.toBoolean();
    else return false;
    return true;
}

bool DropShadowFilter::hasBuiltin(std::string_view name) const {
    return nameIn(name, {"distance", "angle", "color", "alpha", "blurX", "blurY", "strength", "quality", "inner",
                         "knockout", "hideObject"});
}

}  // namespace rt
