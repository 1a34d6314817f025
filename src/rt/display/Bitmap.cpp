/*
 * Implements a Bitmap's bounds, hit test and script properties. All of them use the attached
 * BitmapData's size, and only while that data exists and is not disposed.
 */
#include "Bitmap.h"

#include "PropertyNames.h"

namespace rt {

void Bitmap::addContentBounds(BoundsBox& box, const MatrixData& m, bool) const {
    if (usable()) box.addRect(RectData{0, 0, double(bitmapData_->width()), double(bitmapData_->height())}, m);
}

// The test is half-open: with width 10, x = 9.9 hits and x = 10 misses. The global point and
// shapeFlag are ignored.
bool Bitmap::hitContent(const PointData& local, const PointData&, bool) const {
    return usable() && local.x >= 0 && local.y >= 0 && local.x < bitmapData_->width() &&
           local.y < bitmapData_->height();
}

bool Bitmap::getBuiltin(std::string_view n, Value& out) const {
    if (n == "bitmapData") out = Value(bitmapData_);
    else if (n == "pixelSnapping") out = pixelSnapping_;
    else if (n == "smoothing") out = smoothing_;
    else return DisplayObject::getBuiltin(n, out);
    return true;
}

bool Bitmap::setBuiltin(std::string_view n, const Value& v) {
    // as<BitmapData> yields null for any other value, so assigning one detaches the data.
    if (n == "bitmapData") bitmapData_ = v.as<BitmapData>();
    else if (n == "pixelSnapping") pixelSnapping_ = v.toString();
    else if (n == "smoothing") smoothing_ = v.toBoolean();
    else return DisplayObject::setBuiltin(n, v);
    return true;
}

bool Bitmap::hasBuiltin(std::string_view n) const {
    return nameIn(n, {"bitmapData", "pixelSnapping", "smoothing"}) || DisplayObject::hasBuiltin(n);
}

}  // namespace rt
