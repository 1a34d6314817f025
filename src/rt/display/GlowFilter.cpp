/*
 * Provides the glow filter's constructor, which forwards everything to ColoredBlurFilter, and
 * clone(), which rebuilds it from the current fields.
 */
#include "GlowFilter.h"

namespace rt {

GlowFilter::GlowFilter(uint32_t color, double alpha, double blurX, double blurY, double strength, int quality,
                       bool inner, bool knockout)
    : ColoredBlurFilter(color, alpha, blurX, blurY, strength, quality, inner, knockout) {}

BitmapFilterPtr GlowFilter::clone() const {
    return std::make_shared<GlowFilter>(color, alpha, blurX, blurY, strength, quality, inner, knockout);
}

}  // namespace rt
