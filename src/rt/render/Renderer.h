#pragma once
// Draws the display list with cairo.
//
// Each object is drawn with its matrix (DrawRules decides how). An object is
// drawn into a layer of its own (an offscreen surface the size of its bounds
// on screen) when it has to be composited as one piece: a container that is
// translucent, a colour transform other than plain alpha, filters, a mask or
// a blend mode. The layer is then filtered, colour-transformed per pixel,
// clipped by the mask and composited. A leaf (bitmap, shape, text) that is
// only translucent is painted with its alpha directly, and a container masked
// by an opaque unturned bitmap is drawn directly within that rectangle.
// Layers borrow their pixels from buffers kept between frames.
//
// Nothing is drawn for an object that is invisible, fully transparent, or
// serves as a mask; masks draw only as the clip of what they mask. Vector
// shapes and text go through a RasterCache.
//
// A frame in which nothing changed is not drawn at all: renderStage compares
// a snapshot of the stage (RenderSnapshot) with the last frame's and keeps
// the last picture when they match. Otherwise only the damage is drawn (the
// boxes of what came, went or changed, old and new places both), and the
// stage colour only where no opaque picture covers it; nor is anything that
// lies under an opaque picture covering all the damage. Frames with native
// views over them (and the first frame after they have gone) are always drawn
// whole. Text that turns or scales from frame to frame is drawn from its
// raster carried along (RasterCache), and drawn exactly once it comes to
// rest: the frame after such a copy always draws its box again. Whoever else
// draws into the frame surface calls invalidate(), so the next frame starts
// over.
#include <cairo.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "rt/pictures/ArgbImage.h"
#include "CairoUtil.h"
#include "DrawRules.h"
#include "RasterCache.h"
#include "RendererSnapshot.h"
#include "ScratchSurfaces.h"
#include "rt/display/DisplayObject.h"

namespace rt {

class Stage;
class Graphics;
class Bitmap;
class TextField;

struct RenderStats {
    uint64_t objects = 0;  // objects drawn (leaves and containers)
    uint64_t layers = 0;   // offscreen layers made
    bool skipped = false;  // the frame was the last one unchanged: nothing was drawn
    bool held = false;     // not drawn: pictures it shows are decoding (nothing else is set)
    uint64_t drawnPixels = 0;  // the area drawn again (the damage)
    size_t boxes = 0;          // the boxes it was drawn in
    bool cleared = false;      // the stage colour was painted (no opaque picture covered the damage)
    bool margins = false;      // the damage was drawn with a margin, put back afterwards
    bool floored = false;      // drawing began at an opaque picture covering all the damage
};

class Renderer {
public:
    Renderer();
    ~Renderer();

    // Draws the stage (its colour, then its children) into the frame surface,
    // which takes the given size. With `holdForDecodes`, a stage showing
    // library pictures not decoded yet is not drawn (stats().held): their
    // decodes start on the workers, and the frame keeps the picture it held.
    void renderStage(Stage& stage, int width, int height, bool holdForDecodes = false);
    PixelsRef frame() const;
    cairo_surface_t* frameSurface() const { return frame_.get(); }
    // The frame surface no longer holds only the stage (something was drawn
    // over it): the next renderStage draws in full.
    void invalidate();

    // Draws an object's content into a surface as BitmapData.draw does: the
    // object's own matrix, colour transform, visibility, filters and mask are
    // not used; `matrix` places it and `colorTransform` tints it.
    void drawInto(cairo_surface_t* target, DisplayObject& object, const MatrixData& matrix,
                  const ColorTransformData* colorTransform, const std::string& blendMode, const RectData* clip,
                  bool smoothing);
    // The same with a bitmap as the source.
    void drawBitmapInto(cairo_surface_t* target, const class BitmapData& source, const MatrixData& matrix,
                        const ColorTransformData* colorTransform, const std::string& blendMode, const RectData* clip,
                        bool smoothing);

    // Whether vector shapes and text are cached between frames (on by default).
    void setCaching(bool on) { caching_ = on; }
    const RasterCache& cache() const { return cache_; }
    const RenderStats& stats() const { return stats_; }
    // The boxes the last drawn frame changed (unless it was skipped): all
    // that differs from the frame before it.
    const std::vector<PixelBox>& damage() const { return damage_; }

private:
    struct Target {
        cairo_t* cr;
        int x0, y0, x1, y1;  // the clip, in the target's pixels (a frame drawn in part: the damage)
        PixelBox extent;     // what the target holds, the damage aside: layers are placed within it
        bool onFrame = false;  // the frame surface itself (not a layer): its pixels stay on screen
    };
    void drawChild(Target& t, DisplayObject& o, const MatrixData& parent);
    void drawLayer(Target& t, DisplayObject& o, const MatrixData& m, const ColorTransformData& ct, cairo_operator_t op);
    void drawContent(Target& t, DisplayObject& o, const MatrixData& m, double alpha);
    void drawBitmap(Target& t, const Bitmap& b, const MatrixData& m, double alpha);
    // Sets the bitmap, placed by m, as the source, as drawBitmap draws it
    // (the context's matrix changes). False when it has no pixels.
    bool bitmapSource(cairo_t* cr, const Bitmap& b, const MatrixData& m);
    // The one bitmap a mask consists of, if it does, and where it is drawn.
    const Bitmap* soleBitmap(const DisplayObject& mask, const MatrixData& m, MatrixData& at);
    void drawGraphics(Target& t, const Graphics& g, const MatrixData& m, double alpha);
    void drawText(Target& t, const TextField& f, const MatrixData& m, double alpha);
    void drawMask(cairo_surface_t* layer, DisplayObject& owner, DisplayObject& mask, const MatrixData& ownerDevice);
    // Paints `paint` translucently in one piece (a group limited to the bounds).
    void paintGrouped(Target& t, const BoundsBox& localBounds, const MatrixData& m, double alpha,
                      const RasterCache::Paint& paint);
    bool outside(const Target& t, const BoundsBox& localBounds, const MatrixData& m) const;

    // A cairo surface over a bitmap's pixels, kept from frame to frame (by
    // the address and shape of the pixels, so a bitmap whose pixels move
    // gets a new one).
    cairo_surface_t* bitmapSurface(const class BitmapData& bitmap);
    struct BitmapSurface {
        int width = 0, height = 0, stride = 0;
        SurfacePtr surface;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<const void*, BitmapSurface> bitmapSurfaces_;
    uint64_t frameCount_ = 0;

    SurfacePtr frame_;
    OpaqueBitmaps opaque_;
    ScratchSurfaces scratch_;
    std::vector<PixelBox> damage_, drawn_;  // what changed; what is drawn (with a margin)
    std::vector<uint32_t> saved_;           // the frame's pixels under drawn_, before drawing
    // Boxes of the frame drawn from text rasters carried to a new matrix
    // (near, not exact): the next frame draws them again.
    std::vector<PixelBox> approximated_;
    static constexpr int kDamageMargin = 16;
    void saveMargins();
    void restoreMargins();
    RenderSnapshot shown_, next_;  // what the frame shows, and the stage now
    bool frameValid_ = false;
    bool viewsShownLastFrame_ = false;
    RasterCache cache_;
    RenderStats stats_;
    bool caching_ = true;
    bool forceSmoothing_ = false;
    bool drawingMask_ = false;
    // While set, the frame is walked without drawing until this object: an
    // opaque picture over all the damage.
    const DisplayObject* floor_ = nullptr;
};

// Applies a colour transform to premultiplied pixels in place.
void applyColorTransform(uint32_t* pixels, int width, int height, int strideBytes, const ColorTransformData& ct);

}  // namespace rt
