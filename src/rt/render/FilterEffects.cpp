/*
 * Carries out each display filter in place on a block of premultiplied ARGB32 pixels. applyFilter
 * picks the filter kind by dynamic_cast and passes a View (pointer, size, byte stride) to
 * colorMatrix, blur, shadowLike or bevel. The last three copy alpha or channels into float Planes,
 * blur them with repeated box passes, then write colour back per pixel through colourPixel, over
 * and scalePixel. filterPadding adds up, filter by filter, how far blur radius times quality and
 * the light offset spread the result, so the caller can size the buffer before applyFilters runs
 * the list in order.
 */
#include "FilterEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "rt/pictures/ArgbImage.h"
#include "rt/display/BevelFilter.h"
#include "rt/display/BlurFilter.h"
#include "rt/display/ColorMatrixFilter.h"
#include "rt/display/DropShadowFilter.h"
#include "rt/display/GlowFilter.h"

namespace rt {

namespace {

// Rows are stride bytes apart, which may exceed w*4, so row() steps in bytes before casting back
// to pixels.
struct View {
    uint32_t* data;
    int w, h, stride;
    uint32_t* row(int y) const { return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(data) + size_t(y) * stride); }
};

using Plane = std::vector<float>;

// One box pass along rows (dx = 1) or columns, window 2r+1, edges read as transparent.
void boxPass(Plane& p, int w, int h, int r, bool horizontal, Plane& tmp) {
    // A zero radius leaves this axis as it is while the other pass still runs, so rx=0, ry=3 blurs
    // only columns.
    if (r <= 0) return;
    const int len = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    const float inv = 1.0f / float(2 * r + 1);
    tmp.resize(size_t(len));
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) -> float& {
            return horizontal ? p[size_t(line) * w + i] : p[size_t(i) * w + line];
        };
        // The line is copied first because results are written back into p while the window still
        // needs the unblurred values.
        for (int i = 0; i < len; ++i) tmp[size_t(i)] = at(i);
        double sum = 0;
        // The starting sum covers indices 0..r and the missing left half counts as zero, so edge
        // pixels fade toward transparent; with len=3 and r=5 it adds only 0..2.
        for (int i = 0; i <= std::min(r, len - 1); ++i) sum += tmp[size_t(i)];
        for (int i = 0; i < len; ++i) {
            at(i) = float(sum) * inv;
            // After writing i the window slides: i+r+1 enters and i-r leaves, each only when
            // inside the line. Example r=1: i=0 averages tmp[0]+tmp[1] over 3, then tmp[2] is
            // added.
            int add = i + r + 1, sub = i - r;
            if (add < len) sum += tmp[size_t(add)];
            if (sub >= 0) sum -= tmp[size_t(sub)];
        }
    }
}

// Each quality step is one horizontal and one vertical pass, so the spread grows by the radius per
// step; paddingOf counts on that when it multiplies radius by quality.
void blurPlane(Plane& p, int w, int h, int rx, int ry, int passes) {
    Plane tmp;
    for (int i = 0; i < passes; ++i) {
        boxPass(p, w, h, rx, true, tmp);
        boxPass(p, w, h, ry, false, tmp);
    }
}

// Alpha scaled to 0..1, stored row-major at w per row without the stride's extra bytes.
Plane alphaPlane(const View& v) {
    Plane a(size_t(v.w) * v.h);
    for (int y = 0; y < v.h; ++y) {
        const uint32_t* r = v.row(y);
        for (int x = 0; x < v.w; ++x) a[size_t(y) * v.w + x] = float(r[x] >> 24) / 255.0f;
    }
    return a;
}

// Samples a plane at an offset, transparent outside.
float sampleShifted(const Plane& p, int w, int h, int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return p[size_t(y) * w + x];
}

// Turns a straight RGB colour and a 0..1 alpha into a premultiplied pixel; alpha 0.5 rounds to
// 128.
uint32_t colourPixel(uint32_t rgb, float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    uint8_t a = uint8_t(std::lround(alpha * 255));
    return premultiply(a, uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
}

// Porter-Duff "over" on premultiplied pixels.
uint32_t over(uint32_t top, uint32_t bottom) {
    uint32_t ta = top >> 24;
    if (ta == 255) return top;
    if (ta == 0) return bottom;
    uint32_t inv = 255 - ta;
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        uint32_t t = (top >> s) & 0xff, b = (bottom >> s) & 0xff;
        // Every byte, alpha included, becomes t + b*(255-ta)/255 rounded, and min caps rounding at
        // 255. Example ta=128, top byte 64, bottom 200: 64 + (200*127+127)/255 = 64+100 = 164.
        uint32_t c = t + (b * inv + 127) / 255;
        out |= std::min<uint32_t>(c, 255) << s;
    }
    return out;
}

// Scales a premultiplied pixel by f in 0..1.
uint32_t scalePixel(uint32_t p, float f) {
    if (f >= 1) return p;
    if (f <= 0) return 0;
    uint32_t out = 0;
    // Alpha is scaled along with colour, so the pixel stays premultiplied.
    for (int s = 0; s < 32; s += 8) out |= uint32_t(std::lround(((p >> s) & 0xff) * f)) << s;
    return out;
}

void colorMatrix(const View& v, const ColorMatrixFilter& f) {
    const auto& m = f.matrix;
    for (int y = 0; y < v.h; ++y) {
        uint32_t* row = v.row(y);
        for (int x = 0; x < v.w; ++x) {
            uint8_t a, r, g, b;
            unpremultiply(row[x], a, r, g, b);
            auto ch = [&](int i) {
                double c = m[size_t(i)] * r + m[size_t(i) + 1] * g + m[size_t(i) + 2] * b + m[size_t(i) + 3] * a + m[size_t(i) + 4];
                return uint8_t(std::clamp(std::lround(c), 0L, 255L));
            };
            uint8_t nr = ch(0), ng = ch(5), nb = ch(10), na = ch(15);
            row[x] = premultiply(na, nr, ng, nb);
        }
    }
}

// boxRadius is 0 for blur amounts up to 1, so nothing happens when both axes are that small or
// quality is 0 or less.
void blur(const View& v, const BlurFilter& f) {
    int rx = boxRadius(f.blurX), ry = boxRadius(f.blurY);
    if ((rx == 0 && ry == 0) || f.quality <= 0) return;
    // Plane c holds bits 8c..8c+7 of each pixel, so plane 3 is alpha.
    std::vector<Plane> planes(4, Plane(size_t(v.w) * v.h));
    for (int y = 0; y < v.h; ++y) {
        const uint32_t* row = v.row(y);
        for (int x = 0; x < v.w; ++x)
            for (int c = 0; c < 4; ++c) planes[size_t(c)][size_t(y) * v.w + x] = float((row[x] >> (8 * c)) & 0xff);
    }
    for (Plane& p : planes) blurPlane(p, v.w, v.h, rx, ry, f.quality);
    for (int y = 0; y < v.h; ++y) {
        uint32_t* row = v.row(y);
        for (int x = 0; x < v.w; ++x) {
            uint32_t px = 0;
            uint32_t a = uint32_t(std::clamp(std::lround(planes[3][size_t(y) * v.w + x]), 0L, 255L));
            for (int c = 0; c < 3; ++c) {
                // Colour bytes are capped at the blurred alpha so the written pixel stays a valid
                // premultiplied one.
                uint32_t val = uint32_t(std::clamp(std::lround(planes[size_t(c)][size_t(y) * v.w + x]), 0L, long(a)));
                px |= val << (8 * c);
            }
            row[x] = px | (a << 24);
        }
    }
}

// Glow and drop shadow share this: a coloured, blurred copy of the alpha,
// shifted by (dx, dy), outside or inside the object.
void shadowLike(const View& v, uint32_t color, double alpha, double blurX, double blurY, double strength, int quality,
                bool inner, bool knockout, bool hideObject, int dx, int dy) {
    // src keeps the object's own alpha for masking; a is the copy that gets inverted (inner) and
    // blurred.
    Plane src = alphaPlane(v);
    Plane a = src;
    if (inner)
        for (float& f : a) f = 1.0f - f;  // the glow inside comes from the outside's edge
    blurPlane(a, v.w, v.h, boxRadius(blurX), boxRadius(blurY), std::max(quality, 0));
    for (int y = 0; y < v.h; ++y) {
        uint32_t* row = v.row(y);
        for (int x = 0; x < v.w; ++x) {
            // For an inner glow the area outside the image counts as fully outside (1), matching
            // the inverted plane; an outer glow reads it as transparent.
            float s = inner ? (x - dx < 0 || y - dy < 0 || x - dx >= v.w || y - dy >= v.h ? 1.0f
                                                                                          : a[size_t(y - dy) * v.w + (x - dx)])
                            : sampleShifted(a, v.w, v.h, x - dx, y - dy);
            // Strength amplifies the blurred coverage before capping at 1: s=0.3, strength 2,
            // alpha 0.5 gives min(1, 0.6)*0.5 = 0.3.
            float g = std::min(1.0f, s * float(strength)) * float(alpha);
            float objA = src[size_t(y) * v.w + x];
            uint32_t obj = row[x];
            uint32_t result;
            // Inside: the glow is masked by the object's alpha and composited over the object,
            // unless knockout or hideObject ask for the glow alone.
            if (inner) {
                uint32_t glow = colourPixel(color, g * objA);  // only where the object is
                if (knockout) result = glow;
                else if (hideObject) result = glow;
                else result = over(glow, obj);
            } else {
                // Outside: with knockout the glow is kept only where the object is not, scaled by
                // 1-objA; otherwise the object is composited over its glow.
                uint32_t glow = colourPixel(color, g);
                if (knockout) result = scalePixel(glow, 1.0f - objA);
                else if (hideObject) result = glow;
                else result = over(obj, glow);
            }
            row[x] = result;
        }
    }
}

void bevel(const View& v, const BevelFilter& f) {
    Plane src = alphaPlane(v);
    Plane a = src;
    blurPlane(a, v.w, v.h, boxRadius(f.blurX), boxRadius(f.blurY), std::max(f.quality, 0));
    const double rad = f.angle * std::numbers::pi / 180.0;
    // Light offset from the angle in degrees and the distance: angle 45, distance 4 gives 2.83 on
    // each axis, rounding to dx=dy=3.
    const int dx = int(std::lround(std::cos(rad) * f.distance));
    const int dy = int(std::lround(std::sin(rad) * f.distance));
    // Any type other than "inner" or "outer" lights both sides.
    const bool innerPart = f.type != "outer";
    const bool outerPart = f.type != "inner";
    for (int y = 0; y < v.h; ++y) {
        uint32_t* row = v.row(y);
        for (int x = 0; x < v.w; ++x) {
            // Facing the light (before the edge, seen along the light's direction) is bright.
            float ahead = sampleShifted(a, v.w, v.h, x + dx, y + dy);
            float behind = sampleShifted(a, v.w, v.h, x - dx, y - dy);
            // lit is where the blurred alpha rises along the offset, dark where it falls; each is
            // scaled by strength and capped at 1, and at most one of them is non-zero for a pixel.
            float lit = std::min(1.0f, std::max(0.0f, ahead - behind) * float(f.strength));
            float dark = std::min(1.0f, std::max(0.0f, behind - ahead) * float(f.strength));
            float objA = src[size_t(y) * v.w + x];
            // "inner" masks by the object's alpha, "outer" by its complement; with both, where =
            // objA + (1-objA) = 1.
            float where = (innerPart ? objA : 0.0f) + (outerPart ? 1.0f - objA : 0.0f);
            uint32_t hi = colourPixel(f.highlightColor, lit * float(f.highlightAlpha) * where);
            uint32_t lo = colourPixel(f.shadowColor, dark * float(f.shadowAlpha) * where);
            uint32_t base = f.knockout ? 0 : row[x];
            // The shadow band goes on the object (or on transparency with knockout), then the
            // highlight over both.
            row[x] = over(hi, over(lo, base));
        }
    }
}

// Inner glows and shadows stay within the object and need none. Blur spreads by radius times
// quality on each side, and a shift adds to the side it moves toward: blurX 8, quality 2, distance
// 4 at angle 0 gives left 8, right 12.
FilterPadding paddingOf(const BitmapFilter& f) {
    auto pad = [](double bx, double by, int quality, double distance, double angle, bool inner) {
        FilterPadding p;
        if (inner) return p;
        int q = std::max(quality, 0);
        int px = boxRadius(bx) * q, py = boxRadius(by) * q;
        double rad = angle * std::numbers::pi / 180.0;
        int ox = int(std::lround(std::cos(rad) * distance)), oy = int(std::lround(std::sin(rad) * distance));
        p.left = px + std::max(0, -ox);
        p.right = px + std::max(0, ox);
        p.top = py + std::max(0, -oy);
        p.bottom = py + std::max(0, oy);
        return p;
    };
    if (auto* b = dynamic_cast<const BlurFilter*>(&f)) return pad(b->blurX, b->blurY, b->quality, 0, 0, false);
    if (auto* g = dynamic_cast<const GlowFilter*>(&f)) return pad(g->blurX, g->blurY, g->quality, 0, 0, g->inner);
    if (auto* d = dynamic_cast<const DropShadowFilter*>(&f))
        return pad(d->blurX, d->blurY, d->quality, d->distance, d->angle, d->inner);
    if (auto* bv = dynamic_cast<const BevelFilter*>(&f)) {
        if (bv->type == "inner") return {};
        // The bevel takes the blur padding with its distance at angle 0, then adds the rounded-up
        // absolute distance to left, top and bottom.
        FilterPadding p = pad(bv->blurX, bv->blurY, bv->quality, bv->distance, 0, false);
        int d = int(std::ceil(std::abs(bv->distance)));
        return {p.left + d, p.top + d, p.right, p.bottom + d};
    }
    return {};
}

}  // namespace

int boxRadius(double blur) {
    // The negated test also sends NaN to 0. Otherwise half the blur, rounded, at least 1: blur 1.5
    // gives 1, blur 5 gives lround(2.5)=3, blur 8 gives 4.
    if (!(blur > 1)) return 0;
    return std::max(1, int(std::lround(blur / 2)));
}

FilterPadding filterPadding(const std::vector<BitmapFilterPtr>& filters) {
    FilterPadding total;
    for (const auto& f : filters) {
        // Null entries are skipped here as in applyFilters, so both walk the same filters.
        if (!f) continue;
        FilterPadding p = paddingOf(*f);
        total.left += p.left;
        total.top += p.top;
        total.right += p.right;
        total.bottom += p.bottom;
    }
    return total;
}

void applyFilter(uint32_t* pixels, int width, int height, int strideBytes, const BitmapFilter& filter) {
    // Null pixels or an empty size do nothing; an unrecognised filter kind also leaves the pixels
    // unchanged.
    if (!pixels || width <= 0 || height <= 0) return;
    View v{pixels, width, height, strideBytes};
    if (auto* cm = dynamic_cast<const ColorMatrixFilter*>(&filter)) {
        colorMatrix(v, *cm);
    } else if (auto* b = dynamic_cast<const BlurFilter*>(&filter)) {
        blur(v, *b);
    } else if (auto* g = dynamic_cast<const GlowFilter*>(&filter)) {
        shadowLike(v, g->color, g->alpha, g->blurX, g->blurY, g->strength, g->quality, g->inner, g->knockout, false, 0, 0);
    } else if (auto* d = dynamic_cast<const DropShadowFilter*>(&filter)) {
        // Only a drop shadow is offset; a glow passes (0, 0) and never hides the object.
        const double rad = d->angle * std::numbers::pi / 180.0;
        const int dx = int(std::lround(std::cos(rad) * d->distance));
        const int dy = int(std::lround(std::sin(rad) * d->distance));
        shadowLike(v, d->color, d->alpha, d->blurX, d->blurY, d->strength, d->quality, d->inner, d->knockout,
                   d->hideObject, dx, dy);
    } else if (auto* bv = dynamic_cast<const BevelFilter*>(&filter)) {
        bevel(v, *bv);
    }
}

// Each filter works on the previous one's output, in list order.
void applyFilters(uint32_t* pixels, int width, int height, int strideBytes, const std::vector<BitmapFilterPtr>& filters) {
    for (const auto& f : filters)
        if (f) applyFilter(pixels, width, height, strideBytes, *f);
}

}  // namespace rt
