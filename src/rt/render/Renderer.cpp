#include "Renderer.h"

#include <algorithm>
#include <cmath>

#include "rt/display/DisplayKind.h"
#include "FilterEffects.h"
#include "GraphicsPainter.h"
#include "NativeViewLayer.h"
#include "TextFieldText.h"
#include "rt/display/Bitmap.h"
#include "rt/display/BitmapData.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/Shape.h"
#include "rt/display/SimpleButton.h"
#include "rt/display/Sprite.h"
#include "rt/display/Stage.h"
#include "rt/display/TextField.h"

namespace rt {

namespace {

bool fullyTransparent(const ColorTransformData& ct) {
    return ct.alphaMultiplier * 255 + ct.alphaOffset <= 0;
}


// Damage in more pieces than this is drawn as the one box around it.
constexpr size_t kMaxDamageBoxes = 8;

// Joins boxes that overlap or lie so close that one box around both costs
// little more than the two; clips them to the frame.
void simplifyDamage(std::vector<PixelBox>& boxes, const PixelBox& frame) {
    for (auto& b : boxes) b = b.intersect(frame);
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [](const PixelBox& b) { return b.empty(); }), boxes.end());
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < boxes.size() && !joined; ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const PixelBox u = boxes[i].unite(boxes[j]);
                if (u.area() <= (boxes[i].area() + boxes[j].area()) * 5 / 4 + 64 * 64) {
                    boxes[i] = u;
                    boxes.erase(boxes.begin() + std::ptrdiff_t(j));
                    joined = true;
                    break;
                }
            }
    }
    if (boxes.size() > kMaxDamageBoxes) {
        PixelBox all;
        for (const auto& b : boxes) all = all.unite(b);
        boxes.assign(1, all);
    }
}

bool singular(const MatrixData& m) { return m.a * m.d - m.b * m.c == 0; }

MatrixData translated(const MatrixData& m, double dx, double dy) {
    MatrixData r = m;
    r.tx += dx;
    r.ty += dy;
    return r;
}

void setMatrix(cairo_t* cr, const MatrixData& m) {
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_set_matrix(cr, &cm);
}

uint8_t clampByte(double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

void applyColorTransform(uint32_t* pixels, int width, int height, int strideBytes, const ColorTransformData& ct) {
    for (int y = 0; y < height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + size_t(y) * strideBytes);
        for (int x = 0; x < width; ++x) {
            if (row[x] == 0 && ct.alphaOffset <= 0) continue;  // transparent stays transparent
            uint8_t a, r, g, b;
            unpremultiply(row[x], a, r, g, b);
            row[x] = premultiply(clampByte(a * ct.alphaMultiplier + ct.alphaOffset),
                                 clampByte(r * ct.redMultiplier + ct.redOffset),
                                 clampByte(g * ct.greenMultiplier + ct.greenOffset),
                                 clampByte(b * ct.blueMultiplier + ct.blueOffset));
        }
    }
}

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

PixelsRef Renderer::frame() const {
    if (!frame_) return {};
    cairo_surface_t* s = frame_.get();
    return {reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s)), cairo_image_surface_get_width(s),
            cairo_image_surface_get_height(s), cairo_image_surface_get_stride(s)};
}

void Renderer::invalidate() {
    frameValid_ = false;
    shown_.clear();
}

void Renderer::renderStage(Stage& stage, int width, int height, bool holdForDecodes) {
    if (!frame_ || cairo_image_surface_get_width(frame_.get()) != width ||
        cairo_image_surface_get_height(frame_.get()) != height) {
        frame_ = makeImageSurface(width, height);
        frameValid_ = false;
        // Memory for layers and margins taken once, not while playing.
        scratch_.setMinimumCapacity(size_t(std::max(width, 0)) * size_t(std::max(height, 0)));
        saved_.reserve(size_t(4 * kDamageMargin) * size_t(std::max(width + height, 0)) * 2);
    }
    if (!frame_) return;
    stats_ = {};
    // Native views are drawn over the finished frame, into the frame surface
    // itself: while any is shown, and once more after the last has gone, the
    // frame is drawn in full so that no view is drawn twice or left behind.
    const bool viewsShown = !NativeViewLayer::instance().empty();
    if (viewsShown || viewsShownLastFrame_) frameValid_ = false;
    viewsShownLastFrame_ = viewsShown;
    next_.take(stage, width, height, opaque_, holdForDecodes);
    if (next_.undecoded()) {
        next_.clear();
        stats_.held = true;
        return;
    }
    if (frameValid_ && !next_.volatileContent() && next_ == shown_ && approximated_.empty()) {
        stats_.skipped = true;
        shown_.swap(next_);  // the same picture, holding the objects of now
        return;
    }
    // What differs from the picture the frame holds; all of it when the
    // frame holds none, or another size or stage colour.
    const PixelBox whole{0, 0, width, height};
    damage_.clear();
    if (frameValid_ && next_.sameGround(shown_)) {
        next_.damageSince(shown_, damage_);
        damage_.insert(damage_.end(), approximated_.begin(), approximated_.end());
        simplifyDamage(damage_, whole);
        int64_t area = 0;
        for (const auto& b : damage_) area += b.area();
        if (area * 4 > whole.area() * 3) damage_.assign(1, whole);  // nearly all: drawn whole, without a clip
    } else {
        damage_.assign(1, whole);
    }
    approximated_.clear();
    // The snapshot before stays in next_ until the next take, which keeps
    // the references it finds in place (as after a skipped frame).
    shown_.swap(next_);
    frameValid_ = true;
    ++frameCount_;
    const bool partial = !(damage_.size() == 1 && damage_[0] == whole);
    // Where cairo cuts a shape at the edge of a clip, pixels near the cut
    // (several pixels in, with turned shapes) can round apart from a whole
    // drawing. So damage that such a piece reaches into is drawn with a
    // margin, and the margin (which had not changed) is put back as it was.
    // Pictures on whole pixels and layers cut cleanly: damage holding only
    // those is drawn just as it stands.
    const bool margins = partial && !shown_.cutsCleanlyWithin(damage_);
    drawn_.clear();
    for (const auto& b : damage_) {
        stats_.drawnPixels += uint64_t(b.area());
        drawn_.push_back(margins ? PixelBox{b.x0 - kDamageMargin, b.y0 - kDamageMargin, b.x1 + kDamageMargin,
                                            b.y1 + kDamageMargin}.intersect(whole)
                                 : b);
    }
    stats_.boxes = damage_.size();
    stats_.margins = margins;
    if (margins) saveMargins();
    ContextPtr cr(cairo_create(frame_.get()));
    PixelBox bound;
    for (const auto& b : drawn_) {
        bound = bound.unite(b);
        if (partial) cairo_rectangle(cr.get(), b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    }
    if (partial) cairo_clip(cr.get());
    // The stage colour shows only where no opaque picture covers it.
    bool clear = false;
    for (const auto& b : drawn_) {
        if (shown_.covered(b)) continue;
        cairo_rectangle(cr.get(), b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
        clear = true;
    }
    stats_.cleared = clear;
    if (clear) {
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        setSourceRgb(cr.get(), stage.color(), 1);
        cairo_fill(cr.get());
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
    }
    Target t{cr.get(), bound.x0, bound.y0, bound.x1, bound.y1, whole, true};
    if (!bound.empty()) {
        // Nothing drawn before an opaque picture that covers all the damage
        // shows: drawing starts there (a screen over the main screen does
        // not draw the main screen beneath it again).
        floor_ = shown_.floorUnder(damage_);
        stats_.floored = floor_ != nullptr;
        for (const auto& child : stage.children()) drawChild(t, *child, MatrixData{});
        if (floor_) {
            // The walk never met it: drawn again, all of it.
            floor_ = nullptr;
            stats_.floored = false;
            for (const auto& child : stage.children()) drawChild(t, *child, MatrixData{});
        }
    }
    cr.reset();
    cairo_surface_flush(frame_.get());
    if (margins) restoreMargins();
    cache_.takeApproximated(approximated_);
    opaque_.endFrame();
    cache_.endFrame();
    if (frameCount_ % 60 == 0)
        for (auto it = bitmapSurfaces_.begin(); it != bitmapSurfaces_.end();)
            it = it->second.lastUsed + 60 < frameCount_ ? bitmapSurfaces_.erase(it) : std::next(it);
}

// Calls f(y, x0, x1) for each run of the margin of drawn_[i] around damage_[i].
template <typename F>
static void forEachMarginRun(const PixelBox& drawn, const PixelBox& damage, F&& f) {
    for (int y = drawn.y0; y < drawn.y1; ++y) {
        if (y < damage.y0 || y >= damage.y1) {
            f(y, drawn.x0, drawn.x1);
        } else {
            if (damage.x0 > drawn.x0) f(y, drawn.x0, damage.x0);
            if (drawn.x1 > damage.x1) f(y, damage.x1, drawn.x1);
        }
    }
}

void Renderer::saveMargins() {
    const PixelsRef f = frame();
    saved_.clear();
    for (size_t i = 0; i < drawn_.size(); ++i)
        forEachMarginRun(drawn_[i], damage_[i], [&](int y, int x0, int x1) {
            const uint32_t* row = f.data + size_t(y) * (f.strideBytes / 4);
            saved_.insert(saved_.end(), row + x0, row + x1);
        });
}

void Renderer::restoreMargins() {
    const PixelsRef f = frame();
    auto* data = const_cast<uint32_t*>(f.data);
    size_t at = 0;
    for (size_t i = 0; i < drawn_.size(); ++i)
        forEachMarginRun(drawn_[i], damage_[i], [&](int y, int x0, int x1) {
            uint32_t* row = data + size_t(y) * (f.strideBytes / 4);
            const uint32_t* from = saved_.data() + at - x0;
            at += size_t(x1 - x0);
            // What lies in another box of damage stays as drawn now: the run
            // is put back in the pieces between such boxes.
            for (int x = x0; x < x1;) {
                int start = x1, end = x1;
                for (const auto& d : damage_) {
                    if (y < d.y0 || y >= d.y1 || d.x1 <= x || d.x0 >= x1) continue;
                    const int s = std::max(d.x0, x);
                    if (s < start) start = s, end = d.x1;
                    else if (s == start) end = std::max(end, d.x1);
                }
                std::copy(from + x, from + start, row + x);
                x = std::min(end, x1);
            }
        });
    cairo_surface_mark_dirty(frame_.get());
}

cairo_surface_t* Renderer::bitmapSurface(const BitmapData& bitmap) {
    if (bitmap.disposed() || bitmap.width() <= 0 || bitmap.height() <= 0) return nullptr;
    BitmapSurface& e = bitmapSurfaces_[bitmap.data()];
    if (!e.surface || e.width != bitmap.width() || e.height != bitmap.height() || e.stride != bitmap.stride()) {
        e.surface = wrapBitmapData(bitmap);
        e.width = bitmap.width();
        e.height = bitmap.height();
        e.stride = bitmap.stride();
    } else {
        // The same pixels, perhaps written since: cairo reads them afresh.
        cairo_surface_mark_dirty(e.surface.get());
    }
    e.lastUsed = frameCount_;
    return e.surface.get();
}

bool Renderer::outside(const Target& t, const BoundsBox& local, const MatrixData& m) const {
    if (local.empty) return true;
    BoundsBox dev;
    dev.addBox(local, m);
    return dev.xMax < t.x0 - 1 || dev.yMax < t.y0 - 1 || dev.xMin > t.x1 + 1 || dev.yMin > t.y1 + 1;
}

void Renderer::drawChild(Target& t, DisplayObject& o, const MatrixData& parent) {
    const DrawPlan p = planOf(o, parent, opaque_);
    if (floor_ && p.way != DrawWay::Hidden) {
        // Below the floor only containers are walked, in search of it.
        if (&o == floor_) floor_ = nullptr;
        else if (p.way == DrawWay::Layer || isLeaf(o)) return;
    }
    switch (p.way) {
    case DrawWay::Hidden: return;
    case DrawWay::Direct: drawContent(t, o, p.m, p.alpha); return;
    case DrawWay::Clipped: {
        const PixelBox c = p.clip.intersect({t.x0, t.y0, t.x1, t.y1});
        if (c.empty()) return;
        cairo_save(t.cr);
        cairo_identity_matrix(t.cr);
        cairo_rectangle(t.cr, c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0);
        cairo_clip(t.cr);
        Target sub{t.cr, c.x0, c.y0, c.x1, c.y1, p.clip.intersect(t.extent), t.onFrame};
        drawContent(sub, o, p.m, 1);
        cairo_restore(t.cr);
        return;
    }
    case DrawWay::Layer: drawLayer(t, o, p.m, o.colorTransform(), p.op); return;
    }
}

void Renderer::drawLayer(Target& t, DisplayObject& o, const MatrixData& m, const ColorTransformData& ct,
                         cairo_operator_t op) {
    const PixelBox box = layerBox(o, m);
    if (box.empty()) return;
    const FilterPadding pad = filterPadding(o.filterList());
    // The layer covers the object on screen plus what its filters add, within
    // the target's extent widened by the same amount (a blur reads beyond
    // it). Not within the damage: where the layer starts decides how its
    // content rounds, and a frame drawn in part must round as a whole one.
    if (box.intersect({t.x0, t.y0, t.x1, t.y1}).empty()) return;
    int x0 = box.x0, y0 = box.y0, x1 = box.x1, y1 = box.y1;
    x0 = std::max(x0, t.extent.x0 - pad.left - pad.right);
    y0 = std::max(y0, t.extent.y0 - pad.top - pad.bottom);
    x1 = std::min(x1, t.extent.x1 + pad.left + pad.right);
    y1 = std::min(y1, t.extent.y1 + pad.top + pad.bottom);
    if (x1 <= x0 || y1 <= y0) return;

    ScratchSurfaces::Lease layer = scratch_.acquire(x1 - x0, y1 - y0);
    if (!layer) return;
    ++stats_.layers;
    const MatrixData lm = translated(m, -x0, -y0);
    {
        ContextPtr cr(cairo_create(layer.get()));
        Target sub{cr.get(), 0, 0, x1 - x0, y1 - y0, {0, 0, x1 - x0, y1 - y0}};
        drawContent(sub, o, lm, 1);
    }
    cairo_surface_flush(layer.get());
    auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(layer.get()));
    const int stride = cairo_image_surface_get_stride(layer.get());
    if (!o.filterList().empty()) applyFilters(px, x1 - x0, y1 - y0, stride, o.filterList());
    const bool pixelCt = !nearAlphaOnly(ct);
    if (pixelCt) applyColorTransform(px, x1 - x0, y1 - y0, stride, ct);
    cairo_surface_mark_dirty(layer.get());
    if (auto mask = o.mask()) drawMask(layer.get(), o, *mask, lm);

    cairo_save(t.cr);
    cairo_identity_matrix(t.cr);
    cairo_set_operator(t.cr, op);
    cairo_set_source_surface(t.cr, layer.get(), x0, y0);
    const double alpha = pixelCt || nearIdentity(ct) ? 1.0 : std::min(1.0, ct.alphaMultiplier);
    if (alpha >= 1) cairo_paint(t.cr);
    else cairo_paint_with_alpha(t.cr, alpha);
    cairo_restore(t.cr);
}

const Bitmap* Renderer::soleBitmap(const DisplayObject& mask, const MatrixData& m, MatrixData& at) {
    if (auto* b = displayAs<Bitmap>(mask)) {
        at = m;
        return b;
    }
    // A container that holds nothing but one bitmap, drawn plainly.
    auto* c = displayAs<DisplayObjectContainer>(mask);
    if (!c || displayAs<SimpleButton>(mask) || c->children().size() != 1) return nullptr;
    if (auto* sp = displayAs<Sprite>(*c))
        if (sp->graphicsIfAny() && !sp->graphicsIfAny()->empty()) return nullptr;
    const DisplayObject& child = *c->children().front();
    const DrawPlan p = planOf(child, m, opaque_);
    if (p.way != DrawWay::Direct || p.alpha < 1) return nullptr;
    return soleBitmap(child, p.m, at);
}

void Renderer::drawMask(cairo_surface_t* layer, DisplayObject& owner, DisplayObject& mask, const MatrixData& ownerDevice) {
    // The mask's place relative to the masked object, carried to where the
    // object is drawn now.
    const MatrixData rel = MatrixData::multiply(mask.concatenatedMatrix(), owner.concatenatedMatrix().inverted());
    const MatrixData mm = MatrixData::multiply(rel, ownerDevice);
    // A mask that is one bitmap (the usual case: a picture of the shape)
    // clips the layer by its pixels directly, with no drawing of its own.
    MatrixData bm;
    if (const Bitmap* b = singular(mm) ? nullptr : soleBitmap(mask, mm, bm)) {
        ContextPtr cr(cairo_create(layer));
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_DEST_IN);
        if (!bitmapSource(cr.get(), *b, bm)) cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr.get());
        return;
    }
    const int w = cairo_image_surface_get_width(layer), h = cairo_image_surface_get_height(layer);
    ScratchSurfaces::Lease clip = scratch_.acquire(w, h);
    if (!clip) return;
    {
        ContextPtr cr(cairo_create(clip.get()));
        Target sub{cr.get(), 0, 0, w, h, {0, 0, w, h}};
        // A mask clips by its shapes: its own alpha and colour do not matter.
        const bool was = drawingMask_;
        drawingMask_ = true;
        if (!singular(mm)) drawContent(sub, mask, mm, 1);
        drawingMask_ = was;
    }
    ContextPtr cr(cairo_create(layer));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_DEST_IN);
    cairo_set_source_surface(cr.get(), clip.get(), 0, 0);
    cairo_paint(cr.get());
}

void Renderer::drawContent(Target& t, DisplayObject& o, const MatrixData& m, double alpha) {
    ++stats_.objects;
    if (auto* b = displayAs<Bitmap>(o)) {
        drawBitmap(t, *b, m, alpha);
    } else if (auto* s = displayAs<Shape>(o)) {
        drawGraphics(t, *s->graphics(), m, alpha);
    } else if (auto* f = displayAs<TextField>(o)) {
        drawText(t, *f, m, alpha);
    } else if (auto* btn = displayAs<SimpleButton>(o)) {
        if (const auto& state = btn->currentState()) drawChild(t, *state, m);
    } else if (auto* c = displayAs<DisplayObjectContainer>(o)) {
        if (auto* sp = displayAs<Sprite>(*c))
            if (const auto& g = sp->graphicsIfAny(); g && !floor_) drawGraphics(t, *g, m, 1);
        for (const auto& child : c->children()) drawChild(t, *child, m);
    }
}

bool Renderer::bitmapSource(cairo_t* cr, const Bitmap& b, const MatrixData& m0) {
    const auto& bd = b.bitmapData();
    if (!bd || bd->disposed()) return false;
    cairo_surface_t* s = bitmapSurface(*bd);
    if (!s) return false;
    MatrixData m = m0;
    const bool translationOnly = m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1;
    // Unscaled bitmaps land on whole pixels, so they stay sharp.
    if (b.pixelSnapping() != "never" && translationOnly) {
        m.tx = std::round(m.tx);
        m.ty = std::round(m.ty);
    }
    setMatrix(cr, m);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_t* p = cairo_get_source(cr);
    const bool smooth = (b.smoothing() || forceSmoothing_) && !translationOnly;
    cairo_pattern_set_filter(p, smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    // Without extension the source bounds the painting: no path or clip mask
    // is needed, and turned edges come out anti-aliased by the filter.
    cairo_pattern_set_extend(p, CAIRO_EXTEND_NONE);
    return true;
}

void Renderer::drawBitmap(Target& t, const Bitmap& b, const MatrixData& m0, double alpha) {
    const auto& bd = b.bitmapData();
    if (!bd || bd->disposed()) return;
    BoundsBox local;
    local.add(0, 0);
    local.add(bd->width(), bd->height());
    if (outside(t, local, m0)) return;
    cairo_t* cr = t.cr;
    cairo_save(cr);
    if (bitmapSource(cr, b, m0)) {
        if (alpha >= 1 && cairo_get_operator(cr) == CAIRO_OPERATOR_OVER && !exactBitmapBox(b, m0).empty() &&
            opaque_.opaque(*bd)) {
            // A picture opaque in every pixel, unscaled on whole pixels,
            // hides what lies below: painting it over is a copy, which is
            // cheaper than blending. A copy clears where its source does not
            // reach, so it is kept within the picture's own box.
            cairo_rectangle(cr, 0, 0, bd->width(), bd->height());
            cairo_clip(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_paint(cr);
        } else if (alpha >= 1) {
            cairo_paint(cr);
        } else {
            cairo_paint_with_alpha(cr, alpha);
        }
    }
    cairo_restore(cr);
}

void Renderer::paintGrouped(Target& t, const BoundsBox& local, const MatrixData& m, double alpha,
                            const RasterCache::Paint& paint) {
    BoundsBox dev;
    dev.addBox(local, m);
    // Placed within the extent, not the damage, as drawLayer does.
    const int x0 = std::max(t.extent.x0, int(std::floor(dev.xMin)) - 2), y0 = std::max(t.extent.y0, int(std::floor(dev.yMin)) - 2);
    const int x1 = std::min(t.extent.x1, int(std::ceil(dev.xMax)) + 2), y1 = std::min(t.extent.y1, int(std::ceil(dev.yMax)) + 2);
    if (x1 <= x0 || y1 <= y0) return;
    if (PixelBox{x0, y0, x1, y1}.intersect({t.x0, t.y0, t.x1, t.y1}).empty()) return;
    ScratchSurfaces::Lease layer = scratch_.acquire(x1 - x0, y1 - y0);
    if (!layer) return;
    ++stats_.layers;
    {
        ContextPtr cr(cairo_create(layer.get()));
        setMatrix(cr.get(), translated(m, -x0, -y0));
        paint(cr.get());
    }
    cairo_save(t.cr);
    cairo_identity_matrix(t.cr);
    cairo_set_source_surface(t.cr, layer.get(), x0, y0);
    cairo_paint_with_alpha(t.cr, alpha);
    cairo_restore(t.cr);
}

void Renderer::drawGraphics(Target& t, const Graphics& g, const MatrixData& m, double alpha) {
    if (g.empty()) return;
    const BoundsBox& local = g.bounds(true);
    if (outside(t, local, m)) return;
    auto paint = [&g](cairo_t* cr) { paintGraphics(cr, g); };
    // Bitmap fills follow their bitmaps' pixels, which the cache would not see change.
    const bool cacheable = caching_ && !drawingMask_ && !graphicsUsesBitmaps(g);
    if (cacheable && cache_.draw(t.cr, g, g.revision(), m, local, alpha, alpha < 1, paint)) return;
    if (alpha < 1) {
        paintGrouped(t, local, m, alpha, paint);
        return;
    }
    cairo_save(t.cr);
    setMatrix(t.cr, m);
    paint(t.cr);
    cairo_restore(t.cr);
}

void Renderer::drawText(Target& t, const TextField& f, const MatrixData& m, double alpha) {
    BoundsBox local;
    local.add(0, 0);
    local.add(f.boxWidth(), f.boxHeight());
    if (outside(t, local, m)) return;
    auto paint = [&f](cairo_t* cr) { paintTextField(cr, f); };
    const bool cacheable = caching_ && !drawingMask_;
    // On the frame itself a turning text may be drawn near and mended next
    // frame; in a layer nothing would tell that its box needs drawing again.
    if (cacheable && cache_.draw(t.cr, f, textFieldPaintKey(f), m, local, alpha, alpha < 1, paint, t.onFrame)) return;
    if (alpha < 1) {
        paintGrouped(t, local, m, alpha, paint);
        return;
    }
    cairo_save(t.cr);
    setMatrix(t.cr, m);
    paint(t.cr);
    cairo_restore(t.cr);
}

void Renderer::drawInto(cairo_surface_t* target, DisplayObject& object, const MatrixData& matrix,
                        const ColorTransformData* colorTransform, const std::string& blendMode, const RectData* clip,
                        bool smoothing) {
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    int x0 = 0, y0 = 0, x1 = w, y1 = h;
    if (clip) {
        x0 = std::max(0, int(std::floor(clip->x)));
        y0 = std::max(0, int(std::floor(clip->y)));
        x1 = std::min(w, int(std::ceil(clip->right())));
        y1 = std::min(h, int(std::ceil(clip->bottom())));
        if (x1 <= x0 || y1 <= y0) return;
    }
    const bool was = forceSmoothing_;
    forceSmoothing_ = smoothing;
    const bool cached = caching_;
    caching_ = false;  // one-off drawings would only fill the cache
    const ColorTransformData ct = colorTransform ? *colorTransform : ColorTransformData{};
    const cairo_operator_t op = blendOperator(blendMode);
    ContextPtr cr(cairo_create(target));
    cairo_rectangle(cr.get(), x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr.get());
    Target t{cr.get(), x0, y0, x1, y1, {x0, y0, x1, y1}};
    if (!singular(matrix) && !fullyTransparent(ct)) {
        if (ct.isIdentity() && op == CAIRO_OPERATOR_OVER) drawContent(t, object, matrix, 1);
        else {
            // Drawn as a layer, without the object's own filters and mask.
            BoundsBox box;
            object.addContentBounds(box, matrix, true);
            if (!box.empty) {
                ScratchSurfaces::Lease layer = scratch_.acquire(x1 - x0, y1 - y0);
                if (layer) {
                    {
                        ContextPtr lc(cairo_create(layer.get()));
                        Target sub{lc.get(), 0, 0, x1 - x0, y1 - y0, {0, 0, x1 - x0, y1 - y0}};
                        drawContent(sub, object, translated(matrix, -x0, -y0), 1);
                    }
                    cairo_surface_flush(layer.get());
                    if (!ct.isIdentity())
                        applyColorTransform(reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(layer.get())),
                                            x1 - x0, y1 - y0, cairo_image_surface_get_stride(layer.get()), ct);
                    cairo_surface_mark_dirty(layer.get());
                    cairo_set_operator(cr.get(), op);
                    cairo_set_source_surface(cr.get(), layer.get(), x0, y0);
                    cairo_paint(cr.get());
                    cairo_set_source_rgba(cr.get(), 0, 0, 0, 0);  // the layer's pixels are lent back now
                }
            }
        }
    }
    cr.reset();
    cairo_surface_flush(target);
    forceSmoothing_ = was;
    caching_ = cached;
    // Surfaces of bitmaps drawn only here are let go after a while as well.
    if (++frameCount_ % 60 == 0)
        for (auto it = bitmapSurfaces_.begin(); it != bitmapSurfaces_.end();)
            it = it->second.lastUsed + 60 < frameCount_ ? bitmapSurfaces_.erase(it) : std::next(it);
}

void Renderer::drawBitmapInto(cairo_surface_t* target, const BitmapData& source, const MatrixData& matrix,
                              const ColorTransformData* colorTransform, const std::string& blendMode,
                              const RectData* clip, bool smoothing) {
    if (source.disposed()) return;
    auto self = std::static_pointer_cast<BitmapData>(std::const_pointer_cast<ScriptObject>(source.shared_from_this()));
    // Drawing a bitmap into itself must read the picture as it was.
    if (cairo_image_surface_get_data(target) == reinterpret_cast<const unsigned char*>(source.data())) {
        self = source.clone();
        self->data();  // a clone shares the pixels until written: take a copy of its own now
    }
    auto bitmap = Bitmap::make(self, "never", smoothing);
    drawInto(target, *bitmap, matrix, colorTransform, blendMode, clip, smoothing);
}

}  // namespace rt
