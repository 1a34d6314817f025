/*
 * Exposes the four input flags to scripts by name and decides whether a hit on this object takes
 * the input. Names not handled here fall through to DisplayObject, so lookups chain up the class
 * hierarchy.
 */
#include "InteractiveObject.h"

#include "PropertyNames.h"

namespace rt {

DisplayObject::Pick InteractiveObject::pickLocal(const PointData& local, const PointData& global) {
    // A miss on the content returns an empty Pick; a hit returns whatever selfHit decides from
    // mouseEnabled_.
    if (!hitContent(local, global, true)) return {};
    return selfHit();
}

bool InteractiveObject::getBuiltin(std::string_view n, Value& out) const {
    if (n == "mouseEnabled") out = mouseEnabled_;
    else if (n == "doubleClickEnabled") out = doubleClickEnabled_;
    else if (n == "tabEnabled") out = tabEnabled_;
    else if (n == "tabIndex") out = tabIndex_;
    else return DisplayObject::getBuiltin(n, out);
    return true;
}

bool InteractiveObject::setBuiltin(std::string_view n, const Value& v) {
    if (n == "mouseEnabled") mouseEnabled_ = v.toBoolean();
    else if (n == "doubleClickEnabled") doubleClickEnabled_ = v.toBoolean();
    else if (n == "tabEnabled") tabEnabled_ = v.toBoolean();
    else if (n == "tabIndex") tabIndex_ = v.toInt32();
    else return DisplayObject::setBuiltin(n, v);
    return true;
}

bool InteractiveObject::hasBuiltin(std::string_view n) const {
    return nameIn(n, {"mouseEnabled", "doubleClickEnabled", "tabEnabled", "tabIndex"}) || DisplayObject::hasBuiltin(n);
}

}  // namespace rt
