#pragma once
// Styled text as text fields keep it, and its line layout. The layout is
// made by the text measuring hook the media layer installs (real fonts); until
// then TextField uses estimateTextLayout(), a font-free estimate good enough
// for sizes and scrolling to behave sensibly in tests and headless runs.
#include <cstddef>
#include <string>
#include <vector>

#include "TextFormat.h"

namespace rt {

// A run of characters with one format; begin and end are byte offsets in the UTF-8 text.
struct TextRun {
    size_t begin = 0, end = 0;
    TextFormatData format;
};

struct TextLine {
    size_t begin = 0, end = 0;  // byte offsets, the line break excluded
    double width = 0, height = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    double textWidth = 0, textHeight = 0;
};

// Lines are broken at "\r"; with wrapWidth > 0 also before a word (or, for a
// word longer than the line, a character) that would pass the width.
TextLayout estimateTextLayout(const std::string& text, const std::vector<TextRun>& runs,
                              const TextFormatData& emptyFormat, double wrapWidth);

// UTF-8 helpers: the number of characters, and the byte offset of character i (clamped).
size_t utf8Length(const std::string& s);
size_t utf8Offset(const std::string& s, size_t charIndex);

}  // namespace rt
