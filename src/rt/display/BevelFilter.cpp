/*
 * Implements the bevel filter's construction, copying and access to its properties by name. The
 * constructor and setBuiltin both normalise incoming values. Colours are cut to their low 24 bits,
 * either by the mask or through rgb. Alphas, blurs, strength and quality pass through the shared
 * filterdetail clamps, and the type is forced to one of three names. getBuiltin, setBuiltin and
 * hasBuiltin each list the same twelve names, so a new property must be added to all three.
 */
#include "BevelFilter.h"

#include "PropertyNames.h"

namespace rt {
using namespace filterdetail;

namespace {
// Matching is exact and case-sensitive: "outer" and "full" are kept, while anything else, such as
// "Outer" or "bevel", becomes "inner".
std::string bevelType(const std::string& t) { return (t == "outer" || t == "full") ? t : "inner"; }
}  // namespace

// Masking with 0xFFFFFF keeps the low 24 bits, so 0xFF336699 is stored as 0x336699. Distance and
// angle are stored as given.
BevelFilter::BevelFilter(double distance, double angle, uint32_t highlightColor, double highlightAlpha,
                         uint32_t shadowColor, double shadowAlpha, double blurX, double blurY, double strength,
                         int quality, std::string type, bool knockout)
    : distance(distance), angle(angle), highlightColor(highlightColor & 0xFFFFFF),
      highlightAlpha(clampAlpha(highlightAlpha)), shadowColor(shadowColor & 0xFFFFFF),
      shadowAlpha(clampAlpha(shadowAlpha)), blurX(clampBlur(blurX)), blurY(clampBlur(blurY)),
      strength(clampStrength(strength)), quality(clampQuality(quality)), type(bevelType(type)), knockout(knockout) {}

// The copy is rebuilt through the constructor, so its fields pass the same clamps and type check
// as a new filter, and it is a separate object.
BitmapFilterPtr BevelFilter::clone() const {
    return std::make_shared<BevelFilter>(distance, angle, highlightColor, highlightAlpha, shadowColor, shadowAlpha,
                                         blurX, blurY, strength, quality, type, knockout);
}

// Reads the twelve filter properties and returns false for any other name. It does not consult
// BitmapFilter's getBuiltin.
bool BevelFilter::getBuiltin(std::string_view name, Value& out) const {
    if (name == "distance") out = distance;
    else if (name == "angle") out = angle;
    else if (name == "highlightColor") out = Value(highlightColor);
    else if (name == "highlightAlpha") out = highlightAlpha;
    else if (name == "shadowColor") out = Value(shadowColor);
    else if (name == "shadowAlpha") out = shadowAlpha;
    else if (name == "blurX") out = blurX;
    else if (name == "blurY") out = blurY;
    else if (name == "strength") out = strength;
    else if (name == "quality") out = quality;
    else if (name == "type") out = type;
    else if (name == "knockout") out = knockout;
    else return false;
    return true;
}

// Distance and angle take toNumber unclamped, while the other numbers are clamped as in the
// constructor. Setting type to "FULL" stores "inner".
bool BevelFilter::setBuiltin(std::string_view name, const Value& v) {
    if (name == "distance") distance = v.toNumber();
    else if (name == "angle") angle = v.toNumber();
    else if (name == "highlightColor") highlightColor = rgb(v);
    else if (name == "highlightAlpha") highlightAlpha = clampAlpha(v.toNumber());
    else if (name == "shadowColor") shadowColor = rgb(v);
    else if (name == "shadowAlpha") shadowAlpha = clampAlpha(v.toNumber());
    else if (name == "blurX") blurX = clampBlur(v.toNumber());
    else if (name == "blurY") blurY = clampBlur(v.toNumber());
    else if (name == "strength") strength = clampStrength(v.toNumber());
    else if (name == "quality") quality = clampQuality(v);
    else if (name == "type") type = bevelType(v.toString());
    else if (name == "knockout") knockout = v.toBoolean();
    else return false;
    return true;
}

// This list must stay in step with the names handled by getBuiltin and setBuiltin.
bool BevelFilter::hasBuiltin(std::string_view name) const {
    return nameIn(name, {"distance", "angle", "highlightColor", "highlightAlpha", "shadowColor", "shadowAlpha",
                         "blurX", "blurY", "strength", "quality", "type", "knockout"});
}

}  // namespace rt
