/*
 * Caches one raster per owner in entries_, keyed by the object's address and checked against a
 * weak reference, so an address reused by another object starts afresh. For each call, draw
 * chooses one of four paths: carry an old raster to a moving matrix, reuse a raster at a
 * whole-pixel offset, rasterise into a pooled surface, or answer false so the caller draws
 * directly. drop and makeRoom keep bytes_ equal to the sum of the live entries' bytes and within
 * budget_. endFrame advances frame_, which the lastUsed stamps are compared against.
 */
#include "RasterCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rt {

namespace {

// A zero determinant has no inverse, so a raster made at such a matrix cannot be carried to a new
// one.
bool singularMatrix(const MatrixData& m) { return m.a * m.d - m.b * m.c == 0; }

}  // namespace

// Zeroing e.bytes means an entry dropped twice is subtracted from bytes_ only once.
void RasterCache::drop(Entry& e) {
    bytes_ -= e.bytes;
    e.bytes = 0;
    e.surface = SurfacePool::Lease();
}

bool RasterCache::makeRoom(int64_t need) {
    if (bytes_ + need <= budget_) return true;
    // An entry larger than the whole budget can never fit, so nothing is evicted for it.
    if (need > budget_) return false;
    std::vector<Entry*> old;
    for (auto& [owner, e] : entries_)
        if (e.surface && e.lastUsed < frame_) old.push_back(&e);
    // Oldest first, stopping once need fits. Example: budget 100, bytes_ 90, need 30, and idle
    // entries of 20 (frame 5) and 15 (frame 8). Dropping the first gives 70 + 30 = 100, so the
    // second one stays.
    std::sort(old.begin(), old.end(), [](const Entry* a, const Entry* b) { return a->lastUsed < b->lastUsed; });
    for (Entry* e : old) {
        if (bytes_ + need <= budget_) break;
        drop(*e);
    }
    return bytes_ + need <= budget_;
}

bool RasterCache::draw(cairo_t* target, const ScriptObject& owner, uint64_t contentKey, const MatrixData& m,
                       const BoundsBox& localBounds, double alpha, bool mustComposite, const Paint& paint,
                       bool whileTurning) {
    if (localBounds.empty) return true;  // nothing to draw
    BoundsBox dev;
    dev.addBox(localBounds, m);
    // Room for anti-aliasing and hairlines.
    const double x0 = std::floor(dev.xMin) - 2, y0 = std::floor(dev.yMin) - 2;
    const double x1 = std::ceil(dev.xMax) + 2, y1 = std::ceil(dev.yMax) + 2;
    const double w = x1 - x0, h = y1 - y0;
    // The negated comparison also rejects a NaN area, because any comparison with NaN is false.
    if (!(w * h <= double(kMaxEntryPixels)) || w <= 0 || h <= 0) return false;

    const double tx = std::floor(m.tx), ty = std::floor(m.ty);
    // Example: tx 12.75 splits into 12 and 0.75. Only the fraction is compared, so a move by whole
    // pixels keeps the entry.
    const double fx = m.tx - tx, fy = m.ty - ty;
    Entry& e = entries_[&owner];
    auto alive = e.alive.lock();
    // A mismatch means a new entry, or an address now used by a different object, so the old
    // raster is discarded.
    if (alive.get() != &owner) {
        drop(e);
        e = Entry{};
        e.alive = owner.weak_from_this();
        if (e.alive.expired()) {  // not shared-owned: nothing can tell its death, so keep nothing
            entries_.erase(&owner);
            return false;
        }
    }
    e.lastUsed = frame_;
    const bool sameLinear = e.a == m.a && e.b == m.b && e.c == m.c && e.d == m.d;
    const bool same = e.key == contentKey && sameLinear && std::fabs(e.fx - fx) < 1e-9 && std::fabs(e.fy - fy) < 1e-9;
    // Turning: the same content, its linear part moved since it was last
    // drawn as well as since it was rasterised. Content that stopped turning
    // (drawn now as last time) is drawn exactly again.
    const bool turning = whileTurning && e.key == contentKey && !sameLinear &&
                         !(e.la == m.a && e.lb == m.b && e.lc == m.c && e.ld == m.d);
    e.la = m.a, e.lb = m.b, e.lc = m.c, e.ld = m.d;
    // A singular rasterised matrix cannot be inverted, so that content takes the exact path
    // instead.
    if (turning && e.surface && !singularMatrix(e.rasterised)) {
        ++carried_;
        // From the surface's pixels to the raster's space, back to the
        // content's own, then to where it is now.
        const MatrixData toNow = MatrixData::multiply(e.rasterised.inverted(), m);
        cairo_save(target);
        cairo_matrix_t cm{toNow.a, toNow.b, toNow.c, toNow.d, toNow.tx, toNow.ty};
        cairo_set_matrix(target, &cm);
        // Adding e.ox to the whole-pixel part of the rasterised translation puts the surface's
        // pixel 0 where it lay in device space when it was rasterised.
        cairo_set_source_surface(target, e.surface.get(), std::floor(e.rasterised.tx) + e.ox,
                                 std::floor(e.rasterised.ty) + e.oy);
        cairo_pattern_set_filter(cairo_get_source(target), CAIRO_FILTER_BILINEAR);
        if (alpha >= 1) cairo_paint(target);
        else cairo_paint_with_alpha(target, alpha);
        cairo_restore(target);
        approximated_.push_back({int(x0), int(y0), int(x1), int(y1)});
        return true;
    }
    // Any change of key, linear part or fraction discards the raster and records the new
    // placement; a later draw with the same values then rasterises it.
    if (!same) {
        drop(e);
        e.key = contentKey;
        e.a = m.a, e.b = m.b, e.c = m.c, e.d = m.d, e.fx = fx, e.fy = fy;
        // First sight: draw directly, cache if it stays the same (or keeps
        // turning, from the second frame on).
        if (!mustComposite && !turning) return false;
    }
    if (!e.surface) {
        // 4 bytes per pixel; for example, 45 by 30 pixels needs 5400 bytes.
        const int64_t need = int64_t(w) * int64_t(h) * 4;
        if (!makeRoom(need)) return false;
        SurfacePool::Lease s = SurfacePool::shared().acquire(int(w), int(h));
        if (!s) return false;
        ContextPtr cr(cairo_create(s.get()));
        // Shifting by -x0 and -y0 puts the padded device box's corner at the surface origin.
        cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx - x0, m.ty - y0};
        cairo_set_matrix(cr.get(), &cm);
        paint(cr.get());
        cr.reset();
        cairo_surface_flush(s.get());
        e.surface = std::move(s);
        // Storing the origin relative to the whole-pixel translation lets a later draw, moved by
        // whole pixels, place the surface at tx + ox.
        e.ox = int(x0 - tx);
        e.oy = int(y0 - ty);
        e.rasterised = m;
        e.bytes = need;
        bytes_ += need;
        ++rasterised_;
    } else {
        ++hits_;
    }
    cairo_save(target);
    // The identity matrix copies the raster pixel for pixel, with no resampling.
    cairo_identity_matrix(target);
    cairo_set_source_surface(target, e.surface.get(), tx + e.ox, ty + e.oy);
    if (alpha >= 1) cairo_paint(target);
    else cairo_paint_with_alpha(target, alpha);
    cairo_restore(target);
    return true;
}

void RasterCache::takeApproximated(std::vector<PixelBox>& out) {
    out.insert(out.end(), approximated_.begin(), approximated_.end());
    approximated_.clear();
}

void RasterCache::endFrame() {
    ++frame_;
    // The sweep runs only on every 30th frame; an entry survives while it has been used within the
    // last 60 frames.
    if (frame_ % 30 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        if (e.alive.expired() || e.lastUsed + 60 < frame_) {
            drop(e);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void RasterCache::clear() {
    // Destroying the entries returns every lease, so bytes_ is reset to zero to match.
    entries_.clear();
    approximated_.clear();
    bytes_ = 0;
}

}  // namespace rt
