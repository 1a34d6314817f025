#pragma once
// The art library in memory: its symbols, their frames and children, the
// pictures and sounds they use, and the builders the build-time tools make
// them with. LibraryFormat.h tells what a library holds; the checks, the
// writer and the reader each have a header of their own beside this one.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rt/core/Errors.h"
#include "rt/files/ImageHeader.h"
#include "rt/files/SharedBytes.h"

namespace rt::lib {

class LibraryFormatError : public IOError {
public:
    explicit LibraryFormatError(const std::string& message) : IOError(message, 2124) {}
    const char* name() const override { return "LibraryFormatError"; }
};

constexpr char kMagic[4] = {'M', 'B', 'K', 'L'};
constexpr uint16_t kVersion = 1;
// A symbol may not expand to more display objects than this (all frames of
// all nested clips counted once each).
constexpr uint64_t kMaxExpansion = 200000;
constexpr uint32_t kMaxImageSide = 8191;  // the largest bitmap data side
// The largest body the game can hold: its libraries are a few megabytes
// each, and a body is held whole (inflated, for a deflated one) with its
// pictures decoded beside it. A header declaring more is refused at once,
// before anything is inflated or checked.
constexpr uint32_t kMaxBodySize = 64u << 20;

enum class SymbolKind : uint8_t { Bitmap = 1, Button = 2, MovieClip = 3, Sprite = 4, Sound = 5 };
enum class ChildKind : uint8_t { Instance = 1, Shape = 2, Text = 3 };
enum class SoundFormat : uint8_t { Wav = 1, Ogg = 2 };
enum class ButtonState : uint8_t { Up = 0, Over = 1, Down = 2, Hit = 3 };

const char* kindName(SymbolKind k);

struct Matrix2D {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Matrix2D translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    bool operator==(const Matrix2D&) const = default;
};

struct ColorTransformSpec {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;
    bool operator==(const ColorTransformSpec&) const = default;
};

// Drawing commands, in the order of the drawing API they replay into. The
// arguments of each, in order (colours are 0xRRGGBB, alphas 0..1):
//   Clear             -
//   BeginFill         color, alpha
//   BeginGradientFill type (0 linear, 1 radial), n, n colours, n alphas, n ratios (0..255),
//                     a, b, c, d, tx, ty (the gradient box matrix)
//   BeginBitmapFill   image index, a, b, c, d, tx, ty, repeat (0/1), smooth (0/1)
//   LineStyle         thickness (NaN: no line), color, alpha
//   MoveTo / LineTo   x, y
//   CurveTo           controlX, controlY, anchorX, anchorY
//   DrawRect          x, y, width, height
//   DrawRoundRect     x, y, width, height, ellipseWidth, ellipseHeight
//   DrawCircle        x, y, radius
//   DrawEllipse       x, y, width, height
//   EndFill           -
enum class ShapeOp : uint8_t {
    Clear = 0,
    BeginFill = 1,
    BeginGradientFill = 2,
    BeginBitmapFill = 3,
    LineStyle = 4,
    MoveTo = 5,
    LineTo = 6,
    CurveTo = 7,
    DrawRect = 8,
    DrawRoundRect = 9,
    DrawCircle = 10,
    DrawEllipse = 11,
    EndFill = 12,
};

struct ShapeCommand {
    ShapeOp op = ShapeOp::Clear;
    std::vector<double> args;
    bool operator==(const ShapeCommand&) const = default;

    static ShapeCommand beginFill(uint32_t color, double alpha = 1) { return {ShapeOp::BeginFill, {double(color), alpha}}; }
    static ShapeCommand lineStyle(double thickness, uint32_t color = 0, double alpha = 1) {
        return {ShapeOp::LineStyle, {thickness, double(color), alpha}};
    }
    static ShapeCommand moveTo(double x, double y) { return {ShapeOp::MoveTo, {x, y}}; }
    static ShapeCommand lineTo(double x, double y) { return {ShapeOp::LineTo, {x, y}}; }
    static ShapeCommand curveTo(double cx, double cy, double ax, double ay) { return {ShapeOp::CurveTo, {cx, cy, ax, ay}}; }
    static ShapeCommand drawRect(double x, double y, double w, double h) { return {ShapeOp::DrawRect, {x, y, w, h}}; }
    static ShapeCommand drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
        return {ShapeOp::DrawRoundRect, {x, y, w, h, ew, eh}};
    }
    static ShapeCommand drawCircle(double x, double y, double r) { return {ShapeOp::DrawCircle, {x, y, r}}; }
    static ShapeCommand drawEllipse(double x, double y, double w, double h) { return {ShapeOp::DrawEllipse, {x, y, w, h}}; }
    static ShapeCommand endFill() { return {ShapeOp::EndFill, {}}; }
    static ShapeCommand beginGradientFill(bool radial, const std::vector<uint32_t>& colors, const std::vector<double>& alphas,
                                          const std::vector<double>& ratios, const Matrix2D& box);
    static ShapeCommand beginBitmapFill(uint32_t image, const Matrix2D& m = {}, bool repeat = true, bool smooth = false);
};

// Expected argument count of an op, or -1 for a variable count (gradients).
int shapeArgCount(ShapeOp op);

struct TextFormatSpec {
    std::string font = "_sans";
    double size = 12;
    uint32_t color = 0x000000;
    bool bold = false, italic = false, underline = false;
    std::string align = "left";  // left, center, right, justify
    double leading = 0;
    double letterSpacing = 0;
    bool operator==(const TextFormatSpec&) const = default;
};

struct TextSpec {
    double width = 100, height = 20;
    std::string text;
    bool html = false;  // text is HTML text
    TextFormatSpec format;
    bool multiline = false, wordWrap = false, selectable = false, embedFonts = false;
    bool border = false, background = false;
    uint32_t borderColor = 0x000000, backgroundColor = 0xFFFFFF;
    std::string type = "dynamic";   // dynamic or input
    std::string autoSize = "none";  // none, left, center, right
    bool operator==(const TextSpec&) const = default;
};

enum class FilterKind : uint8_t { Glow = 1, DropShadow = 2, Blur = 3 };
// Parameters, in order:
//   Glow        color, alpha, blurX, blurY, strength, quality, inner (0/1), knockout (0/1)
//   DropShadow  distance, angle, color, alpha, blurX, blurY, strength, quality, inner, knockout, hideObject
//   Blur        blurX, blurY, quality
struct FilterSpec {
    FilterKind kind = FilterKind::Glow;
    std::vector<double> params;
    bool operator==(const FilterSpec&) const = default;
};
int filterParamCount(FilterKind k);

struct Placement {
    uint16_t depth = 0;
    std::string name;  // instance name; empty: the runtime names it
    ChildKind kind = ChildKind::Instance;
    std::string symbol;                // Instance: the symbol's name
    std::vector<ShapeCommand> shape;   // Shape
    TextSpec text;                     // Text
    Matrix2D matrix;
    double alpha = 1;
    bool visible = true;
    bool smoothing = false;            // for an instance of a bitmap symbol
    bool hasColorTransform = false;
    ColorTransformSpec colorTransform;
    std::vector<FilterSpec> filters;
    std::string mask;                  // instance name of the sibling masking this child
    bool operator==(const Placement&) const = default;

    static Placement instance(uint16_t depth, std::string name, std::string symbol, Matrix2D m = {});
    static Placement shapeOf(uint16_t depth, std::string name, std::vector<ShapeCommand> commands, Matrix2D m = {});
    static Placement textField(uint16_t depth, std::string name, TextSpec t, Matrix2D m = {});

private:
    // A child of that kind at `depth`, named and placed, with nothing else set.
    static Placement placed(uint16_t depth, std::string name, ChildKind kind, const Matrix2D& m);
};

struct Frame {
    std::vector<std::string> labels;
    std::vector<Placement> children;  // in depth order (the writer sorts them)
    bool stop = false;                 // the clip stops when it reaches this frame
    bool operator==(const Frame&) const = default;
};

struct Symbol {
    std::string name;
    SymbolKind kind = SymbolKind::MovieClip;
    bool exported = true;
    int32_t image = -1;  // Bitmap: index into Library::images
    int32_t sound = -1;  // Sound: index into Library::sounds
    uint32_t width = 0, height = 0;  // Bitmap: the size the class gives by default
    std::vector<Frame> frames;       // MovieClip (one or more), Sprite (exactly one)
    std::array<std::vector<Placement>, 4> states;  // Button, indexed by ButtonState
    bool operator==(const Symbol&) const = default;
};

struct Image {
    ImageFormat format = ImageFormat::Png;
    uint32_t width = 0, height = 0;  // read from the file's own header
    SharedBytes bytes;  // read from a held file: where they lie in it
    bool operator==(const Image&) const = default;
};

struct Sound {
    SoundFormat format = SoundFormat::Wav;
    SharedBytes bytes;  // read from a held file: where they lie in it, as an image's
    bool operator==(const Sound&) const = default;
};

struct Library {
    std::vector<Image> images;
    std::vector<Sound> sounds;
    std::vector<Symbol> symbols;
    std::string root;  // name of the root clip; empty: no root
    bool operator==(const Library&) const = default;

    const Symbol* find(const std::string& name) const;
    Symbol* find(const std::string& name);

    // Adds a PNG or JPEG file (the format and size come from its header;
    // a LibraryFormatError when it is neither). Returns its index.
    uint32_t addImage(std::vector<uint8_t> bytes);
    uint32_t addSound(SoundFormat format, std::vector<uint8_t> bytes);
    // Convenience: an image plus a bitmap symbol of its size.
    Symbol& addBitmap(const std::string& name, std::vector<uint8_t> imageBytes, bool exported = true);
    Symbol& addSoundSymbol(const std::string& name, SoundFormat format, std::vector<uint8_t> bytes);
    Symbol& addClip(const std::string& name, std::vector<Frame> frames, bool exported = true);
    Symbol& addSprite(const std::string& name, std::vector<Placement> children, bool exported = true);
    Symbol& addButton(const std::string& name, std::vector<Placement> up, std::vector<Placement> over,
                      std::vector<Placement> down, std::vector<Placement> hit, bool exported = true);

private:
    // A new symbol at the end of the list, with nothing but its name, kind and export.
    Symbol& addSymbol(const std::string& name, SymbolKind kind, bool exported);
};

}  // namespace rt::lib
