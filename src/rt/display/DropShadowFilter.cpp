/*
 * Implements the drop-shadow filter's own three fields on top of the shared blur settings. The
 * constructor passes colour, alpha, blur, strength, quality, inner and knockout on to
 * ColoredBlurFilter and keeps distance, angle and hideObject itself. clone() rebuilds a filter
 * from the current field values. The three builtin hooks answer the three own names by string and
 * hand every other name to the base class, so script access reaches both layers.
 */
#include "DropShadowFilter.h"

#include "PropertyNames.h"

namespace rt {

DropShadowFilter::DropShadowFilter(double distance, double angle, uint32_t color, double alpha, double blurX,
                                   double blurY, double strength, int quality, bool inner, bool knockout,
                                   bool hideObject)
    : ColoredBlurFilter(color, alpha, blurX, blurY, strength, quality, inner, knockout), distance(distance),
      angle(angle), hideObject(hideObject) {}

BitmapFilterPtr DropShadowFilter::clone() const {
    // The arguments must follow the constructor's parameter order; swapping two of the same type,
    // such as blurX and blurY, would still compile.
    return std::make_shared<DropShadowFilter>(distance, angle, color, alpha, blurX, blurY, strength, quality, inner,
                                              knockout, hideObject);
}

bool DropShadowFilter::getBuiltin(std::string_view name, Value& out) const {
    if (name == "distance") out = distance;
    else if (name == "angle") out = angle;
    else if (name == "hideObject") out = hideObject;
    else return ColoredBlurFilter::getBuiltin(name, out);
    return true;
}

bool DropShadowFilter::setBuiltin(std::string_view name, const Value& v) {
    // Script values are converted here, numbers through toNumber and the flag through toBoolean,
    // so a string such as "8" becomes 8.
    if (name == "distance") distance = v.toNumber();
    else if (name == "angle") angle = v.toNumber();
    else if (name == "hideObject") hideObject = v.toBoolean();
    else return ColoredBlurFilter::setBuiltin(name, v);
    return true;
}

bool DropShadowFilter::hasBuiltin(std::string_view name) const {
    // This list must name the same properties that getBuiltin and setBuiltin handle, or existence
    // checks and access would disagree.
    return nameIn(name, {"distance", "angle", "hideObject"}) || ColoredBlurFilter::hasBuiltin(name);
}

}  // namespace rt
