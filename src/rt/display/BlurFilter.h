/*
 * Declares a blur filter with horizontal and vertical radii and a quality level. Its fields are
 * public, yet script access goes through the clamping built-ins.
 */
#pragma once
#include "BitmapFilter.h"

namespace rt {

class BlurFilter : public BitmapFilter {
public:
    BlurFilter(double blurX = 4, double blurY = 4, int quality = 1);
    static std::shared_ptr<BlurFilter> make() { return std::make_shared<BlurFilter>(); }

    std::string className() const override { return "BlurFilter"; }
    // The clone passes the fields back through the constructor, which clamps them again, so values
    // written directly to the fields are pinned on copy.
    BitmapFilterPtr clone() const override { return std::make_shared<BlurFilter>(blurX, blurY, quality); }

    double blurX, blurY;
    int quality;

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;
};

}  // namespace rt
