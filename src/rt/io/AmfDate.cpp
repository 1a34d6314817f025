/*
 * Date conversion that declines every object and gives an empty Value for any milliseconds.
 */
#include "rt/io/AmfDate.h"

namespace rt::amf3 {

bool dateToMs(const ScriptObject&, double&) { return false; }
Value dateFromMs(double) { return Value(); }

}  // namespace rt::amf3
