#include "CairoUtil.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "rt/display/BitmapData.h"

namespace rt {

SurfacePtr makeImageSurface(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return s;
}

SurfacePtr wrapBitmapData(const BitmapData& bitmap) {
    if (bitmap.disposed() || bitmap.width() <= 0 || bitmap.height() <= 0) return nullptr;
    // cairo only reads through this surface unless the caller draws into it;
    // BitmapData's layout is exactly cairo's ARGB32.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(bitmap.data()));
    SurfacePtr s(cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, bitmap.width(), bitmap.height(),
                                                     bitmap.stride()));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return s;
}

SurfacePtr wrapBitmapDataForWriting(BitmapData& bitmap) {
    if (bitmap.disposed()) return nullptr;
    bitmap.data();  // unshares the pixels
    return wrapBitmapData(bitmap);
}

void ScratchSurfaces::Free::operator()(uint32_t* p) const { std::free(p); }

ScratchSurfaces::Lease::~Lease() {
    surface_.reset();  // cairo lets go of the pixels before they are lent again
    if (owner_) owner_->buffers_[slot_].leased = false;
}

ScratchSurfaces::Lease ScratchSurfaces::acquire(int width, int height) {
    Lease lease;
    if (width <= 0 || height <= 0 || width > (1 << 15) || height > (1 << 15)) return lease;
    const size_t need = size_t(width) * size_t(height);
    // The smallest free buffer that holds it, else the largest free one grown, else a new one.
    size_t best = buffers_.size(), largest = buffers_.size();
    for (size_t i = 0; i < buffers_.size(); ++i) {
        const Buffer& b = buffers_[i];
        if (b.leased) continue;
        if (b.capacity >= need && (best == buffers_.size() || b.capacity < buffers_[best].capacity)) best = i;
        if (largest == buffers_.size() || b.capacity > buffers_[largest].capacity) largest = i;
    }
    if (best == buffers_.size()) {
        best = largest == buffers_.size() ? buffers_.size() : largest;
        if (best == buffers_.size()) buffers_.emplace_back();
        Buffer& b = buffers_[best];
        // Grown with room to spare: a layer that grows a little every frame
        // (a panel sliding in) would otherwise take fresh pages every frame.
        const size_t capacity = std::max({need + need / 2, b.capacity * 2, minimum_});
        b.pixels.reset();
        // calloc: large blocks come as fresh zero pages, touched only where drawn.
        b.pixels.reset(static_cast<uint32_t*>(std::calloc(capacity, sizeof(uint32_t))));
        b.capacity = b.pixels ? capacity : 0;
        b.used = 0;
        if (!b.pixels) return lease;
    }
    Buffer& b = buffers_[best];
    std::memset(b.pixels.get(), 0, std::min(need, b.used) * 4);
    b.used = std::max(b.used, need);
    SurfacePtr s(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(b.pixels.get()),
                                                     CAIRO_FORMAT_ARGB32, width, height, width * 4));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return lease;
    b.leased = true;
    b.lastUsed = frame_;
    lease.surface_ = std::move(s);
    lease.owner_ = this;
    lease.slot_ = best;
    return lease;
}

void ScratchSurfaces::endFrame() {
    ++frame_;
    for (Buffer& b : buffers_)
        if (!b.leased && b.pixels && b.lastUsed + 120 < frame_) {
            b.pixels.reset();
            b.capacity = 0;
            b.used = 0;
        }
}

void setSourceRgb(cairo_t* cr, uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha);
}

}  // namespace rt
