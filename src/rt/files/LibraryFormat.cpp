/*
 * Builds, checks, encodes and decodes the library model. The Library add methods append images,
 * sounds and symbols, returning indices or references into its vectors. write validates the model
 * and serializes it with Out into a body of little-endian fields and length-prefixed strings and
 * blobs. It may deflate the body, then prefixes a 20-byte header with the magic, version, flags,
 * plain size, CRC-32 of the plain body and stored size. Reading checks the header, inflates,
 * checks the CRC, parses with bounded counts, resolves symbol indices, then runs validate.
 */
#include "rt/files/LibraryFormat.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <span>
#include <unordered_map>
#include <utility>

#include "rt/files/AtomicFile.h"
#include "rt/files/Crc32.h"
#include "rt/files/Deflate.h"

namespace rt::lib {

// Readable kind names; a value outside the enum gives unknown.
const char* kindName(SymbolKind k) {
    switch (k) {
    case SymbolKind::Bitmap: return "bitmap";
    case SymbolKind::Button: return "button";
    case SymbolKind::MovieClip: return "movie clip";
    case SymbolKind::Sprite: return "sprite";
    case SymbolKind::Sound: return "sound";
    }
    return "unknown";
}

// -1 marks the gradient fill, whose count depends on its own colour count; -2 marks a value
// outside the enum, which checkPlacements refuses.
int shapeArgCount(ShapeOp op) {
    switch (op) {
    case ShapeOp::Clear: return 0;
    case ShapeOp::BeginFill: return 2;
    case ShapeOp::BeginGradientFill: return -1;
    case ShapeOp::BeginBitmapFill: return 9;
    case ShapeOp::LineStyle: return 3;
    case ShapeOp::MoveTo: return 2;
    case ShapeOp::LineTo: return 2;
    case ShapeOp::CurveTo: return 4;
    case ShapeOp::DrawRect: return 4;
    case ShapeOp::DrawRoundRect: return 6;
    case ShapeOp::DrawCircle: return 3;
    case ShapeOp::DrawEllipse: return 4;
    case ShapeOp::EndFill: return 0;
    }
    return -2;
}

// -1 for a value outside the enum, which checkPlacements refuses.
int filterParamCount(FilterKind k) {
    switch (k) {
    case FilterKind::Glow: return 8;
    case FilterKind::DropShadow: return 11;
    case FilterKind::Blur: return 3;
    }
    return -1;
}

ShapeCommand ShapeCommand::beginGradientFill(bool radial, const std::vector<uint32_t>& colors,
                                             const std::vector<double>& alphas, const std::vector<double>& ratios,
                                             const Matrix2D& box) {
    // Layout: radial flag, colour count n, n colours, then the alphas and ratios as given, then
    // six matrix values. Only the total length is checked later, against 2 + 3n + 6, so alphas and
    // ratios must each hold n values.
    ShapeCommand c{ShapeOp::BeginGradientFill, {radial ? 1.0 : 0.0, double(colors.size())}};
    // Every uint32 colour fits a double exactly.
    for (uint32_t col : colors) c.args.push_back(col);
    c.args.insert(c.args.end(), alphas.begin(), alphas.end());
    c.args.insert(c.args.end(), ratios.begin(), ratios.end());
    c.args.insert(c.args.end(), {box.a, box.b, box.c, box.d, box.tx, box.ty});
    return c;
}

ShapeCommand ShapeCommand::beginBitmapFill(uint32_t image, const Matrix2D& m, bool repeat, bool smooth) {
    // Nine arguments, the count shapeArgCount gives: image index, six matrix values, then repeat
    // and smooth as 1 or 0.
    return {ShapeOp::BeginBitmapFill, {double(image), m.a, m.b, m.c, m.d, m.tx, m.ty, repeat ? 1.0 : 0.0, smooth ? 1.0 : 0.0}};
}

// Shared base of the three factories below; every field not set here keeps its default.
Placement Placement::placed(uint16_t depth, std::string name, ChildKind kind, const Matrix2D& m) {
    Placement p;
    p.depth = depth;
    p.name = std::move(name);
    p.kind = kind;
    p.matrix = m;
    return p;
}

Placement Placement::instance(uint16_t depth, std::string name, std::string symbol, Matrix2D m) {
    Placement p = placed(depth, std::move(name), ChildKind::Instance, m);
    p.symbol = std::move(symbol);
    return p;
}

Placement Placement::shapeOf(uint16_t depth, std::string name, std::vector<ShapeCommand> commands, Matrix2D m) {
    Placement p = placed(depth, std::move(name), ChildKind::Shape, m);
    p.shape = std::move(commands);
    return p;
}

Placement Placement::textField(uint16_t depth, std::string name, TextSpec t, Matrix2D m) {
    Placement p = placed(depth, std::move(name), ChildKind::Text, m);
    p.text = std::move(t);
    return p;
}

// ------------------------------------------------------------------ model

const Symbol* Library::find(const std::string& name) const {
    // Linear search returning the first match; validate refuses repeated names, so in a valid
    // model the match is unique.
    for (const auto& s : symbols)
        if (s.name == name) return &s;
    return nullptr;
}

Symbol* Library::find(const std::string& name) {
    // Reuses the const search and casts the result back, as the object itself is non-const here.
    return const_cast<Symbol*>(std::as_const(*this).find(name));
}

uint32_t Library::addImage(std::vector<uint8_t> bytes) {
    Image img;
    // Refused at once unless the bytes carry a PNG or JPEG header; the format and size found are
    // stored, so validate's later comparison with the header agrees.
    if (!imageSize(bytes.data(), bytes.size(), img.format, img.width, img.height))
        throw LibraryFormatError("an image of a library must be a PNG or JPEG file");
    img.bytes = std::move(bytes);
    images.push_back(std::move(img));
    return static_cast<uint32_t>(images.size() - 1);
}

uint32_t Library::addSound(SoundFormat format, std::vector<uint8_t> bytes) {
    // No check of the bytes here; validate later compares them with the format's leading bytes.
    sounds.push_back({format, std::move(bytes)});
    return static_cast<uint32_t>(sounds.size() - 1);
}

Symbol& Library::addSymbol(const std::string& name, SymbolKind kind, bool exported) {
    // The reference points into symbols and lasts only until the next add, since emplace_back may
    // reallocate.
    Symbol& s = symbols.emplace_back();
    s.name = name;
    s.kind = kind;
    s.exported = exported;
    return s;
}

Symbol& Library::addBitmap(const std::string& name, std::vector<uint8_t> imageBytes, bool exported) {
    const uint32_t index = addImage(std::move(imageBytes));
    Symbol& s = addSymbol(name, SymbolKind::Bitmap, exported);
    s.image = static_cast<int32_t>(index);
    // Size taken from the image entry, so the symbol's size matches its image.
    s.width = images[index].width;
    s.height = images[index].height;
    return s;
}

Symbol& Library::addSoundSymbol(const std::string& name, SoundFormat format, std::vector<uint8_t> bytes) {
    const uint32_t index = addSound(format, std::move(bytes));
    // Sound symbols added here are always exported.
    Symbol& s = addSymbol(name, SymbolKind::Sound, true);
    s.sound = static_cast<int32_t>(index);
    return s;
}

Symbol& Library::addClip(const std::string& name, std::vector<Frame> frames, bool exported) {
    Symbol& s = addSymbol(name, SymbolKind::MovieClip, exported);
    s.frames = std::move(frames);
    return s;
}

Symbol& Library::addSprite(const std::string& name, std::vector<Placement> children, bool exported) {
    Symbol& s = addSymbol(name, SymbolKind::Sprite, exported);
    // One frame with no labels and no stop, the only frame count validate accepts for a sprite.
    s.frames.push_back(Frame{{}, std::move(children), false});
    return s;
}

Symbol& Library::addButton(const std::string& name, std::vector<Placement> up, std::vector<Placement> over,
                           std::vector<Placement> down, std::vector<Placement> hit, bool exported) {
    Symbol& s = addSymbol(name, SymbolKind::Button, exported);
    // State order up, over, down, hit; messages call them states 0 to 3.
    s.states = {std::move(up), std::move(over), std::move(down), std::move(hit)};
    return s;
}

// ------------------------------------------------------------------ image headers

namespace {
uint32_t be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
uint32_t be16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }
}  // namespace

bool imageSize(const uint8_t* d, size_t n, ImageFormat& format, uint32_t& width, uint32_t& height) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // 24 bytes are needed: the signature, a chunk header naming IHDR at 12, then big-endian width
    // at 16 and height at 20.
    if (n >= 24 && std::memcmp(d, png, 8) == 0 && std::memcmp(d + 12, "IHDR", 4) == 0) {
        format = ImageFormat::Png;
        width = be32(d + 16);
        height = be32(d + 20);
        return width > 0 && height > 0;
    }
    if (n >= 4 && d[0] == 0xFF && d[1] == 0xD8) {
        size_t p = 2;
        while (p + 4 <= n) {
            if (d[p] != 0xFF) return false;
            const uint8_t marker = d[p + 1];
            if (marker == 0xFF) {  // fill byte
                ++p;
                continue;
            }
            // These markers carry no length and are stepped over by their two bytes.
            if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
                p += 2;
                continue;
            }
            const uint32_t len = be16(d + p + 2);
            // The length includes its own two bytes, so under 2 is damage; the next marker lies 2
            // + len bytes further on.
            if (len < 2) return false;
            const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (sof) {
                // Reading height at p + 5 and width at p + 7 needs p + 9 bytes.
                if (p + 9 > n) return false;
                format = ImageFormat::Jpeg;
                height = be16(d + p + 5);
                width = be16(d + p + 7);
                return width > 0 && height > 0;
            }
            if (marker == 0xD9 || marker == 0xDA) return false;  // no frame header before the data
            p += 2 + len;
        }
    }
    return false;
}

// ------------------------------------------------------------------ validation

namespace {

// Every refusal in the validation below goes through here, with one message prefix.
[[noreturn]] void bad(const std::string& what) { throw LibraryFormatError("Damaged or invalid library: " + what); }

void checkPlacements(const Library& lib, const std::vector<Placement>& list, const std::string& where,
                     const std::unordered_map<std::string, const Symbol*>& byName) {
    std::set<uint16_t> depths;
    std::set<std::string> names;
    for (const auto& p : list) {
        const std::string at = where + ", depth " + std::to_string(p.depth);
        // Depths are unique per list; names are unique only when given.
        if (!depths.insert(p.depth).second) bad(at + ": two children at one depth");
        if (!p.name.empty() && !names.insert(p.name).second) bad(at + ": instance name \"" + p.name + "\" used twice");
        switch (p.kind) {
        case ChildKind::Instance: {
            auto it = byName.find(p.symbol);
            if (it == byName.end()) bad(at + ": unknown symbol \"" + p.symbol + "\"");
            if (it->second->kind == SymbolKind::Sound) bad(at + ": a sound cannot be placed");
            break;
        }
        case ChildKind::Shape:
            for (const auto& c : p.shape) {
                const int want = shapeArgCount(c.op);
                if (want == -2) bad(at + ": unknown drawing command " + std::to_string(int(c.op)));
                if (c.op == ShapeOp::BeginGradientFill) {
                    // For n colours the gradient needs 2 + 3n + 6 arguments, so n = 3 needs 17.
                    if (c.args.size() < 2 || !(c.args[1] >= 1 && c.args[1] <= 16) || c.args[1] != std::floor(c.args[1]) ||
                        c.args.size() != 2 + 3 * size_t(c.args[1]) + 6)
                        bad(at + ": gradient fill with wrong arguments");
                } else if (int(c.args.size()) != want) {
                    bad(at + ": drawing command " + std::to_string(int(c.op)) + " takes " + std::to_string(want) +
                        " arguments, not " + std::to_string(c.args.size()));
                }
                if (c.op == ShapeOp::BeginBitmapFill && !(c.args[0] >= 0 && c.args[0] < double(lib.images.size())))
                    bad(at + ": bitmap fill of a missing image");
            }
            break;
        case ChildKind::Text: break;
        default: bad(at + ": unknown child kind " + std::to_string(int(p.kind)));
        }
        for (const auto& f : p.filters)
            if (filterParamCount(f.kind) < 0 || int(f.params.size()) != filterParamCount(f.kind))
                bad(at + ": filter with wrong parameters");
    }
    // Masks are checked in a second pass, once every sibling name is in names, since a mask may
    // name a later sibling.
    for (const auto& p : list) {
        if (!p.mask.empty() && p.name.empty())
            bad(where + ", depth " + std::to_string(p.depth) + ": a masked child needs an instance name");
        if (!p.mask.empty() && (p.mask == p.name || !names.count(p.mask)))
            bad(where + ", depth " + std::to_string(p.depth) + ": mask \"" + p.mask + "\" is not a sibling");
    }
}

// Display objects one instance of the symbol builds at once (the heaviest
// frame of each clip, all four states of a button), capped; a cycle is an error.
uint64_t expansion(const Symbol& s, const std::unordered_map<std::string, const Symbol*>& byName,
                   std::unordered_map<const Symbol*, uint64_t>& memo, std::set<const Symbol*>& active) {
    if (auto it = memo.find(&s); it != memo.end()) return it->second;
    if (!active.insert(&s).second) bad("symbol \"" + s.name + "\" contains itself");
    auto listCost = [&](const std::vector<Placement>& list) {
        uint64_t sum = 0;
        for (const auto& p : list) {
            // byName.at finds every symbol here, because checkPlacements has already refused
            // unknown instance symbols.
            sum += p.kind == ChildKind::Instance ? expansion(*byName.at(p.symbol), byName, memo, active) : 1;
            sum = std::min(sum, kMaxExpansion + 1);
        }
        return sum;
    };
    uint64_t cost = 0;
    if (s.kind == SymbolKind::Button) {
        // A button sums its four states with saturation; a clip takes only its heaviest frame.
        for (const auto& st : s.states) cost = std::min(cost + listCost(st), kMaxExpansion + 1);
    } else {
        for (const auto& f : s.frames) cost = std::max(cost, listCost(f.children));
    }
    // One more for the symbol's own object, still capped.
    cost = std::min(cost + 1, kMaxExpansion + 1);
    active.erase(&s);
    memo[&s] = cost;
    if (cost > kMaxExpansion)
        bad("symbol \"" + s.name + "\" builds more than " + std::to_string(kMaxExpansion) + " display objects");
    return cost;
}

}  // namespace

void validate(const Library& lib) {
    std::unordered_map<std::string, const Symbol*> byName;
    for (size_t i = 0; i < lib.images.size(); ++i) {
        const Image& img = lib.images[i];
        ImageFormat f;
        uint32_t w, h;
        // w and h are read only after imageSize succeeds, by short-circuit.
        if (!imageSize(img.bytes.data(), img.bytes.size(), f, w, h) || f != img.format || w != img.width || h != img.height)
            bad("image " + std::to_string(i) + " is not the PNG or JPEG file its entry describes");
        if (w > kMaxImageSide || h > kMaxImageSide) bad("image " + std::to_string(i) + " is larger than " + std::to_string(kMaxImageSide) + " pixels a side");
    }
    for (size_t i = 0; i < lib.sounds.size(); ++i) {
        const Sound& s = lib.sounds[i];
        const bool wav = s.bytes.size() >= 12 && std::memcmp(s.bytes.data(), "RIFF", 4) == 0 && std::memcmp(s.bytes.data() + 8, "WAVE", 4) == 0;
        const bool ogg = s.bytes.size() >= 4 && std::memcmp(s.bytes.data(), "OggS", 4) == 0;
        if ((s.format == SoundFormat::Wav && !wav) || (s.format == SoundFormat::Ogg && !ogg) ||
            (s.format != SoundFormat::Wav && s.format != SoundFormat::Ogg))
            bad("sound " + std::to_string(i) + " is not the WAV or OGG file its entry describes");
    }
    for (const auto& s : lib.symbols) {
        if (s.name.empty()) bad("a symbol without a name");
        if (!byName.emplace(s.name, &s).second) bad("symbol \"" + s.name + "\" defined twice");
    }
    for (const auto& s : lib.symbols) {
        const std::string where = "symbol \"" + s.name + "\"";
        switch (s.kind) {
        case SymbolKind::Bitmap:
            if (s.image < 0 || size_t(s.image) >= lib.images.size()) bad(where + ": missing image");
            // A bitmap symbol's own size is bounded like its image's, but is not compared with it.
            if (s.width == 0 || s.height == 0 || s.width > kMaxImageSide || s.height > kMaxImageSide)
                bad(where + ": bad size " + std::to_string(s.width) + " x " + std::to_string(s.height));
            break;
        case SymbolKind::Sound:
            if (s.sound < 0 || size_t(s.sound) >= lib.sounds.size()) bad(where + ": missing sound");
            break;
        case SymbolKind::MovieClip:
        case SymbolKind::Sprite:
            if (s.frames.empty()) bad(where + ": no frame");
            // A sprite has exactly one frame; a clip has one or more.
            if (s.kind == SymbolKind::Sprite && s.frames.size() != 1) bad(where + ": a sprite has exactly one frame");
            for (size_t f = 0; f < s.frames.size(); ++f) {
                for (const auto& label : s.frames[f].labels)
                    if (label.empty()) bad(where + ": empty frame label");
                // Frames are numbered from 1 in messages.
                checkPlacements(lib, s.frames[f].children, where + ", frame " + std::to_string(f + 1), byName);
            }
            break;
        case SymbolKind::Button:
            for (size_t i = 0; i < 4; ++i) checkPlacements(lib, s.states[i], where + ", state " + std::to_string(i), byName);
            break;
        default: bad(where + ": unknown kind " + std::to_string(int(s.kind)));
        }
    }
    if (!lib.root.empty()) {
        auto it = byName.find(lib.root);
        if (it == byName.end()) bad("the root clip \"" + lib.root + "\" is not a symbol");
        if (it->second->kind != SymbolKind::MovieClip && it->second->kind != SymbolKind::Sprite)
            bad("the root \"" + lib.root + "\" is not a clip");
    }
    std::unordered_map<const Symbol*, uint64_t> memo;
    std::set<const Symbol*> active;
    // One memo serves all symbols, so each is costed once however often it is placed.
    for (const auto& s : lib.symbols) expansion(s, byName, memo, active);
}

// ------------------------------------------------------------------ encoding

namespace {

// Appends fields to a growing byte vector: integers and doubles as their native little-endian
// bytes, strings and blobs as a u32 length then their bytes.
class Out {
public:
    void u8(uint8_t v) { b_.push_back(v); }
    void u16(uint16_t v) { raw(&v, 2); }
    void u32(uint32_t v) { raw(&v, 4); }
    void f64(double v) { raw(&v, 8); }
    void str(const std::string& s) {
        u32(static_cast<uint32_t>(s.size()));
        b_.insert(b_.end(), s.begin(), s.end());
    }
    void blob(std::span<const uint8_t> v) {
        u32(static_cast<uint32_t>(v.size()));
        b_.insert(b_.end(), v.begin(), v.end());
    }
    std::vector<uint8_t>& bytes() { return b_; }

private:
    // The format is little-endian; so is every machine this runs on, which
    // the static_assert below keeps honest.
    void raw(const void* p, size_t n) {
        static_assert(std::endian::native == std::endian::little, "the library format is written little-endian");
        const uint8_t* c = static_cast<const uint8_t*>(p);
        b_.insert(b_.end(), c, c + n);
    }
    std::vector<uint8_t> b_;
};

// list is taken by value so it can be sorted by depth without touching the model; the reader keeps
// the stored order, so files hold children by depth.
void writePlacements(Out& o, std::vector<Placement> list, const std::unordered_map<std::string, uint32_t>& index) {
    std::stable_sort(list.begin(), list.end(), [](const Placement& a, const Placement& b) { return a.depth < b.depth; });
    o.u32(static_cast<uint32_t>(list.size()));
    for (const auto& p : list) {
        o.u16(p.depth);
        o.str(p.name);
        o.u8(static_cast<uint8_t>(p.kind));
        switch (p.kind) {
        // An instance is written as its symbol's position in the symbol table, found by name
        // through index.
        case ChildKind::Instance: o.u32(index.at(p.symbol)); break;
        case ChildKind::Shape:
            o.u32(static_cast<uint32_t>(p.shape.size()));
            for (const auto& c : p.shape) {
                o.u8(static_cast<uint8_t>(c.op));
                o.u32(static_cast<uint32_t>(c.args.size()));
                for (double a : c.args) o.f64(a);
            }
            break;
        case ChildKind::Text: {
            const TextSpec& t = p.text;
            o.f64(t.width);
            o.f64(t.height);
            o.str(t.text);
            o.u8(t.html);
            o.str(t.format.font);
            o.f64(t.format.size);
            o.u32(t.format.color);
            // Style bits: bold 1, italic 2, underline 4; the reader unpacks the same bits.
            o.u8(uint8_t(t.format.bold) | uint8_t(t.format.italic) << 1 | uint8_t(t.format.underline) << 2);
            o.str(t.format.align);
            o.f64(t.format.leading);
            o.f64(t.format.letterSpacing);
            // Field flags from bit 0 up: multiline, word wrap, selectable, embedded fonts, border,
            // background.
            o.u8(uint8_t(t.multiline) | uint8_t(t.wordWrap) << 1 | uint8_t(t.selectable) << 2 | uint8_t(t.embedFonts) << 3 |
                 uint8_t(t.border) << 4 | uint8_t(t.background) << 5);
            o.u32(t.borderColor);
            o.u32(t.backgroundColor);
            o.str(t.type);
            o.str(t.autoSize);
            break;
        }
        }
        // Six matrix values then alpha, always 56 bytes, part of the reader's minimum per child.
        for (double v : {p.matrix.a, p.matrix.b, p.matrix.c, p.matrix.d, p.matrix.tx, p.matrix.ty, p.alpha}) o.f64(v);
        // Bit 2 says whether the eight colour transform doubles follow; without it they are not
        // written at all.
        o.u8(uint8_t(p.visible) | uint8_t(p.smoothing) << 1 | uint8_t(p.hasColorTransform) << 2);
        if (p.hasColorTransform) {
            const auto& c = p.colorTransform;
            for (double v : {c.redMultiplier, c.greenMultiplier, c.blueMultiplier, c.alphaMultiplier, c.redOffset,
                             c.greenOffset, c.blueOffset, c.alphaOffset})
                o.f64(v);
        }
        o.u32(static_cast<uint32_t>(p.filters.size()));
        for (const auto& f : p.filters) {
            o.u8(static_cast<uint8_t>(f.kind));
            o.u32(static_cast<uint32_t>(f.params.size()));
            for (double v : f.params) o.f64(v);
        }
        o.str(p.mask);
    }
}

// CRC-32 of the whole plain body from a start of 0; the reader takes the same over the body after
// inflation.
uint32_t crcOf(const std::vector<uint8_t>& b) {
    return crc32Update(0, b.data(), b.size());
}

}  // namespace

std::vector<uint8_t> write(const Library& input, bool compress) {
    // true always deflates; false stores.
    return write(input, compress ? Body::Deflated : Body::Stored);
}

std::vector<uint8_t> write(const Library& input, Body how) {
    // Validation first, so every instance symbol is in index and no refusable model reaches the
    // encoder.
    validate(input);  // never write a file the reader would refuse
    std::unordered_map<std::string, uint32_t> index;
    // Names are unique after validate, so each symbol maps to its own position.
    for (size_t i = 0; i < input.symbols.size(); ++i) index.emplace(input.symbols[i].name, static_cast<uint32_t>(i));

    Out body;
    body.u32(static_cast<uint32_t>(input.images.size()));
    for (const auto& img : input.images) {
        body.u8(static_cast<uint8_t>(img.format));
        body.u32(img.width);
        body.u32(img.height);
        body.blob(img.bytes);
    }
    body.u32(static_cast<uint32_t>(input.sounds.size()));
    for (const auto& s : input.sounds) {
        body.u8(static_cast<uint8_t>(s.format));
        body.blob(s.bytes);
    }
    body.u32(static_cast<uint32_t>(input.symbols.size()));
    for (const auto& s : input.symbols) {
        body.str(s.name);
        body.u8(static_cast<uint8_t>(s.kind));
        body.u8(s.exported ? 1 : 0);
        switch (s.kind) {
        case SymbolKind::Bitmap:
            body.u32(static_cast<uint32_t>(s.image));
            body.u32(s.width);
            body.u32(s.height);
            break;
        case SymbolKind::Sound: body.u32(static_cast<uint32_t>(s.sound)); break;
        case SymbolKind::MovieClip:
        case SymbolKind::Sprite:
            body.u32(static_cast<uint32_t>(s.frames.size()));
            for (const auto& f : s.frames) {
                body.u8(f.stop ? 1 : 0);
                body.u32(static_cast<uint32_t>(f.labels.size()));
                for (const auto& l : f.labels) body.str(l);
                writePlacements(body, f.children, index);
            }
            break;
        case SymbolKind::Button:
            for (const auto& st : s.states) writePlacements(body, st, index);
            break;
        }
    }
    body.str(input.root);

    const std::vector<uint8_t>& plain = body.bytes();
    // The plain size is capped before compression, matching the cap readHeader applies to the
    // declared body size.
    if (plain.size() > kMaxBodySize) throw LibraryFormatError("library too large to write");
    bool compress = how != Body::Stored;
    std::vector<uint8_t> stored;
    if (compress) {
        stored = deflate::compress(plain.data(), plain.size(), deflate::Format::Zlib, 9);
        // WhereItPays keeps the deflated body only when it saves at least kWorthwhileSaving of the
        // plain size: with that fraction at f, a 1000-byte body stays deflated only at 1000 × (1 −
        // f) bytes or fewer.
        if (how == Body::WhereItPays && double(stored.size()) > double(plain.size()) * (1 - kWorthwhileSaving))
            compress = false;
    }
    if (!compress) stored = plain;
    Out file;
    // Header of 20 bytes: four magic bytes, version, flags with bit 0 for deflation, plain size,
    // CRC of the plain body, stored size.
    for (char c : kMagic) file.u8(static_cast<uint8_t>(c));
    file.u16(kVersion);
    file.u16(compress ? 1 : 0);
    file.u32(static_cast<uint32_t>(plain.size()));
    file.u32(crcOf(plain));
    file.u32(static_cast<uint32_t>(stored.size()));
    auto& out = file.bytes();
    out.insert(out.end(), stored.begin(), stored.end());
    // out is a reference into file, so a plain return would copy; the move hands over its buffer.
    return std::move(out);
}

void writeFile(const Library& lib, const std::string& path, bool compress) {
    // The bytes are built whole before replaceFileAtomically is called, so a validation error
    // leaves the file as it was.
    replaceFileAtomically(path, write(lib, compress));
}

void writeFile(const Library& lib, const std::string& path, Body body) { replaceFileAtomically(path, write(lib, body)); }

bool bodyDeflated(const uint8_t* data, size_t size) {
    // Only the magic and the 20-byte length are checked; the flags word at offset 6 is read as it
    // lies, without the version check readHeader makes.
    if (!isLibrary(data, size) || size < 20) return false;
    uint16_t flags;
    std::memcpy(&flags, data + 6, 2);
    return (flags & 1) != 0;
}

// ------------------------------------------------------------------ decoding

namespace {

// Reads body fields in order, each read naming what it reads, so a short body is refused with that
// name and the byte offset rather than read past.
class In {
public:
    In(const uint8_t* d, size_t n) : d_(d), n_(n) {}
    size_t left() const { return n_ - p_; }
    size_t pos() const { return p_; }
    // left() is compared with k, not p_ + k with n_, so a huge k cannot wrap around.
    void need(size_t k, const char* what) const {
        if (left() < k) bad(std::string(what) + " cut short at byte " + std::to_string(p_) + " of the body");
    }
    uint8_t u8(const char* what) {
        need(1, what);
        return d_[p_++];
    }
    uint16_t u16(const char* what) {
        uint16_t v;
        copy(&v, 2, what);
        return v;
    }
    uint32_t u32(const char* what) {
        uint32_t v;
        copy(&v, 4, what);
        return v;
    }
    double f64(const char* what) {
        double v;
        copy(&v, 8, what);
        return v;
    }
    std::string str(const char* what) {
        const uint32_t len = u32(what);
        // The length is checked against what is left before the string is built, so a damaged
        // length costs no allocation.
        need(len, what);
        std::string s(reinterpret_cast<const char*>(d_ + p_), len);
        p_ += len;
        return s;
    }
    std::vector<uint8_t> blob(const char* what) {
        const uint32_t len = u32(what);
        need(len, what);
        std::vector<uint8_t> v(d_ + p_, d_ + p_ + len);
        p_ += len;
        return v;
    }
    // A blob left where it lies in `held`, the buffer this reads (a copy
    // when nothing holds it).
    SharedBytes sharedBlob(const SharedBytes::Buffer& held, const char* what) {
        // With no buffer held, the bytes are copied as an ordinary blob.
        if (!held) return blob(what);
        const uint32_t len = u32(what);
        need(len, what);
        // The blob's offset within held; this needs d_ to point inside held's bytes.
        SharedBytes v(held, static_cast<size_t>(d_ + p_ - held->data()), len);
        p_ += len;
        return v;
    }
    // A count of items each at least `minBytes` long: more than fit is damage.
    uint32_t count(const char* what, size_t minBytes) {
        const uint32_t c = u32(what);
        // With 100 bytes left and 13-byte entries, at most 7 fit, so a count of 8 is refused
        // before any resize allocates for it; a minBytes of 0 skips the check.
        if (minBytes && c > left() / minBytes)
            bad(std::string(what) + ": " + std::to_string(c) + " entries in " + std::to_string(left()) + " bytes");
        return c;
    }

private:
    void copy(void* out, size_t k, const char* what) {
        need(k, what);
        std::memcpy(out, d_ + p_, k);
        p_ += k;
    }
    const uint8_t* d_;
    size_t n_;
    size_t p_ = 0;
};

// Symbol references are read as indices and turned into names once every
// symbol is known.
struct PendingRef {
    // Points into a child list that is moved, not copied, into the model and not resized
    // afterwards, so it stays valid until the references are resolved.
    Placement* placement;
    uint32_t index;
};

std::vector<Placement> readPlacements(In& in, std::vector<PendingRef>& refs) {
    // Smallest possible placement: depth, name, kind, reference, 7 doubles, flags, filters, mask.
    const uint32_t n = in.count("child list", 2 + 4 + 1 + 4 + 56 + 1 + 4 + 4);
    std::vector<Placement> list(n);
    for (auto& p : list) {
        p.depth = in.u16("child depth");
        p.name = in.str("child name");
        const uint8_t kind = in.u8("child kind");
        // The kind is cast unchecked; a value outside the enum falls to the default case and is
        // refused.
        p.kind = static_cast<ChildKind>(kind);
        switch (p.kind) {
        // Only the index is read here; the symbol it names may come later in the table.
        case ChildKind::Instance: refs.push_back({&p, in.u32("symbol reference")}); break;
        case ChildKind::Shape: {
            // Each command needs at least its op byte and argument count, 5 bytes; each argument
            // needs 8.
            const uint32_t cmds = in.count("shape", 5);
            p.shape.resize(cmds);
            for (auto& c : p.shape) {
                c.op = static_cast<ShapeOp>(in.u8("drawing command"));
                const uint32_t argc = in.count("drawing arguments", 8);
                c.args.resize(argc);
                for (auto& a : c.args) a = in.f64("drawing argument");
            }
            break;
        }
        case ChildKind::Text: {
            TextSpec& t = p.text;
            t.width = in.f64("text field");
            t.height = in.f64("text field");
            t.text = in.str("text");
            t.html = in.u8("text field") != 0;
            t.format.font = in.str("text format");
            t.format.size = in.f64("text format");
            t.format.color = in.u32("text format");
            const uint8_t style = in.u8("text format");
            // Same bit order as the writer's style byte.
            t.format.bold = style & 1;
            t.format.italic = style & 2;
            t.format.underline = style & 4;
            t.format.align = in.str("text format");
            t.format.leading = in.f64("text format");
            t.format.letterSpacing = in.f64("text format");
            const uint8_t flags = in.u8("text field");
            t.multiline = flags & 1;
            t.wordWrap = flags & 2;
            t.selectable = flags & 4;
            t.embedFonts = flags & 8;
            t.border = flags & 16;
            t.background = flags & 32;
            t.borderColor = in.u32("text field");
            t.backgroundColor = in.u32("text field");
            t.type = in.str("text field");
            t.autoSize = in.str("text field");
            break;
        }
        default: bad("unknown child kind " + std::to_string(kind) + " at byte " + std::to_string(in.pos()));
        }
        p.matrix.a = in.f64("matrix");
        p.matrix.b = in.f64("matrix");
        p.matrix.c = in.f64("matrix");
        p.matrix.d = in.f64("matrix");
        p.matrix.tx = in.f64("matrix");
        p.matrix.ty = in.f64("matrix");
        p.alpha = in.f64("alpha");
        const uint8_t flags = in.u8("child flags");
        p.visible = flags & 1;
        p.smoothing = flags & 2;
        // Bit 2 decides whether eight colour transform doubles follow, as the writer wrote them.
        p.hasColorTransform = flags & 4;
        if (p.hasColorTransform) {
            auto& c = p.colorTransform;
            for (double* v : {&c.redMultiplier, &c.greenMultiplier, &c.blueMultiplier, &c.alphaMultiplier, &c.redOffset,
                              &c.greenOffset, &c.blueOffset, &c.alphaOffset})
                *v = in.f64("colour transform");
        }
        const uint32_t filters = in.count("filters", 5);
        p.filters.resize(filters);
        for (auto& f : p.filters) {
            f.kind = static_cast<FilterKind>(in.u8("filter"));
            f.params.resize(in.count("filter parameters", 8));
            for (auto& v : f.params) v = in.f64("filter parameter");
        }
        p.mask = in.str("mask name");
    }
    return list;
}

}  // namespace

// Checks only the four magic bytes; readHeader checks the rest.
bool isLibrary(const uint8_t* data, size_t size) { return size >= 4 && std::memcmp(data, kMagic, 4) == 0; }

Header readHeader(const uint8_t* data, size_t size) {
    if (!isLibrary(data, size)) throw LibraryFormatError("Not a library file (no library magic)");
    // Fixed header offsets: version at 4, flags at 6, body size at 8, CRC at 12, stored size at
    // 16, body from 20.
    if (size < 20) bad("header cut short");
    Header h;
    std::memcpy(&h.version, data + 4, 2);
    std::memcpy(&h.flags, data + 6, 2);
    std::memcpy(&h.bodySize, data + 8, 4);
    std::memcpy(&h.crc, data + 12, 4);
    std::memcpy(&h.storedSize, data + 16, 4);
    // A version mismatch gets its own message, not bad's damage wording.
    if (h.version != kVersion)
        throw LibraryFormatError("Library format version " + std::to_string(h.version) +
                                 " is not supported (this program reads version " + std::to_string(kVersion) + ")");
    // Only bit 0, deflation, is defined; any other set bit is refused.
    if (h.flags & ~1u) bad("unknown header flags");
    if (h.bodySize > kMaxBodySize)
        bad("body of " + std::to_string(h.bodySize) + " bytes is beyond the largest library the game can hold (" +
            std::to_string(kMaxBodySize) + " bytes)");
    // The stored body must run exactly to the end of the data: both trailing and missing bytes are
    // refused.
    if (h.storedSize != size - 20)
        bad("body is " + std::to_string(size - 20) + " bytes, the header says " + std::to_string(h.storedSize));
    // Deflate never expands more than 1032 to 1: a larger declared body is a
    // lie that would otherwise cost its whole size in memory before the
    // checksum (taken over the inflated body) could refuse it.
    if (h.deflated() && uint64_t(h.bodySize) > uint64_t(h.storedSize) * 1032 + 64)
        bad("body of " + std::to_string(h.bodySize) + " bytes cannot inflate from " + std::to_string(h.storedSize) +
            " stored bytes");
    return h;
}

namespace {

// `held`, when given, is the buffer `data` lies in: images are then read in place.
Library readLibrary(const uint8_t* data, size_t size, const SharedBytes::Buffer& held) {
    const Header header = readHeader(data, size);
    const uint32_t bodySize = header.bodySize, storedSize = header.storedSize;
    // A stored body is read where it lies; only a deflated one needs a buffer.
    // An inflated body read in place is held by the images that lie in it.
    SharedBytes::Buffer bodyBuffer = held;
    const uint8_t* body = data + 20;
    size_t bodyLength = storedSize;
    if (header.deflated()) {
        ByteBuffer inflated;
        try {
            // A failed inflation, reported as an IOError, is reworded as damage.
            inflated = deflate::inflate(data + 20, storedSize, deflate::Format::Zlib, bodySize);
        } catch (const IOError& e) {
            bad(std::string("body does not inflate: ") + e.what());
        }
        // The inflated bytes move into a shared block, so images read from it share it instead of
        // copying.
        auto buffer = std::make_shared<const ByteBlock>(std::move(inflated));
        body = buffer->data();
        bodyLength = buffer->size();
        bodyBuffer = std::move(buffer);
    }
    // For a stored body bodyLength is storedSize, so this also requires the two header sizes to be
    // equal.
    if (bodyLength != bodySize) bad("body inflates to " + std::to_string(bodyLength) + " bytes, the header says " + std::to_string(bodySize));
    // The checksum covers the plain body, so it is taken after inflation and before any field is
    // parsed.
    if (crc32Update(0, body, bodyLength) != header.crc) bad("checksum mismatch");

    In in(body, bodyLength);
    Library lib;
    // Each image needs at least 13 bytes: format 1, width 4, height 4, blob length 4.
    lib.images.resize(in.count("image table", 13));
    for (auto& img : lib.images) {
        img.format = static_cast<ImageFormat>(in.u8("image"));
        img.width = in.u32("image");
        img.height = in.u32("image");
        // Image bytes refer into the body buffer when one is held, and are copied otherwise.
        img.bytes = in.sharedBlob(bodyBuffer, "image data");
    }
    lib.sounds.resize(in.count("sound table", 5));
    for (auto& s : lib.sounds) {
        s.format = static_cast<SoundFormat>(in.u8("sound"));
        // Sound bytes are always copied.
        s.bytes = in.blob("sound data");
    }
    // A lower bound per symbol entry; each field is still checked as it is read.
    lib.symbols.resize(in.count("symbol table", 7));
    std::vector<PendingRef> refs;
    for (auto& s : lib.symbols) {
        s.name = in.str("symbol name");
        const uint8_t kind = in.u8("symbol kind");
        s.kind = static_cast<SymbolKind>(kind);
        // Only bit 0 of the flags byte counts.
        s.exported = in.u8("symbol flags") & 1;
        switch (s.kind) {
        case SymbolKind::Bitmap:
            // Clamped to the int32 maximum so a huge index stays non-negative and validate refuses
            // it as a missing image.
            s.image = static_cast<int32_t>(std::min<uint32_t>(in.u32("bitmap"), 0x7FFFFFFF));
            s.width = in.u32("bitmap");
            s.height = in.u32("bitmap");
            break;
        case SymbolKind::Sound: s.sound = static_cast<int32_t>(std::min<uint32_t>(in.u32("sound symbol"), 0x7FFFFFFF)); break;
        case SymbolKind::MovieClip:
        case SymbolKind::Sprite: {
            // A frame needs at least its stop byte, a label count and a child count: 9 bytes.
            s.frames.resize(in.count("frame list", 9));
            for (auto& f : s.frames) {
                f.stop = in.u8("frame") & 1;
                f.labels.resize(in.count("frame labels", 4));
                for (auto& l : f.labels) l = in.str("frame label");
                f.children = readPlacements(in, refs);
            }
            break;
        }
        case SymbolKind::Button:
            for (auto& st : s.states) st = readPlacements(in, refs);
            break;
        default: bad("symbol \"" + s.name + "\" has unknown kind " + std::to_string(kind));
        }
    }
    lib.root = in.str("root name");
    // Bytes after the root name are damage, not ignored.
    if (in.left() != 0) bad(std::to_string(in.left()) + " stray bytes after the root name");
    // Resolved only now, when the full symbol table is known; an index past its end is refused.
    for (const auto& r : refs) {
        if (r.index >= lib.symbols.size())
            bad("symbol reference " + std::to_string(r.index) + " (only " + std::to_string(lib.symbols.size()) + " symbols)");
        r.placement->symbol = lib.symbols[r.index].name;
    }
    // The parsed model then passes the same checks as one about to be written.
    validate(lib);
    return lib;
}

}  // namespace

// No buffer is held, so image bytes are copied out of data.
Library read(const uint8_t* data, size_t size) { return readLibrary(data, size, nullptr); }

Library read(const SharedBytes::Buffer& file) {
    if (!file) throw LibraryFormatError("Not a library file (no bytes)");
    // Read from a mapped file that was cut short meanwhile, what was read
    // past its new end were zeros, not the catalogue: that is the fault to
    // tell, whatever the zeros looked like.
    Library lib;
    // A format error from a still-intact file is rethrown; one from a file that shrank is
    // swallowed so the cut-short message below replaces it.
    try {
        lib = readLibrary(file->data(), file->size(), file);
    } catch (const LibraryFormatError&) {
        if (file->intact()) throw;
    }
    // Checked after a successful read too, since bytes read past the new end could still have
    // parsed.
    if (!file->intact()) throw LibraryFormatError(file->cutShortText());
    return lib;
}

Library readFile(const std::string& path) {
    const SharedBytes::Buffer file = ByteBlock::ofFile(path);
    try {
        return read(file);
    } catch (const LibraryFormatError& e) {
        // Only format errors from read get the path prefix; ofFile is called outside the try, so
        // its errors pass through as they are.
        throw LibraryFormatError(path + ": " + e.what());
    }
}

}  // namespace rt::lib
