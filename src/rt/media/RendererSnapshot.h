#pragma once
// What a frame of the stage looks like, as a list of plain values: for every
// object that can be seen, its place, colour transform, blend mode, filters,
// mask, and a fingerprint of its content (the bitmap's pixels and revision,
// the graphics' revision, the text's paint key). Two equal snapshots draw
// the same picture, so the renderer may keep the last frame.
//
// The snapshot keeps every object it names alive until the next one is
// taken: an address in it can then never belong to a new object that
// happens to be made where an old one was.
//
// Content the snapshot cannot follow (a graphics fill of bitmap pixels) makes
// the frame "volatile": such a frame is always drawn.
#include <cstdint>
#include <memory>
#include <vector>

namespace rt {

class DisplayObject;
class Stage;

class RenderSnapshot {
public:
    // Takes the stage as it is now, for a frame of the given size.
    void take(const Stage& stage, int width, int height);
    bool volatileContent() const { return volatile_; }
    bool operator==(const RenderSnapshot& other) const { return words_ == other.words_; }
    void swap(RenderSnapshot& other) noexcept {
        words_.swap(other.words_);
        alive_.swap(other.alive_);
        std::swap(volatile_, other.volatile_);
    }
    void clear() {
        words_.clear();
        alive_.clear();
        volatile_ = false;
    }

private:
    void add(const DisplayObject& o, int maskDepth);
    void word(uint64_t w) { words_.push_back(w); }
    void number(double v);
    void pointer(const void* p) { word(reinterpret_cast<uintptr_t>(p)); }

    std::vector<uint64_t> words_;
    std::vector<std::shared_ptr<const void>> alive_;
    bool volatile_ = false;
};

}  // namespace rt
