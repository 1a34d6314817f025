#pragma once
// Bitmap filters are value objects: a display object's filter list hands out
// copies and takes copies when assigned, so a changed filter only shows once
// the list is assigned again. Each filter answers its properties by name with
// the runtime's defaults and clamps.
#include <memory>

#include "rt/core/Value.h"

namespace rt {

class BitmapFilter : public ScriptObject {
public:
    std::string className() const override { return "BitmapFilter"; }
    bool isDynamic() const override { return false; }
    virtual std::shared_ptr<BitmapFilter> clone() const = 0;
};

using BitmapFilterPtr = std::shared_ptr<BitmapFilter>;

namespace filterdetail {
double clampAlpha(double v);
double clampBlur(double v);
double clampStrength(double v);
int clampQuality(const Value& v);
uint32_t rgb(const Value& v);
}  // namespace filterdetail

}  // namespace rt
