/*
 * Flattens the stage into 64-bit words, depth first, so a frame can be compared with the last one
 * by one vector equality. take writes a header and then calls add on each stage child. add writes
 * each object's fields in a fixed order, recurses into masks, button states and children, and
 * keeps each object it names in alive_.
 */
#include "RendererSnapshot.h"

#include <cstring>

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

namespace rt {

namespace {

// Masks of masks are followed this deep (the renderer draws no deeper).
constexpr int kMaxMaskDepth = 4;

}  // namespace

// Stores the double's bit pattern, so equality is bitwise: 0.0 and -0.0 differ.
void RenderSnapshot::number(double v) {
    uint64_t w;
    std::memcpy(&w, &v, sizeof w);
    word(w);
}

void RenderSnapshot::take(const Stage& stage, int width, int height) {
    clear();
    // Width in the high half, height in the low: 800 by 600 gives 0x0000032000000258.
    word(uint64_t(uint32_t(width)) << 32 | uint32_t(height));
    word(stage.color());
    for (const auto& child : stage.children()) add(*child, 0);
}

void RenderSnapshot::add(const DisplayObject& o, int maskDepth) {
    alive_.push_back(o.shared_from_this());
    pointer(&o);
    word(uint64_t(o.visible()) | uint64_t(o.isMask()) << 1);
    // An invisible object adds only its address and flags; nothing beneath it is followed.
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
        // Length in the lowest byte, then at most seven characters; add packs as 3, then a, d, d
        // in the next three bytes.
        uint64_t packed = mode.size();
        for (size_t i = 0; i < mode.size() && i < 7; ++i) packed |= uint64_t(uint8_t(mode[i])) << (8 * (i + 1));
        word(packed);
    }
    word(o.filterList().size());
    for (const auto& f : o.filterList()) {
        alive_.push_back(f);
        pointer(f.get());
    }
    if (const auto& mask = o.mask()) {
        word(1);
        // The 1 is written even past the depth limit, so a mask still counts there while its own
        // content is not followed.
        if (maskDepth < kMaxMaskDepth) add(*mask, maskDepth + 1);
    } else {
        word(0);
    }

    // The casts are tried in this order and only the first match adds content, so an object never
    // takes two branches.
    if (auto* b = dynamic_cast<const Bitmap*>(&o)) {
        const auto& bd = b->bitmapData();
        word(uint64_t(b->smoothing()) | uint64_t(b->pixelSnapping() == "never") << 1);
        if (bd) {
            alive_.push_back(bd);
            pointer(bd.get());
            word(bd->disposed());
            if (!bd->disposed()) {
                // The pixel address enters as well as the revision, so a bitmap over other pixels
                // changes the snapshot.
                pointer(bd->data());
                word(bd->revision());
            }
        }
    } else if (auto* s = dynamic_cast<const Shape*>(&o)) {
        const Graphics& g = *s->graphics();
        word(g.revision());
        if (graphicsUsesBitmaps(g)) volatile_ = true;
    } else if (auto* f = dynamic_cast<const TextField*>(&o)) {
        word(textFieldPaintKey(*f));
    } else if (auto* btn = dynamic_cast<const SimpleButton*>(&o)) {
        // Only the shown state is followed, at the same mask depth; a button with no state writes
        // 0.
        if (const auto& state = btn->currentState()) add(*state, maskDepth);
        else word(0);
    } else if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o)) {
        if (auto* sp = dynamic_cast<const Sprite*>(c)) {
            if (const auto& g = sp->graphicsIfAny()) {
                word(g->revision());
                if (graphicsUsesBitmaps(*g)) volatile_ = true;
            } else {
                word(0);
            }
        }
        word(c->children().size());
        for (const auto& child : c->children()) add(*child, maskDepth);
    }
}

}  // namespace rt
