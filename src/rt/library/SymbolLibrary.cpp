/*
 * Turns a read library model into runtime objects. The constructor registers every image with the
 * picture cache, indexes symbols by name and, when a sound check is installed, reports damaged
 * sounds at once. constructIndex builds one instance of a symbol by its kind. Sprites and buttons
 * fill containers through buildPlacement, which makes an instance, shape or text field and then
 * applies colour, filters and placement. Clips share a Timeline whose entries call buildPlacement
 * only when a frame needs the child, and frame scripts apply stops and masks. The sound factory
 * and check are process-wide, set through the two setters and read under one mutex.
 */
#include "rt/library/SymbolLibrary.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "rt/core/Function.h"
#include "rt/core/Trace.h"
#include "rt/display/Bitmap.h"
#include "rt/display/BlurFilter.h"
#include "rt/display/DropShadowFilter.h"
#include "rt/display/GlowFilter.h"
#include "rt/display/Graphics.h"
#include "rt/display/Shape.h"
#include "rt/display/TextField.h"
#include "rt/display/TextFormat.h"
#include "rt/library/SymbolObjects.h"

namespace rt {

namespace {

// Guards both globals below. Readers copy the function under the lock and call the copy after
// releasing it, so a factory or check never runs with the mutex held.
std::mutex gSoundMutex;
SoundFactory gSoundFactory;
SoundCheck gSoundCheck;

// Field order is a, b, c, d, tx, ty on both sides.
MatrixData toMatrix(const lib::Matrix2D& m) { return MatrixData{m.a, m.b, m.c, m.d, m.tx, m.ty}; }

// Keeps the low 24 bits after the uint32 conversion, dropping any alpha byte. For example,
// 0x80FF0000 gives 0xFF0000.
uint32_t colour(double v) { return static_cast<uint32_t>(toUint32(v)) & 0xFFFFFF; }

}  // namespace

// An empty factory makes sound symbols return their SoundAsset itself.
void setSoundFactory(SoundFactory factory) {
    std::lock_guard<std::mutex> lock(gSoundMutex);
    gSoundFactory = std::move(factory);
}

// An empty check turns off the damage report in the constructor.
void setSoundCheck(SoundCheck check) {
    std::lock_guard<std::mutex> lock(gSoundMutex);
    gSoundCheck = std::move(check);
}

// Instances must be owned by a shared_ptr, because exportedClasses and timelineOf call
// shared_from_this.
std::shared_ptr<SymbolLibrary> SymbolLibrary::create(lib::Library library, std::string origin) {
    return std::make_shared<SymbolLibrary>(Token{}, std::move(library), std::move(origin));
}

SymbolLibrary::SymbolLibrary(Token, lib::Library library, std::string origin)
    : lib_(std::move(library)), origin_(std::move(origin)) {
    // Messages name a picture by the first bitmap symbol showing it.
    std::vector<const std::string*> shownBy(lib_.images.size(), nullptr);
    // Only the first bitmap symbol of each image is kept. Negative or out-of-range image indices
    // are skipped.
    for (const auto& s : lib_.symbols)
        if (s.kind == lib::SymbolKind::Bitmap && s.image >= 0 && size_t(s.image) < shownBy.size() && !shownBy[size_t(s.image)])
            shownBy[size_t(s.image)] = &s.name;
    // pictures_[i] stands for lib_.images[i]. A message name looks like "Library <origin>: image 3
    // (symbol "Logo")".
    PictureCache& cache = PictureCache::instance();
    pictures_.reserve(lib_.images.size());
    for (size_t i = 0; i < lib_.images.size(); ++i) {
        const lib::Image& img = lib_.images[i];
        std::string name = "Library " + origin_ + ": image " + std::to_string(i);
        if (shownBy[i]) name += " (symbol \"" + *shownBy[i] + "\")";
        // The picture and the model share the bytes (in the library's file, when it was read from one).
        pictures_.push_back(cache.add(img.bytes, static_cast<int>(img.width), static_cast<int>(img.height), std::move(name)));
    }
    // emplace keeps the first entry, so when names repeat, indexOf finds the earliest symbol with
    // that name.
    for (size_t i = 0; i < lib_.symbols.size(); ++i) byName_.emplace(lib_.symbols[i].name, static_cast<int>(i));
    // A damaged sound would otherwise only fall silent when first played;
    // say which one at once. The symbol still loads (and plays silently).
    SoundCheck check;
    {
        // Copied under the lock and called outside it, as with the factory.
        std::lock_guard<std::mutex> lock(gSoundMutex);
        check = gSoundCheck;
    }
    if (check)
        for (const auto& s : lib_.symbols) {
            if (s.kind != lib::SymbolKind::Sound) continue;
            std::string why;
            // The check fills why with its reason. Only a log line follows; the library still
            // loads.
            if (!check(lib_.sounds[static_cast<size_t>(s.sound)].bytes, why))
                logError("Library " + origin_ + ": sound \"" + s.name + "\" is damaged: " + why);
        }
}

SymbolLibrary::~SymbolLibrary() = default;

// Returns -1 for an unknown name.
int SymbolLibrary::indexOf(const std::string& symbol) const {
    auto it = byName_.find(symbol);
    return it == byName_.end() ? -1 : it->second;
}

// Only exported symbols are returned, in symbol order. Classes are cached weakly, so the same
// Class comes back while anyone holds it. Each class's constructor captures self, which keeps this
// library alive as long as the class is.
std::vector<ClassPtr> SymbolLibrary::exportedClasses() {
    std::vector<ClassPtr> out;
    auto self = shared_from_this();
    for (size_t i = 0; i < lib_.symbols.size(); ++i) {
        if (!lib_.symbols[i].exported) continue;
        auto& cached = classes_[static_cast<int>(i)];
        ClassPtr cls = cached.lock();
        if (!cls) {
            const int index = static_cast<int>(i);
            cls = std::make_shared<Class>(lib_.symbols[i].name, [self, index](const Args& args) { return self->constructIndex(index, args); });
            cached = cls;
        }
        out.push_back(cls);
    }
    return out;
}

// An unknown name gives the same error 1065 as an undefined variable.
Value SymbolLibrary::construct(const std::string& symbol, const Args& args) {
    const int index = indexOf(symbol);
    if (index < 0) throw ReferenceError("Error #1065: Variable " + symbol + " is not defined.", 1065);
    return constructIndex(index, args);
}

Value SymbolLibrary::constructIndex(int index, const Args& args) {
    const lib::Symbol& s = lib_.symbols[static_cast<size_t>(index)];
    switch (s.kind) {
    case lib::SymbolKind::Bitmap: {
        // A missing or undefined argument falls back to the symbol's size. For example, (100) on a
        // 64x32 symbol gives 100x32.
        const int w = args.size() > 0 && !args[0].isUndefined() ? args[0].toInt32() : static_cast<int>(s.width);
        const int h = args.size() > 1 && !args[1].isUndefined() ? args[1].toInt32() : static_cast<int>(s.height);
        return Value(bitmapOf(index, w, h));
    }
    case lib::SymbolKind::MovieClip: return Value(buildClip(index));
    // A sprite uses only the children of its first frame.
    case lib::SymbolKind::Sprite: {
        auto sprite = std::make_shared<SymbolSprite>();
        fillContainer(*sprite, s.frames[0].children);
        return Value(sprite);
    }
    // The four states go in order states[0] to states[3]. An empty state list gives null (see
    // buildState).
    case lib::SymbolKind::Button: {
        auto button = std::make_shared<SymbolButton>(buildState(s.states[0]), buildState(s.states[1]),
                                                     buildState(s.states[2]), buildState(s.states[3]));
        return Value(button);
    }
    case lib::SymbolKind::Sound: {
        const auto sound = static_cast<size_t>(s.sound);
        // Every instance plays the bytes where the library holds them (in its
        // file, for a library read from one): a sound is never copied out.
        auto asset = std::make_shared<SoundAsset>(s.name, lib_.sounds[sound].format, lib_.sounds[sound].bytes);
        SoundFactory factory;
        {
            std::lock_guard<std::mutex> lock(gSoundMutex);
            factory = gSoundFactory;
        }
        // Without a factory, the plain asset is the value.
        return factory ? factory(asset) : Value(asset);
    }
    }
    // Reached only for a kind outside the cases above; it gives an undefined Value.
    return Value();
}

// A different size gets its own opaque bitmap, starting white (0xFFFFFFFF), with the overlap
// copied row by row. For example, a 64x32 picture requested at 100x20 copies 20 rows of 64 pixels
// (256 bytes each), and the rest stays white. A zero or negative size skips the shared path, and
// the loop copies nothing.
std::shared_ptr<BitmapData> SymbolLibrary::bitmapOf(int symbolIndex, int width, int height) {
    const lib::Symbol& s = lib_.symbols[static_cast<size_t>(symbolIndex)];
    const PicturePtr& pic = pictures_[static_cast<size_t>(s.image)];
    // At the picture's own size the bitmap is the picture: it reads the one
    // decoded copy and copies it only if it is written to.
    if (width == pic->width() && height == pic->height() && width > 0 && height > 0)
        return std::make_shared<SymbolBitmapData>(width, height, true, pic);
    auto bd = std::make_shared<SymbolBitmapData>(width, height, true, 0xFFFFFFFF);
    const BitmapData::SharedPixels px = pic->pixels();
    const int cw = std::min(width, pic->width());
    const int ch = std::min(height, pic->height());
    uint32_t* dst = bd->data();
    for (int y = 0; y < ch; ++y)
        std::memcpy(dst + size_t(y) * width, px->data() + size_t(y) * pic->width(), size_t(cw) * 4);
    return bd;
}

// One BitmapData per image index is kept in fills_, so every bitmap fill of an image, across all
// shapes, shares it.
std::shared_ptr<BitmapData> SymbolLibrary::imageBitmap(uint32_t imageIndex) {
    auto& bd = fills_[imageIndex];
    if (!bd) {
        const PicturePtr& pic = pictures_[imageIndex];
        bd = BitmapData::showing(pic->width(), pic->height(), true, pic);
    }
    return bd;
}

// Each command's args are doubles in an order fixed per op. Colours pass through colour(), so
// their top byte is ignored.
void SymbolLibrary::drawShape(Graphics& g, const std::vector<lib::ShapeCommand>& commands) {
    for (const auto& c : commands) {
        const auto& a = c.args;
        switch (c.op) {
        case lib::ShapeOp::Clear: g.clear(); break;
        case lib::ShapeOp::BeginFill: g.beginFill(colour(a[0]), a[1]); break;
        case lib::ShapeOp::BeginGradientFill: {
            // type, n, n colours, n alphas, n ratios, the gradient box matrix
            const size_t n = static_cast<size_t>(a[1]);
            std::vector<uint32_t> colors;
            std::vector<double> alphas, ratios;
            for (size_t i = 0; i < n; ++i) {
                colors.push_back(colour(a[2 + i]));
                alphas.push_back(a[2 + n + i]);
                ratios.push_back(a[2 + 2 * n + i]);
            }
            const size_t m0 = 2 + 3 * n;
            const MatrixData box{a[m0], a[m0 + 1], a[m0 + 2], a[m0 + 3], a[m0 + 4], a[m0 + 5]};
            g.beginGradientFill(a[0] != 0 ? "radial" : "linear", colors, alphas, ratios, &box);
            break;
        }
        case lib::ShapeOp::BeginBitmapFill: {
            // a[0] is the image index, a[1..6] the matrix, and a[7] and a[8] are flags where
            // nonzero means true.
            const MatrixData m{a[1], a[2], a[3], a[4], a[5], a[6]};
            g.beginBitmapFill(imageBitmap(static_cast<uint32_t>(a[0])), &m, a[7] != 0, a[8] != 0);
            break;
        }
        case lib::ShapeOp::LineStyle: g.lineStyle(a[0], colour(a[1]), a[2]); break;
        case lib::ShapeOp::MoveTo: g.moveTo(a[0], a[1]); break;
        case lib::ShapeOp::LineTo: g.lineTo(a[0], a[1]); break;
        case lib::ShapeOp::CurveTo: g.curveTo(a[0], a[1], a[2], a[3]); break;
        case lib::ShapeOp::DrawRect: g.drawRect(a[0], a[1], a[2], a[3]); break;
        case lib::ShapeOp::DrawRoundRect: g.drawRoundRect(a[0], a[1], a[2], a[3], a[4], a[5]); break;
        case lib::ShapeOp::DrawCircle: g.drawCircle(a[0], a[1], a[2]); break;
        case lib::ShapeOp::DrawEllipse: g.drawEllipse(a[0], a[1], a[2], a[3]); break;
        case lib::ShapeOp::EndFill: g.endFill(); break;
        }
    }
}

// applyFramed is true for sprite and button children, which set their own name, matrix, alpha and
// visibility. It is false for timeline children, whose frame entries carry those.
std::shared_ptr<DisplayObject> SymbolLibrary::buildPlacement(const lib::Placement& p, bool applyFramed) {
    std::shared_ptr<DisplayObject> obj;
    switch (p.kind) {
    case lib::ChildKind::Instance: {
        const int index = indexOf(p.symbol);
        const lib::Symbol& s = lib_.symbols[static_cast<size_t>(index)];
        // A bitmap instance is wrapped in a Bitmap at the symbol's own size, so it shares the
        // decoded picture. Every other kind goes through constructIndex.
        if (s.kind == lib::SymbolKind::Bitmap) {
            // Placed, it is about to be drawn: its decode starts now, on a worker.
            PictureCache::instance().prefetch(pictures_[static_cast<size_t>(s.image)]);
            obj = std::make_shared<Bitmap>(bitmapOf(index, s.width, s.height), "auto", p.smoothing);
        }
        else obj = constructIndex(index, {}).as<DisplayObject>();
        break;
    }
    case lib::ChildKind::Shape: {
        auto shape = Shape::make();
        drawShape(*shape->graphics(), p.shape);
        obj = shape;
        break;
    }
    case lib::ChildKind::Text: {
        auto tf = TextField::make();
        const lib::TextSpec& t = p.text;
        TextFormatData f;
        f.font = t.format.font;
        f.size = t.format.size;
        f.color = t.format.color;
        f.bold = t.format.bold;
        f.italic = t.format.italic;
        f.underline = t.format.underline;
        f.align = t.format.align;
        f.leading = t.format.leading;
        f.letterSpacing = t.format.letterSpacing;
        // The default format is set before the text, and autoSize is set after width, height and
        // text are in place.
        tf->setDefaultTextFormat(*TextFormat::from(f));
        tf->setMultiline(t.multiline);
        tf->setWordWrap(t.wordWrap);
        tf->setSelectable(t.selectable);
        tf->setEmbedFonts(t.embedFonts);
        tf->setBorder(t.border);
        tf->setBorderColor(t.borderColor);
        tf->setBackground(t.background);
        tf->setBackgroundColor(t.backgroundColor);
        tf->setType(t.type);
        tf->setWidth(t.width);
        tf->setHeight(t.height);
        if (t.html) tf->setHtmlText(t.text);
        else tf->setText(t.text);
        tf->setAutoSize(t.autoSize);
        obj = tf;
        break;
    }
    }
    // When no object was made, no colour, filter or placement is applied.
    if (!obj) return obj;
    if (p.hasColorTransform) {
        const auto& c = p.colorTransform;
        obj->setColorTransform(ColorTransformData{c.redMultiplier, c.greenMultiplier, c.blueMultiplier, c.alphaMultiplier,
                                                  c.redOffset, c.greenOffset, c.blueOffset, c.alphaOffset});
    }
    // Filter params are positional: glow takes 8 with its colour at v[0], drop shadow takes 11
    // with its colour at v[2], and blur takes 3. Flags are nonzero for true.
    if (!p.filters.empty()) {
        auto list = Array::make();
        for (const auto& f : p.filters) {
            const auto& v = f.params;
            switch (f.kind) {
            case lib::FilterKind::Glow:
                list->push(Value(std::make_shared<GlowFilter>(colour(v[0]), v[1], v[2], v[3], v[4], toInt32(v[5]), v[6] != 0, v[7] != 0)));
                break;
            case lib::FilterKind::DropShadow:
                list->push(Value(std::make_shared<DropShadowFilter>(v[0], v[1], colour(v[2]), v[3], v[4], v[5], v[6], toInt32(v[7]),
                                                                    v[8] != 0, v[9] != 0, v[10] != 0)));
                break;
            case lib::FilterKind::Blur: list->push(Value(std::make_shared<BlurFilter>(v[0], v[1], toInt32(v[2])))); break;
            }
        }
        obj->setFilters(Value(list));
    }
    if (applyFramed) {
        // Children of sprites and buttons; a clip's timeline places its own.
        if (!p.name.empty()) obj->setName(p.name);
        obj->setMatrix(toMatrix(p.matrix));
        obj->setAlpha(p.alpha);
        obj->setVisible(p.visible);
    }
    return obj;
}

// All children are added before any mask is set, so a mask named later in the list is found. A
// name that matches no child leaves that mask unset.
void SymbolLibrary::fillContainer(DisplayObjectContainer& target, const std::vector<lib::Placement>& list) {
    for (const auto& p : list) target.addChild(buildPlacement(p, true));
    for (const auto& p : list)
        if (!p.mask.empty())
            if (auto child = target.getChildByName(p.name)) child->setMask(target.getChildByName(p.mask));
}

// A single unmasked placement is returned bare. Masks are looked up by name inside a container, so
// any other list gets a sprite.
std::shared_ptr<DisplayObject> SymbolLibrary::buildState(const std::vector<lib::Placement>& list) {
    if (list.empty()) return nullptr;
    if (list.size() == 1 && list[0].mask.empty()) return buildPlacement(list[0], true);
    auto sprite = std::make_shared<SymbolSprite>();
    fillContainer(*sprite, list);
    return sprite;
}

// The timeline is cached weakly, so every clip of a symbol shares one while any is alive, and it
// is rebuilt after they are all gone.
TimelinePtr SymbolLibrary::timelineOf(int index) {
    auto it = timelines_.find(index);
    if (it != timelines_.end())
        if (TimelinePtr alive = it->second.lock()) return alive;
    const lib::Symbol& s = lib_.symbols[static_cast<size_t>(index)];
    auto tl = std::make_shared<Timeline>();
    // One key per distinct child (depth, name and content): the same child on
    // consecutive frames is one object that lives on.
    std::vector<const lib::Placement*> keys;
    // Keys are 1-based. For example, frame 1 places symbol A at depth 1 and frame 2 places A again
    // at depth 1 with the same name: both get key 1. Frame 3 places B there: key 2.
    auto keyOf = [&keys](const lib::Placement& p) {
        for (size_t k = 0; k < keys.size(); ++k) {
            const lib::Placement& q = *keys[k];
            if (q.depth == p.depth && q.name == p.name && q.kind == p.kind && q.symbol == p.symbol && q.shape == p.shape &&
                q.text == p.text)
                return static_cast<int>(k) + 1;
        }
        keys.push_back(&p);
        return static_cast<int>(keys.size());
    };
    auto self = shared_from_this();
    for (size_t f = 0; f < s.frames.size(); ++f) {
        TimelineFrame& frame = tl->addFrame();
        for (const auto& p : s.frames[f].children) {
            const lib::Placement* placement = &p;
            // The lambda keeps a pointer into lib_ and holds self, so the placement stays valid as
            // long as the timeline can call it.
            frame.place(keyOf(p), [self, placement] { return self->buildPlacement(*placement, false); })
                .named(p.name)
                .at(toMatrix(p.matrix))
                .withAlpha(p.alpha)
                .shown(p.visible);
        }
        // Labels use 1-based frame numbers, while frame scripts below are indexed from 0.
        for (const auto& label : s.frames[f].labels) tl->addLabel(label, static_cast<int>(f) + 1);
    }
    timelines_[index] = tl;
    return tl;
}

std::shared_ptr<MovieClip> SymbolLibrary::buildClip(int index) {
    const lib::Symbol& s = lib_.symbols[static_cast<size_t>(index)];
    auto clip = MovieClip::make();
    clip->setTimeline(timelineOf(index));
    // Captured weakly because the script is stored in the clip. A strong capture would make the
    // clip keep itself alive.
    std::weak_ptr<MovieClip> weak = clip;
    for (size_t f = 0; f < s.frames.size(); ++f) {
        const lib::Frame& frame = s.frames[f];
        const bool hasMask = std::any_of(frame.children.begin(), frame.children.end(), [](const lib::Placement& p) { return !p.mask.empty(); });
        // Frames without a stop or a mask get no script.
        if (!frame.stop && !hasMask) continue;
        // Stops and masks take effect as the clip enters the frame.
        const lib::Frame* fp = &frame;
        auto enter = [weak, fp] {
            auto c = weak.lock();
            if (!c) return;
            for (const auto& p : fp->children)
                if (!p.mask.empty())
                    if (auto child = c->getChildByName(p.name)) child->setMask(c->getChildByName(p.mask));
            if (fp->stop) c->stop();
        };
        clip->addFrameScript(static_cast<int>(f), fn(enter));
        if (f == 0) enter();  // frame 1 is placed without running its script
    }
    return clip;
}

// Returns null when the library names no root.
std::shared_ptr<MovieClip> SymbolLibrary::buildRoot() {
    if (lib_.root.empty()) return nullptr;
    const int index = indexOf(lib_.root);
    if (lib_.symbols[static_cast<size_t>(index)].kind == lib::SymbolKind::MovieClip) return buildClip(index);
    // A sprite root still gives a clip, of one frame.
    auto clip = MovieClip::make();
    fillContainer(*clip, lib_.symbols[static_cast<size_t>(index)].frames[0].children);
    return clip;
}

}  // namespace rt
