/*
 * Decides for each display object whether and how the renderer draws it, and works out the pixel
 * boxes drawing touches. planOf rules out hidden, fully transparent and singular objects first,
 * then picks Direct, Clipped or Layer from the filters, blend operator, mask and colour transform.
 * The Clipped case asks rectangleMask, which tries exactBitmapBox and then stretchedBitmapBox and
 * asks an OpaqueBitmaps cache whether every alpha is 255; that cache keeps answers per bitmap or
 * per shared pixel buffer, and endFrame, called once a frame, ages and drops them.
 */
#include "DrawRules.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "rt/display/DisplayKind.h"
#include "FilterEffects.h"
#include "rt/display/Bitmap.h"
#include "rt/display/BitmapData.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/Shape.h"
#include "rt/display/SimpleButton.h"
#include "rt/display/TextField.h"

namespace rt {

namespace {

// Every output alpha is at most 255 * multiplier + offset, so a result at or below 0 leaves
// nothing visible: multiplier 0.5 with offset -128 gives -0.5.
bool fullyTransparent(const ColorTransformData& ct) { return ct.alphaMultiplier * 255 + ct.alphaOffset <= 0; }

// A channel value v (0..255) times m plus o still rounds to v.
bool unitMultiplier(double m) { return std::fabs(m - 1) * 255 < 0.5; }
bool zeroOffset(double o) { return std::fabs(o) < 0.5; }

// A zero determinant collapses the object onto a line or a point, so planOf leaves it Hidden.
bool singular(const MatrixData& m) { return m.a * m.d - m.b * m.c == 0; }

bool translationOnly(const MatrixData& m) { return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1; }

// Whether everything inside `o` composites with "over": only then does
// drawing it straight into the target give what a layer of its own gives.
bool composesPlainly(const DisplayObject& o) {
    if (blendOperator(o.blendMode()) != CAIRO_OPERATOR_OVER) return false;
    // A button counts by the state it shows now, and a container only when every descendant does.
    if (auto* btn = displayAs<SimpleButton>(o)) {
        const auto& state = btn->currentState();
        return !state || composesPlainly(*state);
    }
    if (auto* c = displayAs<DisplayObjectContainer>(o))
        for (const auto& child : c->children())
            if (!composesPlainly(*child)) return false;
    return true;
}

// Where an opaque bitmap drawn without smoothing and stretched (not turned)
// covers exactly whole pixels: every pixel within takes one of its pixels,
// none outside any, as it would unscaled. Empty otherwise.
PixelBox stretchedBitmapBox(const Bitmap& b, const MatrixData& m) {
    const auto& bd = b.bitmapData();
    if (!bd || bd->disposed() || b.smoothing() || m.b != 0 || m.c != 0 || !(m.a > 0) || !(m.d > 0)) return {};
    const double x0 = m.tx, y0 = m.ty, x1 = m.tx + m.a * bd->width(), y1 = m.ty + m.d * bd->height();
    // A coordinate must be within 1e-9 of an integer and small enough to convert to int.
    const auto whole = [](double v) { return std::fabs(v) < 1e9 && std::fabs(v - std::round(v)) < 1e-9; };
    if (!whole(x0) || !whole(y0) || !whole(x1) || !whole(y1)) return {};
    // E.g. tx 10 and a 2 over a bitmap 5 pixels wide give x from 10 to 20.
    const PixelBox box{int(std::lround(x0)), int(std::lround(y0)), int(std::lround(x1)), int(std::lround(y1))};
    return box.empty() ? PixelBox{} : box;
}

// The rectangle a mask clips to, when it is one: an opaque bitmap that lands
// on whole pixels, unscaled or stretched without smoothing (one opaque pixel
// stretched over the rectangle, say, which needs no memory of its size).
bool rectangleMask(const DisplayObject& owner, const DisplayObject& mask, const MatrixData& ownerDevice,
                   OpaqueBitmaps& opaque, PixelBox& out) {
    auto* b = displayAs<Bitmap>(mask);
    if (!b || !b->bitmapData() || b->bitmapData()->disposed()) return false;
    // The mask's matrix relative to its owner, carried to the screen by the owner's device matrix,
    // so the box is where the mask lands on screen.
    const MatrixData rel = MatrixData::multiply(mask.concatenatedMatrix(), owner.concatenatedMatrix().inverted());
    const MatrixData mm = MatrixData::multiply(rel, ownerDevice);
    out = exactBitmapBox(*b, mm);
    // exactBitmapBox rounds by pixelSnapping, so it can succeed where the stretch test, which
    // demands whole coordinates, would not.
    if (out.empty()) out = stretchedBitmapBox(*b, mm);
    return !out.empty() && opaque.opaque(*b->bitmapData());
}

}  // namespace

PixelBox PixelBox::intersect(const PixelBox& o) const {
    PixelBox r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    // Every empty result is the same all-zero box, so == finds empties equal.
    return r.empty() ? PixelBox{} : r;
}

PixelBox PixelBox::unite(const PixelBox& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

cairo_operator_t blendOperator(const std::string& name) {
    // Asked of every object a frame draws: compared as a view, a name of
    // another length is told apart without comparing its characters.
    const std::string_view mode = name;
    if (mode.empty() || mode == "normal") return CAIRO_OPERATOR_OVER;
    switch (mode[0]) {  // most objects are "normal": compare the rest only by their first letter's group
    case 'm': if (mode == "multiply") return CAIRO_OPERATOR_MULTIPLY; break;
    case 's': if (mode == "screen") return CAIRO_OPERATOR_SCREEN; break;
    case 'a':
        if (mode == "add") return CAIRO_OPERATOR_ADD;
        // alpha keeps the target only where the source is opaque and erase removes it there, as
        // DEST_IN and DEST_OUT do.
        if (mode == "alpha") return CAIRO_OPERATOR_DEST_IN;
        break;
    case 'l': if (mode == "lighten") return CAIRO_OPERATOR_LIGHTEN; break;
    case 'd':
        if (mode == "darken") return CAIRO_OPERATOR_DARKEN;
        if (mode == "difference") return CAIRO_OPERATOR_DIFFERENCE;
        break;
    case 'o': if (mode == "overlay") return CAIRO_OPERATOR_OVERLAY; break;
    case 'h': if (mode == "hardlight") return CAIRO_OPERATOR_HARD_LIGHT; break;
    case 'e': if (mode == "erase") return CAIRO_OPERATOR_DEST_OUT; break;
    default: break;
    }
    return CAIRO_OPERATOR_OVER;
}

bool unboundedOperator(cairo_operator_t op) {
    switch (op) {
    // These operators change target pixels even where the source is fully transparent, so their
    // drawing cannot be bounded by the source's extent.
    case CAIRO_OPERATOR_CLEAR:
    case CAIRO_OPERATOR_SOURCE:
    case CAIRO_OPERATOR_IN:
    case CAIRO_OPERATOR_OUT:
    case CAIRO_OPERATOR_DEST_IN:
    case CAIRO_OPERATOR_DEST_ATOP: return true;
    default: return false;
    }
}

namespace {

bool allOpaque(const uint32_t* p, size_t n) {
    uint32_t all = 0xFF000000u;
    // ANDing every pixel leaves the alpha byte at 0xFF only if each pixel has alpha 0xFF.
    for (size_t i = 0; i < n; ++i) all &= p[i];
    return (all & 0xFF000000u) == 0xFF000000u;
}

}  // namespace

bool OpaqueBitmaps::opaque(const BitmapData& bitmap) {
    if (bitmap.disposed() || bitmap.width() <= 0 || bitmap.height() <= 0) return false;
    const auto& source = bitmap.source();
    // The source's pixels are read once here and handed on, so the overload below does not ask for
    // them again.
    return opaque(bitmap, source ? source->pixels() : nullptr);
}

bool OpaqueBitmaps::opaque(const BitmapData& bitmap, const BitmapData::SharedPixels& sourced) {
    if (bitmap.disposed() || bitmap.width() <= 0 || bitmap.height() <= 0) return false;
    const size_t n = size_t(bitmap.width()) * bitmap.height();
    if (bitmap.source()) {
        const BitmapData::SharedPixels& px = sourced;
        // A source buffer of another size than the bitmap is not taken as its pixels; the
        // per-bitmap cache answers instead.
        if (px && px->size() == n) {
            // Keyed by the buffer's address, so all bitmaps over one decoded picture share one
            // scan.
            Shared& s = shared_[px.get()];
            s.lastUsed = frame_;
            // An entry whose pixels still live is theirs: two living things
            // never share an address. (Asking whether it has expired moves
            // no reference count, as locking it would, for every bitmap of
            // every frame.)
            if (s.alive.expired()) {
                s.alive = px;
                s.opaque = allOpaque(px->data(), n);
            }
            return s.opaque;
        }
    }
    Entry& e = entries_[&bitmap];
    e.lastUsed = frame_;
    const void* pixels = bitmap.data();
    // A changed data pointer, revision or size, or a new object at a freed address, forces a fresh
    // scan.
    if (!e.alive.expired() && e.pixels == pixels &&
        e.revision == bitmap.revision() && e.width == bitmap.width() && e.height == bitmap.height())
        return e.opaque;
    e.alive = bitmap.weak_from_this();
    e.pixels = pixels;
    e.revision = bitmap.revision();
    e.width = bitmap.width();
    e.height = bitmap.height();
    e.opaque = allOpaque(bitmap.data(), n);
    return e.opaque;
}

void OpaqueBitmaps::endFrame() {
    // Pruning runs every 60th frame; an entry goes when its object or buffer has died or it was
    // last used more than 120 frames ago, e.g. at frame 180 one last used at 59.
    if (++frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();)
        it = it->second.alive.expired() || it->second.lastUsed + 120 < frame_ ? entries_.erase(it) : std::next(it);
    for (auto it = shared_.begin(); it != shared_.end();)
        it = it->second.alive.expired() || it->second.lastUsed + 120 < frame_ ? shared_.erase(it) : std::next(it);
}

bool nearAlphaOnly(const ColorTransformData& ct) {
    return unitMultiplier(ct.redMultiplier) && unitMultiplier(ct.greenMultiplier) &&
           unitMultiplier(ct.blueMultiplier) && zeroOffset(ct.redOffset) && zeroOffset(ct.greenOffset) &&
           zeroOffset(ct.blueOffset) && zeroOffset(ct.alphaOffset);
}

bool nearIdentity(const ColorTransformData& ct) { return nearAlphaOnly(ct) && unitMultiplier(ct.alphaMultiplier); }

bool isLeaf(const DisplayObject& o) {
    return displayAs<Bitmap>(o) || displayAs<Shape>(o) || displayAs<TextField>(o);
}

DrawPlan planOf(const DisplayObject& o, const MatrixData& parent, OpaqueBitmaps& opaque) {
    DrawPlan p;
    if (!o.visible() || o.isMask()) return p;
    const ColorTransformData& ct = o.colorTransform();
    if (fullyTransparent(ct)) return p;
    p.m = MatrixData::multiply(o.matrix(), parent);
    if (singular(p.m)) return p;
    p.op = blendOperator(o.blendMode());
    // "layer" maps to over yet still needs a layer of its own, so it is tested by name.
    const bool plainComposite = o.filterList().empty() && p.op == CAIRO_OPERATOR_OVER && o.blendMode() != "layer";
    const bool plain = plainComposite && !o.mask();
    const bool identity = nearIdentity(ct);
    if (plain && identity) {
        p.way = DrawWay::Direct;
    } else if (plain && nearAlphaOnly(ct) && isLeaf(o)) {
        p.way = DrawWay::Direct;
        // A leaf takes its alpha multiplier straight, capped at 1; a container would need a layer
        // so that its overlapping children fade as one.
        p.alpha = std::min(1.0, ct.alphaMultiplier);
    } else if (plainComposite && identity && rectangleMask(o, *o.mask(), p.m, opaque, p.clip) &&
               composesPlainly(o)) {
        // Reaching here needs plainComposite true but plain false, so the mask dereferenced in the
        // test above is set.
        p.way = DrawWay::Clipped;
    } else {
        // Filters, another blend mode, a colour change on a container, a mask that is not a
        // whole-pixel opaque rectangle, or content that does not all composite with over: each
        // needs a layer.
        p.way = DrawWay::Layer;
    }
    return p;
}

PixelBox layerBox(const DisplayObject& o, const MatrixData& m) {
    BoundsBox box;
    o.addContentBounds(box, m, true);
    if (box.empty) return {};
    const double lim = 1e9;
    // Bounds past 1e9 cannot convert to int, so the layer gets a box of plus or minus 2^30 for
    // callers to clip.
    if (!(std::fabs(box.xMin) < lim && std::fabs(box.xMax) < lim && std::fabs(box.yMin) < lim && std::fabs(box.yMax) < lim))
        return {-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
    const FilterPadding pad = filterPadding(o.filterList());
    // E.g. content from 10.2 to 20.7 with no filters gives 8 to 23.
    return {int(std::floor(box.xMin)) - 2 - pad.left, int(std::floor(box.yMin)) - 2 - pad.top,
            int(std::ceil(box.xMax)) + 2 + pad.right, int(std::ceil(box.yMax)) + 2 + pad.bottom};
}

PixelBox exactBitmapBox(const Bitmap& b, const MatrixData& m) {
    const auto& bd = b.bitmapData();
    if (!bd || bd->disposed() || !translationOnly(m)) return {};
    double tx = m.tx, ty = m.ty;
    // Unless snapping is "never", the offset is rounded: 3.4 becomes 3, while with "never" it
    // stays 3.4 and the box is empty.
    if (std::string_view(b.pixelSnapping()) != "never") {
        tx = std::round(tx);
        ty = std::round(ty);
    }
    // A fractional or NaN offset fails the first two tests, and the 1e9 bound keeps the int
    // conversion in range.
    if (tx != std::floor(tx) || ty != std::floor(ty) || std::fabs(tx) > 1e9 || std::fabs(ty) > 1e9) return {};
    const int x = int(tx), y = int(ty);
    return {x, y, x + bd->width(), y + bd->height()};
}

PixelBox widenedBox(const BoundsBox& local, const MatrixData& m) {
    if (local.empty) return {};
    BoundsBox dev;
    dev.addBox(local, m);
    const double lim = 1e9;
    if (!(std::fabs(dev.xMin) < lim && std::fabs(dev.xMax) < lim && std::fabs(dev.yMin) < lim && std::fabs(dev.yMax) < lim))
        return {-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
    return {int(std::floor(dev.xMin)) - 2, int(std::floor(dev.yMin)) - 2, int(std::ceil(dev.xMax)) + 2,
            int(std::ceil(dev.yMax)) + 2};
}

}  // namespace rt
