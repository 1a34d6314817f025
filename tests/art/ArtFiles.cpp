/*
 * Loads library files from the asset folder, caching each by file name for the whole run, and
 * reads the model library out of the first entry of its zip package after unscrambling every byte.
 * The rest measures and searches the library models. shapeBox takes the points of a shape's
 * commands. placementBox maps a box's corners through a placement's matrix. symbolBox joins the
 * boxes of a symbol's children on one frame, recursing through placementBox for instances. child
 * and childAtPath find named placements, the latter along dotted paths.
 */
#include "ArtFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>

#include "art/Catalogue.h"
#include "framework/loading/ModelPackage.h"
#include "rt/files/AtomicFile.h"
#include "support/LoadedArt.h"
#include "zip/ZipArchive.h"

namespace marbek::testing {

using namespace rt::lib;

std::string sourceDir() { return MARBEK_SOURCE_DIR; }

const Library& library(const std::string& file) {
    // References handed out stay valid for the whole run, since entries are never erased and each
    // Library sits behind its own unique_ptr.
    static std::map<std::string, std::unique_ptr<Library>> cache;
    auto it = cache.find(file);
    if (it == cache.end())
        it = cache.emplace(file, std::make_unique<Library>(readFile(assetDir() + "/" + file))).first;
    return *it->second;
}

const Library& modelLibrary() {
    static std::unique_ptr<Library> model;
    if (!model) {
        const rt::ByteBuffer package = rt::readWholeFile(assetDir() + "/" + std::string(marbek::art::kModelPackage));
        auto archive = zip::ZipArchive::make();
        archive->loadBytes(rt::ByteArray::make(std::span<const uint8_t>(package.data(), package.size())));
        // An empty package throws here rather than indexing a missing entry 0.
        if (archive->getFileCount() < 1) throw std::runtime_error("the model package has no entry");
        // content() inflates or copies the entry's data on first read; a size that differs from
        // the declared one surfaces as rt::Error.
        const rt::ByteBuffer& scrambled = archive->getFileAt(0)->content()->bytes();
        std::vector<uint8_t> bytes(scrambled.size());
        for (size_t i = 0; i < scrambled.size(); ++i) bytes[i] = marbek::unscrambleModelByte(scrambled[i]);
        model = std::make_unique<Library>(read(bytes.data(), bytes.size()));
    }
    return *model;
}

const Library& libraryFor(std::string_view lib) {
    if (lib == marbek::art::kLibModel) return modelLibrary();
    return library(std::string(lib));
}

void Box::add(double x, double y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
}

// An empty box holds infinite bounds, and an infinity times a zero matrix entry would give NaN, so
// it adds nothing.
void Box::add(const Box& b, const Matrix2D& m) {
    if (b.empty()) return;
    // All four corners are mapped, so a rotated box yields the box around the rotated rectangle.
    for (double x : {b.x0, b.x1})
        for (double y : {b.y0, b.y1}) add(m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty);
}

namespace {

Box shapeBox(const std::vector<ShapeCommand>& cmds) {
    Box b;
    for (const ShapeCommand& c : cmds) {
        const std::vector<double>& a = c.args;
        switch (c.op) {
            case ShapeOp::MoveTo:
            case ShapeOp::LineTo: b.add(a[0], a[1]); break;
            // Both point pairs of a curve are added; the curve itself is not sampled.
            case ShapeOp::CurveTo:
                b.add(a[0], a[1]);
                b.add(a[2], a[3]);
                break;
            // Arguments read as x, y, width, height: (2, 3, 10, 4) adds (2, 3) and (12, 7).
            case ShapeOp::DrawRect:
            case ShapeOp::DrawRoundRect:
            case ShapeOp::DrawEllipse:
                b.add(a[0], a[1]);
                b.add(a[0] + a[2], a[1] + a[3]);
                break;
            case ShapeOp::DrawCircle:
                // Centre and radius: (10, 10, 5) spans 5 to 15 on both axes.
                b.add(a[0] - a[2], a[1] - a[2]);
                b.add(a[0] + a[2], a[1] + a[2]);
                break;
            default: break;
        }
    }
    return b;
}

}  // namespace

Box placementBox(const Library& lib, const Placement& p) {
    Box inner;
    switch (p.kind) {
        case ChildKind::Instance: inner = symbolBox(lib, p.symbol, 1); break;
        case ChildKind::Shape: inner = shapeBox(p.shape); break;
        case ChildKind::Text:
            inner.add(0, 0);
            inner.add(p.text.width, p.text.height);
            break;
    }
    Box out;
    out.add(inner, p.matrix);
    return out;
}

Box symbolBox(const Library& lib, const std::string& name, int frame) {
    Box b;
    const Symbol* s = lib.find(name);
    if (!s) return b;
    switch (s->kind) {
        case SymbolKind::Bitmap:
            b.add(0, 0);
            b.add(s->width, s->height);
            break;
        case SymbolKind::Button:
            // placementBox already applied each child's matrix, so its box is in the button's
            // space.
            for (const Placement& p : s->states[0]) b.add(placementBox(lib, p), Matrix2D{});
            break;
        case SymbolKind::MovieClip:
        case SymbolKind::Sprite: {
            if (s->frames.empty()) break;
            // Out-of-range frames are clamped: frame 0 reads frame 1, and frame 9 of a 3-frame
            // clip reads frame 3.
            int f = std::clamp(frame, 1, static_cast<int>(s->frames.size()));
            for (const Placement& p : s->frames[f - 1].children) b.add(placementBox(lib, p), Matrix2D{});
            break;
        }
        // A sound leaves the box empty, so width() and height() report 0.
        case SymbolKind::Sound: break;
    }
    return b;
}

const Placement* child(const Library& lib, const std::string& symbol, const std::string& name, int frame) {
    const Symbol* s = lib.find(symbol);
    if (!s) return nullptr;
    const std::vector<Placement>* children = nullptr;
    // A button always searches its first state, whatever frame is asked for.
    if (s->kind == SymbolKind::Button) children = &s->states[0];
    else if (!s->frames.empty()) children = &s->frames[std::clamp(frame, 1, static_cast<int>(s->frames.size())) - 1].children;
    if (!children) return nullptr;
    for (const Placement& p : *children)
        if (p.name == name) return &p;
    return nullptr;
}

const Placement* childAtPath(const Library& lib, const std::string& symbol, const std::string& path, std::string* owner) {
    std::string current = symbol;
    size_t start = 0;
    const Placement* p = nullptr;
    while (true) {
        size_t dot = path.find('.', start);
        // For "btn_moregames.mc", the first pass takes "btn_moregames" and the next starts after
        // the dot with "mc".
        std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // a nested child may sit on any frame of its parent (a price on frame 1 only)
        const Symbol* s = lib.find(current);
        p = nullptr;
        // A missing symbol or one without frames still gets a single try on frame 1, where child
        // finds a button's state or nothing.
        int frames = s && !s->frames.empty() ? static_cast<int>(s->frames.size()) : 1;
        for (int f = 1; f <= frames && !p; ++f) p = child(lib, current, part, f);
        if (!p) return nullptr;
        if (owner) *owner = current;
        if (dot == std::string::npos) return p;
        // Only instances lead to another symbol, so a path running on through a shape or text
        // fails.
        if (p->kind != ChildKind::Instance) return nullptr;
        current = p->symbol;
        start = dot + 1;
    }
}

}  // namespace marbek::testing
