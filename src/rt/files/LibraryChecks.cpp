/*
 * Checks a Library model, each fault thrown as a LibraryFormatError through bad. validate first
 * checks each image against its own header and each sound against its format's leading bytes. It
 * then builds a name table of the symbols, checks each symbol's kind-specific data and child lists
 * through checkPlacements, and checks the root. Finally it costs every symbol through expansion
 * with one shared memo. The name table must be complete before any child list is checked, and
 * child lists must pass before expansion, which looks instance symbols up with at().
 */
#include "rt/files/LibraryChecks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <unordered_map>

namespace rt::lib {

namespace detail {
// Every refusal goes through here, so all messages share one prefix.
[[noreturn]] void bad(const std::string& what) { throw LibraryFormatError("Damaged or invalid library: " + what); }
}  // namespace detail

using detail::bad;

namespace {

void checkPlacements(const Library& lib, const std::vector<Placement>& list, const std::string& where,
                     const std::unordered_map<std::string, const Symbol*>& byName) {
    std::set<uint16_t> depths;
    std::set<std::string> names;
    for (const auto& p : list) {
        const std::string at = where + ", depth " + std::to_string(p.depth);
        // Depths must be unique within one list; names must be unique only when given, so any
        // number of unnamed children may share a list.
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
                    // The second argument is the colour count n, a whole number from 1 to 16. The
                    // list holds two leading values, n colours, n alphas, n ratios and six matrix
                    // values, so n = 2 needs 14 arguments. A NaN count fails the range test.
                    if (c.args.size() < 2 || !(c.args[1] >= 1 && c.args[1] <= 16) || c.args[1] != std::floor(c.args[1]) ||
                        c.args.size() != 2 + 3 * size_t(c.args[1]) + 6)
                        bad(at + ": gradient fill with wrong arguments");
                } else if (int(c.args.size()) != want) {
                    bad(at + ": drawing command " + std::to_string(int(c.op)) + " takes " + std::to_string(want) +
                        " arguments, not " + std::to_string(c.args.size()));
                }
                // Written as a negated range test so a NaN image index is refused as well.
                if (c.op == ShapeOp::BeginBitmapFill && !(c.args[0] >= 0 && c.args[0] < double(lib.images.size())))
                    bad(at + ": bitmap fill of a missing image");
            }
            break;
        case ChildKind::Text: break;
        default: bad(at + ": unknown child kind " + std::to_string(int(p.kind)));
        }
        // Unknown filter kinds give a negative count and are refused before the size comparison
        // matters.
        for (const auto& f : p.filters)
            if (filterParamCount(f.kind) < 0 || int(f.params.size()) != filterParamCount(f.kind))
                bad(at + ": filter with wrong parameters");
    }
    // A second pass, because a mask may name a sibling placed later in the list, so every name
    // must be collected first; a child may not mask itself.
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
    // A memo hit returns at once, so a symbol placed many times is costed once per validate run.
    if (auto it = memo.find(&s); it != memo.end()) return it->second;
    // active holds the symbols being costed further up the recursion; meeting one again means a
    // cycle.
    if (!active.insert(&s).second) bad("symbol \"" + s.name + "\" contains itself");
    auto listCost = [&](const std::vector<Placement>& list) {
        uint64_t sum = 0;
        for (const auto& p : list) {
            sum += p.kind == ChildKind::Instance ? expansion(*byName.at(p.symbol), byName, memo, active) : 1;
            // Sums saturate at kMaxExpansion + 1, so deep and wide nesting cannot overflow.
            sum = std::min(sum, kMaxExpansion + 1);
        }
        return sum;
    };
    uint64_t cost = 0;
    // A clip whose frames hold 3 shapes and one instance of a sprite of 4 shapes has a sprite cost
    // of 4 + 1 = 5 and a clip cost of max(3, 5) + 1 = 6.
    if (s.kind == SymbolKind::Button) {
        for (const auto& st : s.states) cost = std::min(cost + listCost(st), kMaxExpansion + 1);
    } else {
        for (const auto& f : s.frames) cost = std::max(cost, listCost(f.children));
    }
    // The added one is the symbol's own display object.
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
        // Short-circuit order matters: w and h are compared only after imageSize has set them.
        if (!imageSize(img.bytes.data(), img.bytes.size(), f, w, h) || f != img.format || w != img.width || h != img.height)
            bad("image " + std::to_string(i) + " is not the PNG or JPEG file its entry describes");
        if (w > kMaxImageSide || h > kMaxImageSide) bad("image " + std::to_string(i) + " is larger than " + std::to_string(kMaxImageSide) + " pixels a side");
    }
    for (size_t i = 0; i < lib.sounds.size(); ++i) {
        const Sound& s = lib.sounds[i];
        // WAV needs RIFF at 0 and WAVE at 8; OGG needs OggS at 0; any other format value is
        // refused.
        const bool wav = s.bytes.size() >= 12 && std::memcmp(s.bytes.data(), "RIFF", 4) == 0 && std::memcmp(s.bytes.data() + 8, "WAVE", 4) == 0;
        const bool ogg = s.bytes.size() >= 4 && std::memcmp(s.bytes.data(), "OggS", 4) == 0;
        if ((s.format == SoundFormat::Wav && !wav) || (s.format == SoundFormat::Ogg && !ogg) ||
            (s.format != SoundFormat::Wav && s.format != SoundFormat::Ogg))
            bad("sound " + std::to_string(i) + " is not the WAV or OGG file its entry describes");
    }
    for (const auto& s : lib.symbols) {
        if (s.name.empty()) bad("a symbol without a name");
        // Empty and repeated names are refused before any reference is resolved, so byName maps
        // each name to exactly one symbol.
        if (!byName.emplace(s.name, &s).second) bad("symbol \"" + s.name + "\" defined twice");
    }
    for (const auto& s : lib.symbols) {
        const std::string where = "symbol \"" + s.name + "\"";
        switch (s.kind) {
        case SymbolKind::Bitmap:
            if (s.image < 0 || size_t(s.image) >= lib.images.size()) bad(where + ": missing image");
            if (s.width == 0 || s.height == 0 || s.width > kMaxImageSide || s.height > kMaxImageSide)
                bad(where + ": bad size " + std::to_string(s.width) + " x " + std::to_string(s.height));
            break;
        case SymbolKind::Sound:
            if (s.sound < 0 || size_t(s.sound) >= lib.sounds.size()) bad(where + ": missing sound");
            break;
        case SymbolKind::MovieClip:
        case SymbolKind::Sprite:
            if (s.frames.empty()) bad(where + ": no frame");
            if (s.kind == SymbolKind::Sprite && s.frames.size() != 1) bad(where + ": a sprite has exactly one frame");
            for (size_t f = 0; f < s.frames.size(); ++f) {
                for (const auto& label : s.frames[f].labels)
                    if (label.empty()) bad(where + ": empty frame label");
                checkPlacements(lib, s.frames[f].children, where + ", frame " + std::to_string(f + 1), byName);
            }
            break;
        case SymbolKind::Button:
            // State lists are checked by index 0 to 3, which is how messages number them.
            for (size_t i = 0; i < 4; ++i) checkPlacements(lib, s.states[i], where + ", state " + std::to_string(i), byName);
            break;
        default: bad(where + ": unknown kind " + std::to_string(int(s.kind)));
        }
    }
    // An empty root name is allowed and skips this check.
    if (!lib.root.empty()) {
        auto it = byName.find(lib.root);
        if (it == byName.end()) bad("the root clip \"" + lib.root + "\" is not a symbol");
        if (it->second->kind != SymbolKind::MovieClip && it->second->kind != SymbolKind::Sprite)
            bad("the root \"" + lib.root + "\" is not a clip");
    }
    std::unordered_map<const Symbol*, uint64_t> memo;
    std::set<const Symbol*> active;
    for (const auto& s : lib.symbols) expansion(s, byName, memo, active);
}

}  // namespace rt::lib
