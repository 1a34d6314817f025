/*
 * Maps BlurFilter's three script properties onto its fields, clamping on both construction and
 * assignment, so a stored value is always already in range.
 */
#include "BlurFilter.h"

#include "PropertyNames.h"

namespace rt {
using namespace filterdetail;

BlurFilter::BlurFilter(double blurX, double blurY, int quality)
    : blurX(clampBlur(blurX)), blurY(clampBlur(blurY)), quality(clampQuality(quality)) {}

bool BlurFilter::getBuiltin(std::string_view name, Value& out) const {
    if (name == "blurX") out = blurX;
    else if (name == "blurY") out = blurY;
    else if (name == "quality") out = quality;
    else return false;
    return true;
}

// Assignment converts the value and then clamps it. Example: blurX = 300 stores 255, and quality =
// 20 stores 15.
bool BlurFilter::setBuiltin(std::string_view name, const Value& v) {
    if (name == "blurX") blurX = clampBlur(v.toNumber());
    else if (name == "blurY") blurY = clampBlur(v.toNumber());
    else if (name == "quality") quality = clampQuality(v);
    else return false;
    return true;
}

bool BlurFilter::hasBuiltin(std::string_view name) const { return nameIn(name, {"blurX", "blurY", "quality"}); }

}  // namespace rt
