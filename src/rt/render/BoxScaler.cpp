/*
 * Scales a source picture into a destination rectangle bilinearly, one box at a time. setGeometry
 * must come first: it builds a tap for each destination column and row (two source indices and a
 * weight in 1/256), and scale reads them for each pixel of a box, blending across and then down.
 * When the target is the source's size, scale copies rows instead of blending, and reach tells
 * which destination pixels a changed source box affects.
 */
#include "BoxScaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rt {

namespace {

// Blends two ARGB pixels, w of the second in 1/256, two channels at a time.
inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t iw = 256 - w;
    // Red and blue sit 16 bits apart, so both are multiplied at once without spilling into each
    // other, and 0x80 in each rounds. With w = 0 the result is exactly a, since (v * 256 + 128) >>
    // 8 is v.
    const uint32_t rb = (((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w + 0x00800080u) >> 8) & 0x00FF00FFu;
    // Alpha and green are brought down 8 bits, multiplied, and masked where the products land, 8
    // bits up, so no shift back is needed.
    const uint32_t ag = ((((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w + 0x00800080u)) & 0xFF00FF00u;
    return rb | ag;
}

// Copies a row, made opaque, four pixels a step (a whole window of them goes
// up on every new screen).
void copyOpaque(const uint32_t* in, uint32_t* out, int n) {
    using Quad = uint32_t __attribute__((vector_size(16)));
    const Quad alpha = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        Quad q;
        // memcpy keeps the four-pixel load and store free of any alignment demand on the rows.
        std::memcpy(&q, in + i, sizeof q);
        q |= alpha;
        std::memcpy(out + i, &q, sizeof q);
    }
    for (; i < n; ++i) out[i] = in[i] | 0xFF000000u;
}

}  // namespace

void BoxScaler::taps(std::vector<Tap>& out, int src, int dst) {
    out.resize(size_t(std::max(dst, 0)));
    const double step = double(src) / double(std::max(dst, 1));
    for (int d = 0; d < dst; ++d) {
        // The destination pixel's centre in source pixels. Shrinking 4 to 2: step 2, so d = 0
        // lands at 0.5 (pixels 0 and 1, weight 128). Enlarging 2 to 4: d = 1 lands at 0.25 (weight
        // 64), and d = 3 at 1.25 is clamped to 1, with next also 1.
        const double at = std::clamp((d + 0.5) * step - 0.5, 0.0, double(src - 1));
        const int i = std::min(int(std::floor(at)), src - 1);
        Tap& t = out[size_t(d)];
        t.index = i;
        t.next = std::min(i + 1, src - 1);
        t.weight = uint32_t(std::lround((at - i) * 256));
        if (t.weight >= 256) {  // rounds onto the next pixel
            t.index = t.next;
            t.weight = 0;
        }
    }
}

void BoxScaler::setGeometry(int srcW, int srcH, const PixelBox& to) {
    // Unchanged geometry keeps the taps already built.
    if (srcW == srcW_ && srcH == srcH_ && to == to_) return;
    srcW_ = srcW;
    srcH_ = srcH;
    to_ = to;
    identity_ = to.x1 - to.x0 == srcW && to.y1 - to.y0 == srcH;
    taps(xs_, srcW, to.x1 - to.x0);
    taps(ys_, srcH, to.y1 - to.y0);
}

PixelBox BoxScaler::reach(const PixelBox& from) const {
    if (from.empty() || to_.empty() || srcW_ <= 0 || srcH_ <= 0) return PixelBox{};
    // A same-size copy maps each source pixel to one destination pixel, shifted by the target's
    // origin.
    if (identity_) return PixelBox{from.x0 + to_.x0, from.y0 + to_.y0, from.x1 + to_.x0, from.y1 + to_.y0}.intersect(to_);
    // A destination pixel reads its source pixel and the next; one pixel of
    // slack on every side covers the rounding of the scale.
    const double sx = double(to_.x1 - to_.x0) / srcW_, sy = double(to_.y1 - to_.y0) / srcH_;
    const PixelBox r{to_.x0 + int(std::floor((from.x0 - 1) * sx)) - 1, to_.y0 + int(std::floor((from.y0 - 1) * sy)) - 1,
                     to_.x0 + int(std::ceil((from.x1 + 1) * sx)) + 1, to_.y0 + int(std::ceil((from.y1 + 1) * sy)) + 1};
    return r.intersect(to_);
}

void BoxScaler::scale(const uint32_t* src, int srcStrideBytes, uint32_t* dst, int dstStrideBytes,
                      const PixelBox& box) const {
    const PixelBox b = box.intersect(to_);
    if (b.empty()) return;
    const auto* srcBytes = reinterpret_cast<const uint8_t*>(src);
    auto* dstBytes = reinterpret_cast<uint8_t*>(dst);
    for (int y = b.y0; y < b.y1; ++y) {
        // The box is in destination coordinates; taps are indexed from the target's corner.
        auto* out = reinterpret_cast<uint32_t*>(dstBytes + size_t(y) * size_t(dstStrideBytes)) + b.x0;
        const int n = b.x1 - b.x0;
        if (identity_) {
            copyOpaque(reinterpret_cast<const uint32_t*>(srcBytes + size_t(y - to_.y0) * size_t(srcStrideBytes)) +
                           (b.x0 - to_.x0),
                       out, n);
            continue;
        }
        const Tap& ty = ys_[size_t(y - to_.y0)];
        const auto* row0 = reinterpret_cast<const uint32_t*>(srcBytes + size_t(ty.index) * size_t(srcStrideBytes));
        const auto* row1 = reinterpret_cast<const uint32_t*>(srcBytes + size_t(ty.next) * size_t(srcStrideBytes));
        const Tap* tx = xs_.data() + (b.x0 - to_.x0);
        // A row weight of 0 takes nothing of the second row, so only one row is read and blended.
        if (ty.weight == 0) {
            for (int i = 0; i < n; ++i) out[i] = lerp(row0[tx[i].index], row0[tx[i].next], tx[i].weight) | 0xFF000000u;
            continue;
        }
        for (int i = 0; i < n; ++i) {
            const uint32_t top = lerp(row0[tx[i].index], row0[tx[i].next], tx[i].weight);
            const uint32_t bottom = lerp(row1[tx[i].index], row1[tx[i].next], tx[i].weight);
            out[i] = lerp(top, bottom, ty.weight) | 0xFF000000u;
        }
    }
}

}  // namespace rt
