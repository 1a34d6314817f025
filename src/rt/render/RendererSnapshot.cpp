#include "RendererSnapshot.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "rt/display/DisplayKind.h"
#include "GraphicsPainter.h"
#include "TextFieldText.h"
#include "rt/display/Bitmap.h"
#include "rt/display/BitmapData.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/Graphics.h"
#include "rt/display/Shape.h"
#include "rt/display/SimpleButton.h"
#include "rt/display/Sprite.h"
#include "rt/display/Stage.h"
#include "rt/display/TextField.h"
#include "rt/pictures/PictureCache.h"

namespace rt {

namespace {

// Masks of masks are followed this deep (the renderer draws no deeper).
constexpr int kMaxMaskDepth = 4;

// A picture smaller than this decodes on the runtime's thread in about a
// millisecond, less than a held frame costs the screen. A frame-by-frame
// animation shows a new small picture on every frame: holding for each would
// hold the screen until the animation's pictures had all been decoded once.
constexpr int64_t kBytesWorthHoldingFor = 512 * 1024;
// But a new screen shows dozens of small pictures at once, which would cost
// its first frame ten milliseconds and more: a frame decodes small pictures
// itself up to this many bytes, and leaves the rest to the workers.
constexpr int64_t kBytesDecodedInAFrame = 512 * 1024;

}  // namespace

// Whether the frame waits for the bitmap's library picture to decode: its
// decode is then asked for, to run on a worker. Once the frame is to be held
// anyway, every picture it still lacks goes to the workers.
bool RenderSnapshot::waitsForDecode(const BitmapData& bitmap) {
    const BitmapData::PixelSourcePtr& source = bitmap.source();
    if (!source) return false;
    // Asked of every picture of every frame: the class compared first, which
    // is cheaper than a failed or successful cast, and no reference taken.
    BitmapData::PixelSource* raw = source.get();
    auto* picture = typeid(*raw) == typeid(Picture) ? static_cast<Picture*>(raw) : dynamic_cast<Picture*>(raw);
    if (!picture || picture->decoded()) return false;
    const int64_t bytes = picture->decodedSize();
    if (!undecoded_ && bytes < kBytesWorthHoldingFor && bytes <= decodeBytesLeft_) {
        decodeBytesLeft_ -= bytes;
        return false;
    }
    PictureCache::instance().decodeSoon(std::shared_ptr<Picture>(source, picture));
    return true;
}

namespace {

uint64_t mix(uint64_t h, uint64_t w) {
    h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
}

// Flags in `in` the longest run of `seq` that keeps increasing (the values
// are distinct); `tails` and `prev` are scratch.
void increasingRun(const std::vector<uint32_t>& seq, std::vector<size_t>& tails, std::vector<size_t>& prev,
                   std::vector<bool>& in) {
    tails.clear();
    prev.assign(seq.size(), SIZE_MAX);
    for (size_t i = 0; i < seq.size(); ++i) {
        auto it = std::lower_bound(tails.begin(), tails.end(), seq[i], [&](size_t t, uint32_t v) { return seq[t] < v; });
        if (it != tails.begin()) prev[i] = *(it - 1);
        if (it == tails.end()) tails.push_back(i);
        else *it = i;
    }
    in.assign(seq.size(), false);
    for (size_t i = tails.empty() ? SIZE_MAX : tails.back(); i != SIZE_MAX; i = prev[i]) in[i] = true;
}

}  // namespace

void RenderSnapshot::number(double v) {
    uint64_t w;
    std::memcpy(&w, &v, sizeof w);
    word(w);
}

void RenderSnapshot::clear() {
    restart();
    alive_.clear();
    held_ = 0;
}

void RenderSnapshot::restart() {
    words_.clear();
    keys_.clear();
    items_.clear();
    volatile_ = false;
    volatileCount_ = 0;
    undecoded_ = false;
}

void RenderSnapshot::swap(RenderSnapshot& other) noexcept {
    words_.swap(other.words_);
    keys_.swap(other.keys_);
    items_.swap(other.items_);
    alive_.swap(other.alive_);
    std::swap(held_, other.held_);
    std::swap(volatile_, other.volatile_);
    std::swap(volatileCount_, other.volatileCount_);
    std::swap(undecoded_, other.undecoded_);
}

void RenderSnapshot::take(const Stage& stage, int width, int height, OpaqueBitmaps& opaque, bool skipUndecoded) {
    restart();
    held_ = 0;
    opaque_ = &opaque;
    skipUndecoded_ = skipUndecoded;
    decodeBytesLeft_ = kBytesDecodedInAFrame;
    word(uint64_t(uint32_t(width)) << 32 | uint32_t(height));
    word(stage.color());
    const Place screen{MatrixData{}, PixelBox{0, 0, width, height}};
    for (const auto& child : stage.children()) add(*child, 0, &screen);
    opaque_ = nullptr;
    // What the snapshot before held and this one does not goes now, after
    // the walk: a destructor never runs in the middle of it.
    for (size_t i = held_; i < alive_.size(); ++i) released_.push_back(std::move(alive_[i]));
    alive_.resize(held_);
    released_.clear();
}

// The snapshot refilled here is the one of a frame or two before, which
// mostly held the same objects in the same order: a reference already in
// place is kept as it is, without a count moved up and back down for every
// object of every frame.
template <class Make>
void RenderSnapshot::holdAt(const void* p, Make make) {
    if (held_ < alive_.size()) {
        if (alive_[held_].get() != p) {
            released_.push_back(std::move(alive_[held_]));
            alive_[held_] = make();
        }
    } else {
        alive_.push_back(make());
    }
    ++held_;
}

void RenderSnapshot::hold(const DisplayObject& o) {
    holdAt(&o, [&] { return std::shared_ptr<const void>(o.shared_from_this()); });
}

template <class T>
void RenderSnapshot::hold(const std::shared_ptr<T>& p) {
    holdAt(p.get(), [&] { return std::shared_ptr<const void>(p); });
}

bool RenderSnapshot::sameGround(const RenderSnapshot& other) const {
    return words_.size() >= 2 && other.words_.size() >= 2 && words_[0] == other.words_[0] &&
           words_[1] == other.words_[1];
}

void RenderSnapshot::item(const DisplayObject& o, size_t from, size_t to, const MatrixData& m, double alpha,
                          const PixelBox& clip, const PixelBox& box, const PixelBox& cover, bool volatileContent,
                          bool cutsCleanly) {
    const PixelBox b = box.intersect(clip);
    if (b.empty()) return;
    Item it;
    it.keyBegin = uint32_t(keys_.size());
    keys_.insert(keys_.end(), words_.begin() + std::ptrdiff_t(from), words_.begin() + std::ptrdiff_t(to));
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty, alpha}) {
        uint64_t w;
        std::memcpy(&w, &v, sizeof w);
        keys_.push_back(w);
    }
    for (int v : {clip.x0, clip.y0, clip.x1, clip.y1, b.x0, b.y0, b.x1, b.y1}) keys_.push_back(uint64_t(uint32_t(v)));
    it.keyEnd = uint32_t(keys_.size());
    uint64_t h = 0;
    for (uint32_t i = it.keyBegin; i < it.keyEnd; ++i) h = mix(h, keys_[i]);
    it.hash = h;
    it.box = b;
    it.cover = cover.intersect(b);
    it.volatileContent = volatileContent;
    it.cutsCleanly = cutsCleanly;
    it.object = &o;
    items_.push_back(it);
}

void RenderSnapshot::add(const DisplayObject& o, int maskDepth, const Place* place) {
    const size_t from = words_.size();
    const uint64_t volatileBefore = volatileCount_;
    hold(o);
    pointer(&o);
    word(uint64_t(o.visible()) | uint64_t(o.isMask()) << 1);
    if (!o.visible()) return;
    const MatrixData& m = o.matrix();
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) number(v);
    const ColorTransformData& ct = o.colorTransform();
    for (double v : {ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier, ct.alphaMultiplier, ct.redOffset,
                     ct.greenOffset, ct.blueOffset, ct.alphaOffset})
        number(v);
    // Blend modes are few and short: the name itself, packed.
    {
        const std::string& mode = o.blendMode();
        uint64_t packed = mode.size();
        for (size_t i = 0; i < mode.size() && i < 7; ++i) packed |= uint64_t(uint8_t(mode[i])) << (8 * (i + 1));
        word(packed);
    }
    word(o.filterList().size());
    for (const auto& f : o.filterList()) {
        hold(f);
        pointer(f.get());
    }
    if (const auto& mask = o.mask()) {
        word(1);
        if (maskDepth < kMaxMaskDepth) add(*mask, maskDepth + 1, nullptr);
    } else {
        word(0);
    }

    // How the renderer draws it decides which items it makes: a layer is
    // one item, whatever it holds.
    DrawPlan plan;
    if (place) plan = planOf(o, place->m, *opaque_);
    Place inner;
    const Place* childPlace = nullptr;
    if (plan.way == DrawWay::Direct || plan.way == DrawWay::Clipped) {
        inner.m = plan.m;
        inner.clip = plan.way == DrawWay::Clipped ? place->clip.intersect(plan.clip) : place->clip;
        childPlace = &inner;
    }

    PixelBox leafBox, cover;
    bool leaf = false, leafCutsCleanly = false;
    const DisplayKind kind = kindOf(o);  // asked once, not once per class tried
    if (kind.bitmap) {
        const auto* b = static_cast<const Bitmap*>(&o);
        const auto& bd = b->bitmapData();
        word(uint64_t(b->smoothing()) | uint64_t(std::string_view(b->pixelSnapping()) == "never") << 1);
        if (bd) {
            hold(bd);
            pointer(bd.get());
            word(bd->disposed());
            if (skipUndecoded_ && !bd->disposed() && waitsForDecode(*bd)) {
                undecoded_ = true;
            } else if (!bd->disposed()) {
                // A library picture's pixels are read once here, for the key
                // and for the opaque test below: each read takes the picture
                // cache's lock. Own pixels are read through the const side:
                // asking for writable ones would copy a shared buffer.
                const auto& source = bd->source();
                const BitmapData::SharedPixels sourced = source ? source->pixels() : nullptr;
                pointer(sourced ? sourced->data() : std::as_const(*bd).data());
                word(bd->revision());
                word(uint64_t(uint32_t(bd->width())) << 32 | uint32_t(bd->height()));
                if (childPlace) {
                    leaf = true;
                    leafBox = exactBitmapBox(*b, plan.m);
                    leafCutsCleanly = !leafBox.empty();
                    if (!leafBox.empty() && plan.alpha >= 1 && opaque_->opaque(*bd, sourced)) cover = leafBox;
                    if (leafBox.empty()) {
                        BoundsBox local;
                        local.add(0, 0);
                        local.add(bd->width(), bd->height());
                        leafBox = widenedBox(local, plan.m);
                    }
                }
            }
        }
    } else if (kind.shape) {
        const auto* s = static_cast<const Shape*>(&o);
        const Graphics& g = *s->graphics();
        word(g.revision());
        if (graphicsUsesBitmaps(g)) volatile_ = true, ++volatileCount_;
        if (childPlace && !g.empty()) {
            leaf = true;
            leafBox = widenedBox(g.bounds(true), plan.m);
        }
    } else if (kind.text) {
        const auto* f = static_cast<const TextField*>(&o);
        word(textFieldPaintKey(*f));
        if (childPlace) {
            leaf = true;
            BoundsBox local;
            local.add(0, 0);
            local.add(f->boxWidth(), f->boxHeight());
            leafBox = widenedBox(local, plan.m);
        }
    } else if (kind.button) {
        const auto* btn = static_cast<const SimpleButton*>(&o);
        if (const auto& state = btn->currentState()) add(*state, maskDepth, childPlace);
        else word(0);
    } else if (kind.container) {
        const auto* c = static_cast<const DisplayObjectContainer*>(&o);
        if (kind.sprite) {
            const auto* sp = static_cast<const Sprite*>(&o);
            if (const auto& g = sp->graphicsIfAny()) {
                const size_t gFrom = words_.size();
                pointer(g.get());
                word(g->revision());
                const bool bitmaps = graphicsUsesBitmaps(*g);
                if (bitmaps) volatile_ = true, ++volatileCount_;
                if (childPlace && !g->empty())
                    item(o, gFrom, words_.size(), plan.m, 1, childPlace->clip, widenedBox(g->bounds(true), plan.m), {},
                         bitmaps);
            } else {
                word(0);
            }
        }
        word(c->children().size());
        for (const auto& child : c->children()) add(*child, maskDepth, childPlace);
    }

    if (leaf) {
        item(o, from, words_.size(), plan.m, plan.alpha, childPlace->clip, leafBox, cover, volatileCount_ != volatileBefore,
             leafCutsCleanly);
    } else if (plan.way == DrawWay::Layer) {
        PixelBox box = layerBox(o, plan.m);
        if (unboundedOperator(plan.op)) box = place->clip;  // it reaches all the target
        // A mask is placed by its own ancestors, which the words above do not hold.
        if (const auto& mask = o.mask()) {
            const MatrixData rel = MatrixData::multiply(mask->concatenatedMatrix(), o.concatenatedMatrix().inverted());
            for (double v : {rel.a, rel.b, rel.c, rel.d, rel.tx, rel.ty}) number(v);
        }
        item(o, from, words_.size(), plan.m, 1, place->clip, box, {}, volatileCount_ != volatileBefore,
             !unboundedOperator(plan.op));
    }
}

bool RenderSnapshot::sameKey(const Item& mine, const RenderSnapshot& other, const Item& theirs) const {
    return mine.hash == theirs.hash && mine.keyEnd - mine.keyBegin == theirs.keyEnd - theirs.keyBegin &&
           std::equal(keys_.begin() + mine.keyBegin, keys_.begin() + mine.keyEnd, other.keys_.begin() + theirs.keyBegin);
}

void RenderSnapshot::damageSince(const RenderSnapshot& before, std::vector<PixelBox>& out) const {
    // Pair each item with an equal one of the frame before (in order, each used once).
    Pairing& p = pairing_;
    p.old.clear();
    for (uint32_t i = 0; i < before.items_.size(); ++i)
        if (!before.items_[i].volatileContent) p.old.push_back({before.items_[i].hash, i});
    std::sort(p.old.begin(), p.old.end());
    p.oldUsed.assign(before.items_.size(), false);
    p.pairedNew.clear();
    p.pairedOld.clear();
    for (uint32_t j = 0; j < items_.size(); ++j) {
        const Item& it = items_[j];
        bool paired = false;
        if (!it.volatileContent) {
            auto lo = std::lower_bound(p.old.begin(), p.old.end(), std::make_pair(it.hash, uint32_t(0)));
            for (; lo != p.old.end() && lo->first == it.hash; ++lo) {
                if (p.oldUsed[lo->second] || !sameKey(it, before, before.items_[lo->second])) continue;
                p.oldUsed[lo->second] = true;
                p.pairedNew.push_back(j);
                p.pairedOld.push_back(lo->second);
                paired = true;
                break;
            }
        }
        if (!paired) out.push_back(it.box);
    }
    for (uint32_t i = 0; i < before.items_.size(); ++i)
        if (!p.oldUsed[i]) out.push_back(before.items_[i].box);
    // Unchanged items that now lie in another order against the others
    // (raised above or lowered below them) are drawn again where they are.
    increasingRun(p.pairedOld, p.tails, p.prev, p.kept);
    for (size_t k = 0; k < p.pairedNew.size(); ++k)
        if (!p.kept[k]) out.push_back(items_[p.pairedNew[k]].box);
}

const DisplayObject* RenderSnapshot::floorUnder(const std::vector<PixelBox>& boxes) const {
    size_t floor = items_.size();
    for (const PixelBox& b : boxes) {
        size_t top = items_.size();
        for (size_t i = items_.size(); i-- > 0;)
            if (!items_[i].cover.empty() && items_[i].cover.contains(b)) {
                top = i;
                break;
            }
        if (top == items_.size()) return nullptr;
        floor = std::min(floor, top);
    }
    return floor < items_.size() ? items_[floor].object : nullptr;
}

bool RenderSnapshot::cutsCleanlyWithin(const std::vector<PixelBox>& boxes) const {
    for (const Item& it : items_) {
        if (it.cutsCleanly) continue;
        for (const PixelBox& b : boxes)
            if (!it.box.intersect(b).empty()) return false;
    }
    return true;
}

bool RenderSnapshot::covered(const PixelBox& box) const {
    for (const Item& it : items_)
        if (!it.cover.empty() && it.cover.contains(box)) return true;
    return false;
}

}  // namespace rt
