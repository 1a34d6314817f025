#pragma once
// Keeps rasterised copies of static content (vector shapes, text) so that an
// unchanged object is copied, not drawn again, every frame.
//
// An entry belongs to one object and is valid for one content key (the
// object's revision, say) and one placement: the same linear part of the
// matrix and the same fraction of a pixel in the translation. Moving by whole
// pixels reuses it, and what is copied is then exactly what drawing would give.
// Content is rasterised on the second frame it is seen unchanged (content
// that changes every frame is simply drawn), or at once when it must be
// composited as one piece (drawn translucent).
//
// Content that keeps turning or scaling (a tilted card springing back) would
// be rasterised afresh every frame, and text so placed costs a new font
// rasterisation each time. When the caller allows it, such content is drawn
// from the raster it had two frames into the motion, carried to where it is
// now by the change of its matrix. Those copies are near, not exact: their
// boxes are handed out (takeApproximated) for the next frame to draw again,
// by which time content that has come to rest is drawn exactly as before.
//
// All entries' pixels stay within a budget of a few screens: a new entry
// that does not fit takes the room of entries not drawn in this frame, those
// drawn longest ago first (an entry let go of is simply rasterised again when
// next drawn); when even that leaves no room, the content is drawn directly.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "CairoUtil.h"
#include "DrawRules.h"
#include "SurfacePool.h"
#include "rt/core/Value.h"
#include "rt/display/GeomData.h"

namespace rt {

class RasterCache {
public:
    // Limits: one entry's pixels, and by default all entries' bytes (eight
    // screens of 640 x 1136).
    static constexpr int64_t kMaxEntryPixels = 4 * 1024 * 1024;
    static constexpr int64_t kDefaultBudget = 8LL * 640 * 1136 * 4;

    using Paint = std::function<void(cairo_t*)>;

    // Draws `paint`'s content (in the object's own space; the context's matrix
    // is set to map it) onto `target` through the cache. `localBounds` bounds
    // the content in its own space. Answers false when it drew nothing because
    // the content is better drawn directly (unstable, or too large). With
    // `whileTurning`, content whose matrix turns or scales from frame to
    // frame is drawn from its raster carried along (see above).
    bool draw(cairo_t* target, const ScriptObject& owner, uint64_t contentKey, const MatrixData& m,
              const BoundsBox& localBounds, double alpha, bool mustComposite, const Paint& paint,
              bool whileTurning = false);

    // The boxes, on the target, drawn from a raster carried to a new matrix
    // since the last call: not exactly what drawing gives there.
    void takeApproximated(std::vector<PixelBox>& out);

    // Called once a frame: forgets entries of dead objects and those not used for a while.
    void endFrame();
    void clear();

    void setBudget(int64_t bytes) { budget_ = bytes; }
    int64_t budget() const { return budget_; }
    int64_t bytes() const { return bytes_; }
    size_t entries() const { return entries_.size(); }
    uint64_t rasterised() const { return rasterised_; }
    uint64_t hits() const { return hits_; }
    // Draws made from a raster carried to a new matrix.
    uint64_t carried() const { return carried_; }

private:
    struct Entry {
        std::weak_ptr<const ScriptObject> alive;
        uint64_t key = 0;
        double a = 0, b = 0, c = 0, d = 0, fx = 0, fy = 0;
        SurfacePool::Lease surface;  // its pixels go back to the pool when it goes
        int ox = 0, oy = 0;  // the surface's origin relative to the translation's whole pixels
        MatrixData rasterised;  // the matrix the surface was drawn at
        double la = 0, lb = 0, lc = 0, ld = 0;  // the linear part it was last drawn with
        int64_t bytes = 0;
        uint64_t lastUsed = 0;
    };
    void drop(Entry& e);
    // Lets go of entries not drawn in this frame, oldest first, until `need`
    // more bytes fit the budget; false when they still do not.
    bool makeRoom(int64_t need);

    std::unordered_map<const ScriptObject*, Entry> entries_;
    int64_t bytes_ = 0;
    int64_t budget_ = kDefaultBudget;
    uint64_t frame_ = 0;
    uint64_t rasterised_ = 0, hits_ = 0, carried_ = 0;
    std::vector<PixelBox> approximated_;
};

}  // namespace rt
