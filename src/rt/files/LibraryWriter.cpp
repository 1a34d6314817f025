/*
 * Writes a Library in the byte layout that LibraryReader.cpp parses. After validate(), symbol
 * names are mapped to their indices, and Out builds one body: images, sounds, symbols with their
 * frames or button states, then the root name. The body may then be deflated at level 9, and the
 * 20-byte header goes in front: magic, version, flags, inflated size, checksum of the inflated
 * body and stored size. writeFile passes the bytes to replaceFileAtomically.
 */
#include "rt/files/LibraryWriter.h"

#include <algorithm>
#include <bit>
#include <span>
#include <unordered_map>

#include "rt/files/AtomicFile.h"
#include "rt/files/Crc32.h"
#include "rt/files/Deflate.h"
#include "rt/files/LibraryChecks.h"

namespace rt::lib {

namespace {

// A growing byte buffer. Strings and blobs get a u32 length and then their raw bytes, the shape
// In::str and In::blob read back.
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

// The list is taken by value, so the sort leaves the caller's model alone. stable_sort keeps equal
// depths in their given order; for example, depths 3, 1, 3 are written as 1, then both 3s in their
// original order. index.at throws std::out_of_range for a name missing from the map.
void writePlacements(Out& o, std::vector<Placement> list, const std::unordered_map<std::string, uint32_t>& index) {
    std::stable_sort(list.begin(), list.end(), [](const Placement& a, const Placement& b) { return a.depth < b.depth; });
    o.u32(static_cast<uint32_t>(list.size()));
    for (const auto& p : list) {
        o.u16(p.depth);
        o.str(p.name);
        o.u8(static_cast<uint8_t>(p.kind));
        switch (p.kind) {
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
            // Bits 1, 2 and 4 are bold, italic and underline, the order the reader unpacks.
            o.u8(uint8_t(t.format.bold) | uint8_t(t.format.italic) << 1 | uint8_t(t.format.underline) << 2);
            o.str(t.format.align);
            o.f64(t.format.leading);
            o.f64(t.format.letterSpacing);
            o.u8(uint8_t(t.multiline) | uint8_t(t.wordWrap) << 1 | uint8_t(t.selectable) << 2 | uint8_t(t.embedFonts) << 3 |
                 uint8_t(t.border) << 4 | uint8_t(t.background) << 5);
            o.u32(t.borderColor);
            o.u32(t.backgroundColor);
            o.str(t.type);
            o.str(t.autoSize);
            break;
        }
        }
        // Six matrix doubles and the alpha make 56 bytes, the figure in the reader's minimum child
        // size.
        for (double v : {p.matrix.a, p.matrix.b, p.matrix.c, p.matrix.d, p.matrix.tx, p.matrix.ty, p.alpha}) o.f64(v);
        // Bit 2 tells the reader whether the eight colour-transform doubles below follow.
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

uint32_t crcOf(const std::vector<uint8_t>& b) {
    return crc32Update(0, b.data(), b.size());
}

}  // namespace

// true always deflates and false always stores; WhereItPays is reached only through the Body
// overload.
std::vector<uint8_t> write(const Library& input, bool compress) {
    return write(input, compress ? Body::Deflated : Body::Stored);
}

std::vector<uint8_t> write(const Library& input, Body how) {
    validate(input);  // never write a file the reader would refuse
    std::unordered_map<std::string, uint32_t> index;
    // emplace keeps the first index when two symbols share a name.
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
    // Checked on the inflated size, since the header records that size and the reader refuses any
    // above kMaxBodySize.
    if (plain.size() > kMaxBodySize) throw LibraryFormatError("library too large to write");
    bool compress = how != Body::Stored;
    std::vector<uint8_t> stored;
    if (compress) {
        stored = deflate::compress(plain.data(), plain.size(), deflate::Format::Zlib, 9);
        // WhereItPays keeps the deflated body only when it saves enough: for a 1,000-byte body it
        // must be at most 1,000 × (1 − kWorthwhileSaving) bytes. Body::Deflated keeps it even when
        // it is larger.
        if (how == Body::WhereItPays && double(stored.size()) > double(plain.size()) * (1 - kWorthwhileSaving))
            compress = false;
    }
    if (!compress) stored = plain;
    Out file;
    for (char c : kMagic) file.u8(static_cast<uint8_t>(c));
    file.u16(kVersion);
    // The flag records the final choice, after WhereItPays may have turned compression off.
    file.u16(compress ? 1 : 0);
    file.u32(static_cast<uint32_t>(plain.size()));
    // The checksum is over the inflated body, which the reader compares after inflating.
    file.u32(crcOf(plain));
    file.u32(static_cast<uint32_t>(stored.size()));
    auto& out = file.bytes();
    out.insert(out.end(), stored.begin(), stored.end());
    return std::move(out);
}

void writeFile(const Library& lib, const std::string& path, bool compress) {
    replaceFileAtomically(path, write(lib, compress));
}

void writeFile(const Library& lib, const std::string& path, Body body) { replaceFileAtomically(path, write(lib, body)); }

}  // namespace rt::lib
