#pragma once
// Scales the stage's pixels into a rectangle of a window's pixels, bilinear
// (sampled at pixel centres, edges clamped, as a GPU's linear filter does),
// one box at a time: a frame that changed a little rescales only what its
// changed boxes reach.
#include <cstdint>
#include <vector>

#include "DrawRules.h"

namespace rt {

class BoxScaler {
public:
    // The source is srcW x srcH; it is shown at `to` (destination pixels).
    void setGeometry(int srcW, int srcH, const PixelBox& to);
    const PixelBox& target() const { return to_; }
    // The destination pixels whose value depends on the source box `from`
    // (within the target).
    PixelBox reach(const PixelBox& from) const;
    // Writes the destination pixels of `box` (clipped to the target) from the
    // source; the destination is 32-bit xRGB, written opaque.
    void scale(const uint32_t* src, int srcStrideBytes, uint32_t* dst, int dstStrideBytes, const PixelBox& box) const;

private:
    struct Tap {
        int32_t index = 0;   // first source pixel
        int32_t next = 0;    // second source pixel (clamped at the edge)
        uint32_t weight = 0; // of the second, in 1/256
    };
    static void taps(std::vector<Tap>& out, int src, int dst);

    int srcW_ = 0, srcH_ = 0;
    PixelBox to_{};
    bool identity_ = false;
    std::vector<Tap> xs_, ys_;
};

}  // namespace rt
