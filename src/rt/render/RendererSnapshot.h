#pragma once
// What a frame of the stage looks like, as a list of plain values: for every
// object that can be seen, its place, colour transform, blend mode, filters,
// mask, and a fingerprint of its content (the bitmap's pixels and revision,
// the graphics' revision, the text's paint key). Two equal snapshots draw
// the same picture, so the renderer may keep the last frame.
//
// The snapshot also lists what the frame is drawn from, in drawing order:
// one item per piece the renderer paints on its own (a leaf drawn straight
// onto the frame, a sprite's own graphics, a layer with all it holds), each
// with a key (all that decides its pixels, its place on screen included) and
// the box of pixels it may touch. Comparing two lists gives the damage: the
// boxes of the items that came, went or changed their order against others.
//
// The snapshot keeps every object it names alive until the next one is
// taken: an address in it can then never belong to a new object that
// happens to be made where an old one was. (A snapshot refilled by take()
// keeps those of its last filling until the walk is done.)
//
// Content the snapshot cannot follow (a graphics fill of bitmap pixels) makes
// the frame "volatile": such a frame is always drawn, and such items always
// count as damaged.
#include <cstdint>
#include <memory>
#include <vector>

#include "DrawRules.h"

namespace rt {

class BitmapData;
class DisplayObject;
class Stage;

class RenderSnapshot {
public:
    struct Item {
        uint32_t keyBegin = 0, keyEnd = 0;  // its key in keys_
        uint64_t hash = 0;
        PixelBox box;    // the pixels it may touch
        PixelBox cover;  // the pixels it paints opaque, whatever lies below (often empty)
        bool volatileContent = false;
        // Its pixels are the same wherever a clip of whole pixels cuts it: a
        // bitmap landing unscaled on whole pixels, or a layer (whose content
        // is drawn whole and then placed on whole pixels). Shapes, text and
        // turned or scaled pictures can round apart near the cut.
        bool cutsCleanly = false;
        const DisplayObject* object = nullptr;  // what it draws (the sprite, for a sprite's own graphics)
    };

    // Takes the stage as it is now, for a frame of the given size. With
    // `skipUndecoded`, a library picture not decoded yet is not read (which
    // would decode it here): its decode is asked for on the workers and the
    // snapshot only notes it, fit for nothing but being thrown away. Small
    // pictures are the exception, up to a few hundred KiB of them a frame:
    // they decode here, when read.
    void take(const Stage& stage, int width, int height, OpaqueBitmaps& opaque, bool skipUndecoded = false);
    bool volatileContent() const { return volatile_; }
    // Whether a picture was skipped as not decoded yet.
    bool undecoded() const { return undecoded_; }
    bool operator==(const RenderSnapshot& other) const { return words_ == other.words_; }
    // The same frame size and stage colour: a frame drawn for one can be
    // mended into the other.
    bool sameGround(const RenderSnapshot& other) const;
    const std::vector<Item>& items() const { return items_; }

    // Adds to `out` the boxes in which this frame may differ from `before`.
    void damageSince(const RenderSnapshot& before, std::vector<PixelBox>& out) const;
    // Whether one opaque item covers all of `box`.
    bool covered(const PixelBox& box) const;
    // The topmost object whose opaque picture covers all of some of `boxes`,
    // at or above the like for every other box: nothing drawn before it
    // shows in any of them. Null when a box has no such cover.
    const DisplayObject* floorUnder(const std::vector<PixelBox>& boxes) const;
    // Whether every item that reaches into one of `boxes` cuts cleanly there.
    bool cutsCleanlyWithin(const std::vector<PixelBox>& boxes) const;

    void swap(RenderSnapshot& other) noexcept;
    void clear();

private:
    struct Place {
        MatrixData m;  // the parent's matrix on screen
        PixelBox clip;
    };
    void add(const DisplayObject& o, int maskDepth, const Place* place);
    // Empties all but the objects held (see holdAt).
    void restart();
    template <class Make>
    void holdAt(const void* p, Make make);
    void hold(const DisplayObject& o);
    template <class T>
    void hold(const std::shared_ptr<T>& p);
    void word(uint64_t w) { words_.push_back(w); }
    void number(double v);
    void pointer(const void* p) { word(reinterpret_cast<uintptr_t>(p)); }
    // Adds an item keyed by words_[from, to) and where it is drawn.
    void item(const DisplayObject& o, size_t from, size_t to, const MatrixData& m, double alpha, const PixelBox& clip,
              const PixelBox& box,
              const PixelBox& cover, bool volatileContent, bool cutsCleanly = false);
    bool sameKey(const Item& mine, const RenderSnapshot& other, const Item& theirs) const;
    bool waitsForDecode(const BitmapData& bitmap);

    std::vector<uint64_t> words_;
    std::vector<uint64_t> keys_;
    std::vector<Item> items_;
    std::vector<std::shared_ptr<const void>> alive_;
    size_t held_ = 0;  // the first held_ of alive_ are this snapshot's
    std::vector<std::shared_ptr<const void>> released_;  // scratch: what a take lets go
    bool volatile_ = false;
    uint64_t volatileCount_ = 0;
    bool skipUndecoded_ = false, undecoded_ = false;
    int64_t decodeBytesLeft_ = 0;  // small pictures this frame may still decode itself
    OpaqueBitmaps* opaque_ = nullptr;
    // Scratch of damageSince, kept between frames so that comparing two
    // snapshots allocates nothing once their sizes have been seen.
    struct Pairing {
        std::vector<std::pair<uint64_t, uint32_t>> old;
        std::vector<bool> oldUsed;
        std::vector<uint32_t> pairedNew, pairedOld;
        std::vector<size_t> tails, prev;
        std::vector<bool> kept;
    };
    mutable Pairing pairing_;
};

}  // namespace rt
