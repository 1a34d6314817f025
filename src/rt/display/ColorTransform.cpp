/*
 * Exposes a colour transform's eight numeric fields and its `color` shortcut to scripts by name.
 * One lookup from name to member pointer serves reading, writing and the existence check, so each
 * of the eight fields is named in one place only.
 */
#include "ColorTransform.h"

#include "PropertyNames.h"

namespace rt {

namespace {

// Returns a pointer to the ColorTransformData member for a field name, or null when the name is
// none of the eight. Callers dereference it with value.*f.
double ColorTransformData::*fieldFor(std::string_view name) {
    if (name == "redMultiplier") return &ColorTransformData::redMultiplier;
    if (name == "greenMultiplier") return &ColorTransformData::greenMultiplier;
    if (name == "blueMultiplier") return &ColorTransformData::blueMultiplier;
    if (name == "alphaMultiplier") return &ColorTransformData::alphaMultiplier;
    if (name == "redOffset") return &ColorTransformData::redOffset;
    if (name == "greenOffset") return &ColorTransformData::greenOffset;
    if (name == "blueOffset") return &ColorTransformData::blueOffset;
    if (name == "alphaOffset") return &ColorTransformData::alphaOffset;
    return nullptr;
}

}  // namespace

std::string ColorTransform::toString() const {
    const auto& v = value;
    // Lists every field in a fixed order, with numbers formatted the way the runtime prints them.
    return "(redMultiplier=" + numberToString(v.redMultiplier) + ", greenMultiplier=" +
           numberToString(v.greenMultiplier) + ", blueMultiplier=" + numberToString(v.blueMultiplier) +
           ", alphaMultiplier=" + numberToString(v.alphaMultiplier) + ", redOffset=" + numberToString(v.redOffset) +
           ", greenOffset=" + numberToString(v.greenOffset) + ", blueOffset=" + numberToString(v.blueOffset) +
           ", alphaOffset=" + numberToString(v.alphaOffset) + ")";
}

bool ColorTransform::getBuiltin(std::string_view name, Value& out) const {
    if (auto f = fieldFor(name)) out = value.*f;
    else if (name == "color") out = Value(color());
    else return false;
    return true;
}

bool ColorTransform::setBuiltin(std::string_view name, const Value& v) {
    // Fields take any number unclamped. `color` goes through toUint32 and setColor on the
    // underlying data.
    if (auto f = fieldFor(name)) value.*f = v.toNumber();
    else if (name == "color") setColor(v.toUint32());
    else return false;
    return true;
}

bool ColorTransform::hasBuiltin(std::string_view name) const { return fieldFor(name) != nullptr || name == "color"; }

}  // namespace rt
