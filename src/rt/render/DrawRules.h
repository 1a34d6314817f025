#pragma once
// How the renderer draws one display object, decided in one place so that
// the renderer and the snapshot it compares frames with (which must know
// where each object lands on screen) can never disagree.
//
// An object is drawn directly (with its alpha, if it is a leaf), clipped by a
// rectangle (a container masked by an opaque, unrotated bitmap: the mask is
// then exactly a rectangle of whole pixels, and no layer is needed as long as
// everything inside composites plainly), or into a layer of its own.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "rt/display/GeomData.h"
#include "rt/display/PixelBuffer.h"

namespace rt {

class BitmapData;
class Bitmap;
class ScriptObject;
class DisplayObject;

// A box of whole pixels, x1 and y1 excluded.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int64_t area() const { return empty() ? 0 : int64_t(x1 - x0) * (y1 - y0); }
    PixelBox intersect(const PixelBox& o) const;
    PixelBox unite(const PixelBox& o) const;
    bool contains(const PixelBox& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
    bool operator==(const PixelBox&) const = default;
};

// The cairo operator of a blend mode ("normal" and unknown modes: over).
cairo_operator_t blendOperator(const std::string& mode);
// Whether compositing with the operator touches the target outside the source.
bool unboundedOperator(cairo_operator_t op);

// Remembers which bitmaps are fully opaque (every pixel's alpha 255), so that
// a picture is looked at once, not every frame. Follows a bitmap by identity,
// pixels and revision, so a write is seen.
class OpaqueBitmaps {
public:
    bool opaque(const BitmapData& bitmap);
    // The same, for a caller that has just read the pixels of the bitmap's
    // source (null when it has none): they are not asked for again.
    bool opaque(const BitmapData& bitmap, const std::shared_ptr<PixelBuffer>& sourced);
    void endFrame();

private:
    struct Entry {
        std::weak_ptr<const ScriptObject> alive;
        const void* pixels = nullptr;
        uint64_t revision = 0;
        int width = 0, height = 0;
        bool opaque = false;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<const BitmapData*, Entry> entries_;
    // Bitmaps of one library picture read its one decoded copy, which never
    // changes while it lives: the answer is kept with the copy. (A timeline
    // makes new bitmaps of a picture as it plays, and each would scan it.)
    struct Shared {
        std::weak_ptr<const PixelBuffer> alive;
        bool opaque = false;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<const void*, Shared> shared_;
    uint64_t frame_ = 0;
};

enum class DrawWay {
    Hidden,  // nothing to draw
    Direct,  // content drawn straight into the target, leaves with `alpha`
    Clipped, // content drawn straight into the target, within `clip`
    Layer,   // drawn into a layer of its own, then composited with `op`
};

struct DrawPlan {
    DrawWay way = DrawWay::Hidden;
    MatrixData m;            // the object's matrix on screen
    double alpha = 1;        // Direct: the alpha a leaf is painted with
    PixelBox clip;           // Clipped: the mask's rectangle on screen
    cairo_operator_t op = CAIRO_OPERATOR_OVER;
};

bool isLeaf(const DisplayObject& o);

// Whether a colour transform changes no 8-bit channel value: every
// multiplier within half a step of 1 and every offset within half a step of
// 0 (a fade that summed its steps to 1.0000000000000002 is opaque).
bool nearIdentity(const ColorTransformData& ct);
// Whether it changes no colour channel (alpha aside), by the same measure.
bool nearAlphaOnly(const ColorTransformData& ct);

// How `o`, placed under `parent`, is drawn.
DrawPlan planOf(const DisplayObject& o, const MatrixData& parent, OpaqueBitmaps& opaque);

// The pixels a layer of `o` at `m` may cover (before any clip): its content
// with room for anti-aliasing and for what its filters add.
PixelBox layerBox(const DisplayObject& o, const MatrixData& m);

// The pixels a bitmap at `m` covers, exactly, when it lands unscaled on whole
// pixels (as an unscaled bitmap does unless its snapping is "never"); empty
// otherwise.
PixelBox exactBitmapBox(const Bitmap& b, const MatrixData& m);

// Device box of local bounds, widened for anti-aliasing.
PixelBox widenedBox(const BoundsBox& local, const MatrixData& m);

}  // namespace rt
