/*
 * Turns library file bytes back into a Library. The 20-byte header is checked first, a deflated
 * body is inflated into a buffer of its own, and the body's length and checksum are compared with
 * the header. Only then is the body parsed, in the order the writer lays it down: images, sounds,
 * symbols, root name. The cursor In fails through bad() whenever a read would pass the body's end.
 * Symbol references inside child lists are collected as PendingRef and turned into names only
 * after the whole symbol table is read, and validate() then runs on the finished model.
 */
#include "rt/files/LibraryReader.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "rt/files/ByteBlock.h"
#include "rt/files/Crc32.h"
#include "rt/files/Deflate.h"
#include "rt/files/LibraryChecks.h"

namespace rt::lib {

using detail::bad;

// Looks only at the magic, the 20-byte minimum and bit 0 of the flags at bytes 6 and 7; version,
// sizes and checksum are not checked here.
bool bodyDeflated(const uint8_t* data, size_t size) {
    if (!isLibrary(data, size) || size < 20) return false;
    uint16_t flags;
    std::memcpy(&flags, data + 6, 2);
    return (flags & 1) != 0;
}

namespace {

// Cursor over the body. Every read goes through need() first, so a read past the end fails with
// the item's name and the offset where it was cut short. It never touches memory beyond n_.
class In {
public:
    In(const uint8_t* d, size_t n) : d_(d), n_(n) {}
    // p_ only advances after need() has allowed it, so p_ never exceeds n_ and this never wraps.
    size_t left() const { return n_ - p_; }
    size_t pos() const { return p_; }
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
    // A u32 byte count, then that many bytes with no terminator; for example 05 00 00 00 and then
    // five bytes. The length is checked before the string is built, so a huge length in a short
    // body fails instead of allocating.
    std::string str(const char* what) {
        const uint32_t len = u32(what);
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
        // With no held buffer the bytes are copied as blob() does. Otherwise the offset is
        // measured from held's start, so d_ must lie inside held; for example, an image blob at
        // body offset 100 of a stored file lies at 120 in the file.
        if (!held) return blob(what);
        const uint32_t len = u32(what);
        need(len, what);
        SharedBytes v(held, static_cast<size_t>(d_ + p_ - held->data()), len);
        p_ += len;
        return v;
    }
    // A count of items each at least `minBytes` long: more than fit is damage.
    uint32_t count(const char* what, size_t minBytes) {
        // The division cannot overflow where c * minBytes could. For example, 1,000 entries of 13
        // bytes with 12,000 bytes left are refused, since 12000 / 13 = 923. A minBytes of 0 skips
        // the check. This is only a lower bound, and later reads still go through need().
        const uint32_t c = u32(what);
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
    // Points into a child list. It stays valid because each list is fully sized before any pointer
    // is taken and is afterwards only moved, and moving a vector keeps its element storage.
    Placement* placement;
    uint32_t index;
};

// Reads one child list in the writer's order: depth, name, kind, the kind's own part, matrix and
// alpha, a flag byte, an optional colour transform, filters and the mask name. Instances record a
// PendingRef instead of a name.
std::vector<Placement> readPlacements(In& in, std::vector<PendingRef>& refs) {
    // Smallest possible placement: depth, name, kind, reference, 7 doubles, flags, filters, mask.
    const uint32_t n = in.count("child list", 2 + 4 + 1 + 4 + 56 + 1 + 4 + 4);
    std::vector<Placement> list(n);
    for (auto& p : list) {
        p.depth = in.u16("child depth");
        p.name = in.str("child name");
        const uint8_t kind = in.u8("child kind");
        // The cast comes before any check; an unknown value reaches the default case and fails.
        p.kind = static_cast<ChildKind>(kind);
        switch (p.kind) {
        case ChildKind::Instance: refs.push_back({&p, in.u32("symbol reference")}); break;
        case ChildKind::Shape: {
            // Each command takes at least an op byte and a u32 argument count (5 bytes), and each
            // argument 8 bytes. The op and the count are stored as read, without comparing them
            // with shapeArgCount here.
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
            // Bits 1, 2 and 4 are bold, italic and underline, as the writer packs them; for
            // example, 5 means bold and underlined.
            const uint8_t style = in.u8("text format");
            t.format.bold = style & 1;
            t.format.italic = style & 2;
            t.format.underline = style & 4;
            t.format.align = in.str("text format");
            t.format.leading = in.f64("text format");
            t.format.letterSpacing = in.f64("text format");
            // Bits 1 to 32 are, in order, multiline, wordWrap, selectable, embedFonts, border and
            // background; for example, 0x22 sets wordWrap and background.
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
        // Every kind shares this tail, and its order must match writePlacements exactly.
        p.matrix.a = in.f64("matrix");
        p.matrix.b = in.f64("matrix");
        p.matrix.c = in.f64("matrix");
        p.matrix.d = in.f64("matrix");
        p.matrix.tx = in.f64("matrix");
        p.matrix.ty = in.f64("matrix");
        p.alpha = in.f64("alpha");
        // Bit 0 is visible, bit 1 smoothing, and bit 2 says whether eight colour-transform doubles
        // follow. Without bit 2, the transform keeps its identity defaults.
        const uint8_t flags = in.u8("child flags");
        p.visible = flags & 1;
        p.smoothing = flags & 2;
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

bool isLibrary(const uint8_t* data, size_t size) { return size >= 4 && std::memcmp(data, kMagic, 4) == 0; }

// Layout: magic at bytes 0 to 3, version 4 to 5, flags 6 to 7, inflated body size 8 to 11,
// checksum 12 to 15, stored size 16 to 19, and the body from byte 20. The magic is checked first
// so that other files get the "not a library" message.
Header readHeader(const uint8_t* data, size_t size) {
    if (!isLibrary(data, size)) throw LibraryFormatError("Not a library file (no library magic)");
    if (size < 20) bad("header cut short");
    Header h;
    std::memcpy(&h.version, data + 4, 2);
    std::memcpy(&h.flags, data + 6, 2);
    std::memcpy(&h.bodySize, data + 8, 4);
    std::memcpy(&h.crc, data + 12, 4);
    std::memcpy(&h.storedSize, data + 16, 4);
    if (h.version != kVersion)
        throw LibraryFormatError("Library format version " + std::to_string(h.version) +
                                 " is not supported (this program reads version " + std::to_string(kVersion) + ")");
    // Only bit 0, deflated, is defined; any other bit is refused.
    if (h.flags & ~1u) bad("unknown header flags");
    if (h.bodySize > kMaxBodySize)
        bad("body of " + std::to_string(h.bodySize) + " bytes is beyond the largest library the game can hold (" +
            std::to_string(kMaxBodySize) + " bytes)");
    // The stored size must equal the file's length past the header exactly, so a truncated file or
    // one with trailing bytes fails here.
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
    // A stored body is parsed straight out of `data`. A deflated one is inflated into a ByteBlock
    // that replaces bodyBuffer, so images and sounds then lie in the inflated body, not in the
    // file.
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
            // Any IOError from inflating is rethrown through bad(), so callers see one kind of
            // format fault.
            inflated = deflate::inflate(data + 20, storedSize, deflate::Format::Zlib, bodySize);
        } catch (const IOError& e) {
            bad(std::string("body does not inflate: ") + e.what());
        }
        auto buffer = std::make_shared<const ByteBlock>(std::move(inflated));
        body = buffer->data();
        bodyLength = buffer->size();
        bodyBuffer = std::move(buffer);
    }
    // For a stored body bodyLength is storedSize, so a stored file also needs bodySize equal to
    // storedSize.
    if (bodyLength != bodySize) bad("body inflates to " + std::to_string(bodyLength) + " bytes, the header says " + std::to_string(bodySize));
    // The sum covers the whole body before any parsing, so damage shows as a checksum mismatch
    // rather than as a misleading parse fault.
    if (crc32Update(0, body, bodyLength) != header.crc) bad("checksum mismatch");

    In in(body, bodyLength);
    Library lib;
    // The minimum sizes are lower bounds per entry: an image takes 13 bytes (format, width,
    // height, blob length), a sound 5 and a frame 9 (stop byte and two counts).
    lib.images.resize(in.count("image table", 13));
    for (auto& img : lib.images) {
        img.format = static_cast<ImageFormat>(in.u8("image"));
        img.width = in.u32("image");
        img.height = in.u32("image");
        img.bytes = in.sharedBlob(bodyBuffer, "image data");
    }
    lib.sounds.resize(in.count("sound table", 5));
    for (auto& s : lib.sounds) {
        s.format = static_cast<SoundFormat>(in.u8("sound"));
        s.bytes = in.sharedBlob(bodyBuffer, "sound data");
    }
    lib.symbols.resize(in.count("symbol table", 7));
    std::vector<PendingRef> refs;
    for (auto& s : lib.symbols) {
        s.name = in.str("symbol name");
        const uint8_t kind = in.u8("symbol kind");
        s.kind = static_cast<SymbolKind>(kind);
        // Only bit 0 of the flag byte is read; the writer stores 0 or 1.
        s.exported = in.u8("symbol flags") & 1;
        switch (s.kind) {
        case SymbolKind::Bitmap:
            // The clamp keeps the index non-negative after the cast: 0xFFFFFFFF becomes 2147483647
            // rather than -1, the field's default.
            s.image = static_cast<int32_t>(std::min<uint32_t>(in.u32("bitmap"), 0x7FFFFFFF));
            s.width = in.u32("bitmap");
            s.height = in.u32("bitmap");
            break;
        case SymbolKind::Sound: s.sound = static_cast<int32_t>(std::min<uint32_t>(in.u32("sound symbol"), 0x7FFFFFFF)); break;
        case SymbolKind::MovieClip:
        case SymbolKind::Sprite: {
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
            // The four state lists lie back to back in ButtonState order, with no count before
            // them.
            for (auto& st : s.states) st = readPlacements(in, refs);
            break;
        default: bad("symbol \"" + s.name + "\" has unknown kind " + std::to_string(kind));
        }
    }
    lib.root = in.str("root name");
    // The parse must use up the body exactly; any bytes left over are a fault.
    if (in.left() != 0) bad(std::to_string(in.left()) + " stray bytes after the root name");
    // References are resolved only now, so a child may name a symbol listed after its own, and
    // each index is checked against the finished table.
    for (const auto& r : refs) {
        if (r.index >= lib.symbols.size())
            bad("symbol reference " + std::to_string(r.index) + " (only " + std::to_string(lib.symbols.size()) + " symbols)");
        r.placement->symbol = lib.symbols[r.index].name;
    }
    validate(lib);
    return lib;
}

}  // namespace

Library read(const uint8_t* data, size_t size) { return readLibrary(data, size, nullptr); }

Library read(const SharedBytes::Buffer& file) {
    if (!file) throw LibraryFormatError("Not a library file (no bytes)");
    // Read from a mapped file that was cut short meanwhile, what was read
    // past its new end were zeros, not the catalogue: that is the fault to
    // tell, whatever the zeros looked like.
    Library lib;
    // A format fault is swallowed only when the file is no longer intact; the cut-short message
    // below then replaces it. Other exceptions pass through.
    try {
        lib = readLibrary(file->data(), file->size(), file);
    } catch (const LibraryFormatError&) {
        if (file->intact()) throw;
    }
    if (!file->intact()) throw LibraryFormatError(file->cutShortText());
    return lib;
}

// Format faults get the path in front; any other exception, including one from ByteBlock::ofFile,
// passes through unchanged.
Library readFile(const std::string& path) {
    const SharedBytes::Buffer file = ByteBlock::ofFile(path);
    try {
        return read(file);
    } catch (const LibraryFormatError& e) {
        throw LibraryFormatError(path + ": " + e.what());
    }
}

}  // namespace rt::lib
