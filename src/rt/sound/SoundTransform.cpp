/*
 * Exposes volume and pan as script properties. Reads return the fields, writes store the value
 * converted with toNumber without any clamping, and other names fall through to ScriptObject.
 */
#include "SoundTransform.h"

namespace rt {

bool SoundTransform::getBuiltin(std::string_view name, Value& out) const {
    if (name == "volume") out = volume;
    else if (name == "pan") out = pan;
    else return ScriptObject::getBuiltin(name, out);
    return true;
}

bool SoundTransform::setBuiltin(std::string_view name, const Value& v) {
    if (name == "volume") volume = v.toNumber();
    else if (name == "pan") pan = v.toNumber();
    else return ScriptObject::setBuiltin(name, v);
    return true;
}

bool SoundTransform::hasBuiltin(std::string_view name) const {
    return name == "volume" || name == "pan" || ScriptObject::hasBuiltin(name);
}

}  // namespace rt
