/*
 * Builds the in-memory library model: names for symbol kinds, the number of arguments each drawing
 * command and filter takes, factory helpers for shape commands and child placements, and the
 * Library methods that add images, sounds and symbols. Each add method appends to a vector and
 * returns the new element's index or a reference to it. Bitmap and sound symbols first store their
 * bytes, then keep the returned index on the symbol. Lookup is a linear search by name, and
 * addSymbol does not check for duplicate names.
 */
#include "rt/files/LibraryModel.h"

#include <utility>

namespace rt::lib {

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

// Returns how many numbers follow the op in args. -1 marks the gradient fill, whose length depends
// on its colour count; -2 marks a value outside the enum.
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

int filterParamCount(FilterKind k) {
    switch (k) {
    case FilterKind::Glow: return 8;
    case FilterKind::DropShadow: return 11;
    case FilterKind::Blur: return 3;
    }
    return -1;
}

// The args are laid out as the radial flag, the count n, n colours, the alphas, the ratios, then
// the six matrix entries. For two colours that gives 2+2+2+2+6 = 14 numbers. Only colors.size() is
// recorded, and the alphas and ratios are appended as given.
ShapeCommand ShapeCommand::beginGradientFill(bool radial, const std::vector<uint32_t>& colors,
                                             const std::vector<double>& alphas, const std::vector<double>& ratios,
                                             const Matrix2D& box) {
    ShapeCommand c{ShapeOp::BeginGradientFill, {radial ? 1.0 : 0.0, double(colors.size())}};
    // Each 32-bit colour fits exactly in a double, so the value is kept intact.
    for (uint32_t col : colors) c.args.push_back(col);
    c.args.insert(c.args.end(), alphas.begin(), alphas.end());
    c.args.insert(c.args.end(), ratios.begin(), ratios.end());
    c.args.insert(c.args.end(), {box.a, box.b, box.c, box.d, box.tx, box.ty});
    return c;
}

ShapeCommand ShapeCommand::beginBitmapFill(uint32_t image, const Matrix2D& m, bool repeat, bool smooth) {
    // These nine numbers match shapeArgCount: the image index, the six matrix entries, then repeat
    // and smooth as 1 or 0.
    return {ShapeOp::BeginBitmapFill, {double(image), m.a, m.b, m.c, m.d, m.tx, m.ty, repeat ? 1.0 : 0.0, smooth ? 1.0 : 0.0}};
}

// Sets only the fields common to every child kind; all other fields keep Placement's defaults.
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
    // Returns the first symbol with this name, or nullptr when none matches.
    for (const auto& s : symbols)
        if (s.name == name) return &s;
    return nullptr;
}

Symbol* Library::find(const std::string& name) {
    // Reuses the const search. Casting away const is sound here because this overload is only
    // reached through a non-const Library.
    return const_cast<Symbol*>(std::as_const(*this).find(name));
}

uint32_t Library::addImage(std::vector<uint8_t> bytes) {
    Image img;
    // A file that is neither PNG nor JPEG throws before anything is appended, so images stays
    // unchanged.
    if (!imageSize(bytes.data(), bytes.size(), img.format, img.width, img.height))
        throw LibraryFormatError("an image of a library must be a PNG or JPEG file");
    img.bytes = std::move(bytes);
    images.push_back(std::move(img));
    return static_cast<uint32_t>(images.size() - 1);
}

uint32_t Library::addSound(SoundFormat format, std::vector<uint8_t> bytes) {
    sounds.push_back({format, std::move(bytes)});
    return static_cast<uint32_t>(sounds.size() - 1);
}

Symbol& Library::addSymbol(const std::string& name, SymbolKind kind, bool exported) {
    // The reference points into symbols, so a later add that reallocates the vector invalidates
    // it.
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
    // The size is copied from the image header, which was parsed in addImage.
    s.width = images[index].width;
    s.height = images[index].height;
    return s;
}

Symbol& Library::addSoundSymbol(const std::string& name, SoundFormat format, std::vector<uint8_t> bytes) {
    const uint32_t index = addSound(format, std::move(bytes));
    // Sound symbols are always added as exported.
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
    // A sprite is stored as a single frame with no labels.
    s.frames.push_back(Frame{{}, std::move(children), false});
    return s;
}

Symbol& Library::addButton(const std::string& name, std::vector<Placement> up, std::vector<Placement> over,
                           std::vector<Placement> down, std::vector<Placement> hit, bool exported) {
    Symbol& s = addSymbol(name, SymbolKind::Button, exported);
    // The states are stored in the order up, over, down, hit.
    s.states = {std::move(up), std::move(over), std::move(down), std::move(hit)};
    return s;
}

}  // namespace rt::lib
