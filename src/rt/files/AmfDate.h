#pragma once
// The bridge between AMF 3 and the runtime's Date class: a Date travels as
// its time value (milliseconds since 1970 UTC).
#include "rt/core/Value.h"

namespace rt::amf3 {

// True, with the time value in ms, when o is a Date.
bool dateToMs(const ScriptObject& o, double& ms);
// A new Date holding the time value.
Value dateFromMs(double ms);

}  // namespace rt::amf3
