#pragma once
// Text laid out by pango (with fontconfig's fonts, falling back to a CJK font
// for Chinese): measuring for text fields and drawing with cairo.
//
// Sizes are pixels. Metrics are computed without hinting, so a text measures
// the same whatever it is later drawn at; the renderer caches drawn text.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _PangoLayout PangoLayout;

namespace rt {

struct FontStyle {
    std::string font = "Times New Roman";
    double size = 12;
    uint32_t color = 0x000000;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double letterSpacing = 0;
    bool operator==(const FontStyle&) const = default;
};

// A style over the bytes [begin, end) of the UTF-8 text.
struct FontRange {
    size_t begin = 0, end = 0;
    FontStyle style;
    bool operator==(const FontRange&) const = default;
};

enum class FontAlign { Left, Center, Right, Justify };

struct FontParagraph {
    FontAlign align = FontAlign::Left;
    double leading = 0;       // extra pixels between lines
    double indent = 0;        // first line of each paragraph
    bool operator==(const FontParagraph&) const = default;
};

struct FontLayoutRequest {
    std::string text;  // UTF-8; "\n" and "\r" break lines
    FontStyle style;   // everywhere no range says otherwise
    std::vector<FontRange> ranges;
    FontParagraph paragraph;
    double wrapWidth = -1;  // > 0: lines wrap at word boundaries within this width
    bool operator==(const FontLayoutRequest&) const = default;
};

struct FontLine {
    double x = 0, y = 0;  // top left of the line's ink box, relative to the layout
    double width = 0, height = 0;
    double ascent = 0, descent = 0;
    size_t startByte = 0, lengthBytes = 0;
};

class FontLayout {
public:
    explicit FontLayout(const FontLayoutRequest& request);
    ~FontLayout();
    FontLayout(const FontLayout&) = delete;
    FontLayout& operator=(const FontLayout&) = delete;

    // The logical size of the laid-out text (the widest line, all lines' height).
    double width() const { return width_; }
    double height() const { return height_; }
    const std::vector<FontLine>& lines() const { return lines_; }

    // Draws with the top-left of the layout at (x, y) in the context's space.
    void draw(cairo_t* cr, double x, double y) const;

    // The font family list a requested font becomes (with the CJK fallback).
    static std::string familyFor(const std::string& font);

    // Starts the font system (fontconfig's font list, pango's fallback fonts,
    // the glyph rasteriser) by laying out and drawing a little Latin and
    // Chinese text, so that the first text of the game does not wait for it.
    // After warmUpInBackground, waits for that worker instead.
    static void warmUp();
    // The same on a worker, while the caller does other things (opens the
    // window); no text may be laid out until warmUp has returned.
    static void warmUpInBackground();

private:
    PangoLayout* layout_ = nullptr;
    double width_ = 0, height_ = 0;
    std::vector<FontLine> lines_;
};

}  // namespace rt
