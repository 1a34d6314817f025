#pragma once
// Small helpers around cairo: owning handles, and wrapping the runtime's
// pixel buffers as cairo surfaces without copying them.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace rt {

class BitmapData;

struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct CairoPatternDeleter {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, CairoDeleter>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, CairoPatternDeleter>;

// A new transparent ARGB32 surface (null for an empty size).
SurfacePtr makeImageSurface(int width, int height);

// A surface over a bitmap's own pixels (no copy), for reading: nothing may
// draw into it, since the pixels may be shared with other bitmaps. The bitmap
// must outlive it and must not be resized while it exists. Null for an empty
// or disposed bitmap.
SurfacePtr wrapBitmapData(const BitmapData& bitmap);
// The same for drawing into the bitmap: its pixels become its own first.
// Call bitmap.markChanged() when done.
SurfacePtr wrapBitmapDataForWriting(BitmapData& bitmap);

// Sets a 0xRRGGBB colour with an alpha as the source.
void setSourceRgb(cairo_t* cr, uint32_t rgb, double alpha);

}  // namespace rt
