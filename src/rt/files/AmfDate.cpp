/*
 * Converts runtime Date objects to and from their millisecond time values; dateToMs answers false
 * for non-Dates.
 */
#include "rt/files/AmfDate.h"

#include "rt/system/Date.h"

namespace rt::amf3 {

bool dateToMs(const ScriptObject& o, double& ms) {
    auto d = dynamic_cast<const rt::Date*>(&o);
    if (!d) return false;
    ms = d->getTime();
    return true;
}

Value dateFromMs(double ms) { return Value(rt::Date::make(ms)); }

}  // namespace rt::amf3
