// The window's scaler: at 1:1 a box is the stage's pixels made opaque, and
// nothing outside it is written; scaled, rescaling only what a changed box
// reaches gives the window a full rescale would.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "rt/render/BoxScaler.h"

namespace {

constexpr uint32_t kScalerUntouched = 0x12345678u;

// Translucent, every pixel different: a pixel copied from the wrong place,
// or left translucent, shows.
std::vector<uint32_t> scalerStagePixels(int w, int h) {
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[size_t(y) * w + x] = uint32_t(0x40 + x % 7) << 24 | uint32_t(x * 13) << 8 | uint32_t(y * 7);
    return px;
}

TEST(BoxScaler, AtOneToOneABoxIsTheStageMadeOpaqueAndNothingElse) {
    constexpr int kW = 23, kH = 9, kOffX = 3, kOffY = 2, kWinW = kW + 6;
    const std::vector<uint32_t> stage = scalerStagePixels(kW, kH);
    rt::BoxScaler scaler;
    scaler.setGeometry(kW, kH, rt::PixelBox{kOffX, kOffY, kOffX + kW, kOffY + kH});
    // Widths around the copy's step of four, at odd places, and the whole stage.
    const std::vector<rt::PixelBox> boxes = {{0, 0, 1, 1}, {1, 1, 4, 3}, {2, 0, 7, 9}, {5, 4, 14, 5},
                                             {0, 0, kW, kH}, {19, 3, kW, 8}, {-4, -2, 3, 2}};
    for (const rt::PixelBox& from : boxes) {
        std::vector<uint32_t> window(size_t(kWinW) * (kH + 4), kScalerUntouched);
        const rt::PixelBox to = scaler.reach(from);
        scaler.scale(stage.data(), kW * 4, window.data(), kWinW * 4, to);
        for (int y = 0; y < kH + 4; ++y)
            for (int x = 0; x < kWinW; ++x) {
                const int sx = x - kOffX, sy = y - kOffY;
                const bool inBox = sx >= std::max(from.x0, 0) && sx < from.x1 && sy >= std::max(from.y0, 0) && sy < from.y1;
                const uint32_t want = inBox ? stage[size_t(sy) * kW + sx] | 0xFF000000u : kScalerUntouched;
                ASSERT_EQ(window[size_t(y) * kWinW + x], want)
                    << "box " << from.x0 << "," << from.y0 << "-" << from.x1 << "," << from.y1 << " at window " << x << "," << y;
            }
    }
}

TEST(BoxScaler, RescalingWhatAChangedBoxReachesEqualsAFullRescale) {
    constexpr int kW = 40, kH = 30;
    const struct {
        const char* what;
        rt::PixelBox to;
    } geometries[] = {{"shrunk", {0, 0, 27, 19}}, {"enlarged, offset", {5, 3, 5 + 61, 3 + 47}}};
    for (const auto& g : geometries) {
        rt::BoxScaler scaler;
        scaler.setGeometry(kW, kH, g.to);
        const int winW = g.to.x1 + 2, winH = g.to.y1 + 2;
        std::vector<uint32_t> stage = scalerStagePixels(kW, kH);
        std::vector<uint32_t> mended(size_t(winW) * winH, 0), whole = mended;
        scaler.scale(stage.data(), kW * 4, mended.data(), winW * 4, scaler.target());
        const rt::PixelBox changed{11, 7, 18, 12};
        for (int y = changed.y0; y < changed.y1; ++y)
            for (int x = changed.x0; x < changed.x1; ++x) stage[size_t(y) * kW + x] ^= 0x00FFFFFFu;
        scaler.scale(stage.data(), kW * 4, mended.data(), winW * 4, scaler.reach(changed));
        scaler.scale(stage.data(), kW * 4, whole.data(), winW * 4, scaler.target());
        EXPECT_EQ(mended, whole) << g.what;
    }
}

}  // namespace
