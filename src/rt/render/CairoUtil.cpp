/*
 * Creates cairo ARGB32 image surfaces or wraps a bitmap's pixels in one; each function gives null
 * for an empty size or a disposed bitmap, and for a surface cairo reports in an error state.
 */
#include "CairoUtil.h"

#include <algorithm>

#include "rt/display/BitmapData.h"

namespace rt {

SurfacePtr makeImageSurface(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // cairo gives back an error surface, not null, when it cannot make one; that surface is
    // dropped here so callers test only for null.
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

void setSourceRgb(cairo_t* cr, uint32_t rgb, double alpha) {
    // Each 8-bit channel of 0xRRGGBB scaled to cairo's 0..1: 0xFF8000 gives 1, about 0.502 and 0.
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha);
}

}  // namespace rt
