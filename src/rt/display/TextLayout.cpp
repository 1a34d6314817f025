/*
 * Estimates line breaks and text sizes for styled UTF-8 text without fonts. The text is decoded
 * one code point at a time. Each code point gets a width and a height from its run's format
 * through fixed factors per character class. Glyphs gather in a pending line, which is flushed at
 * a line break, when a wrap is needed and at the end of the text. The UTF-8 helpers use the same
 * decoder, so a malformed byte counts as one character in lengths, offsets and layout alike.
 */
#include "TextLayout.h"

#include <algorithm>

namespace rt {

namespace {

// Decodes the code point at byte i and moves i past it (a bad byte counts as one character).
uint32_t decode(const std::string& s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte sets how many continuation bytes follow; for example, 0xE4 gives 2 and keeps
    // its low four bits. A stray continuation byte gets 0 and is returned as its own value.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
    size_t j = i + 1;
    // Each continuation byte adds 6 bits. The loop stops early at a byte that is not a
    // continuation byte or at the end of the text, so a truncated sequence gives a partial value
    // and decoding resumes at the byte that stopped it.
    for (; extra > 0 && j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80; --extra, ++j)
        cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
    i = j;
    return cp;
}

// At size 12 without bold, "a" gives 0.55 * 12 = 6.6 and a space gives 3.36. Bold multiplies the
// width factor by 1.06 before scaling. letterSpacing is added once per character.
double advanceOf(uint32_t cp, const TextFormatData& f) {
    double w;
    if (cp == ' ') w = 0.28;
    else if (cp < 0x80) w = 0.55;
    else if (cp >= 0x2E80) w = 1.0;  // CJK and other full-width characters
    else w = 0.6;
    if (f.bold) w *= 1.06;
    return w * f.size + f.letterSpacing;
}

// Size 12 with leading 0 gives 13.8.
double lineHeightOf(const TextFormatData& f) { return f.size * 1.15 + f.leading; }

}  // namespace

size_t utf8Length(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        decode(s, i);
        ++n;
    }
    return n;
}

size_t utf8Offset(const std::string& s, size_t charIndex) {
    size_t i = 0;
    // A charIndex past the end stops at s.size().
    for (size_t n = 0; n < charIndex && i < s.size(); ++n) decode(s, i);
    return i;
}

TextLayout estimateTextLayout(const std::string& text, const std::vector<TextRun>& runs,
                              const TextFormatData& emptyFormat, double wrapWidth) {
    TextLayout out;
    size_t run = 0;
    // The run index only moves forward, so lookups must come in non-decreasing byte order. Bytes
    // past the last run use the last run's format, and with no runs at all emptyFormat is used.
    auto formatAt = [&](size_t byte) -> const TextFormatData& {
        while (run < runs.size() && runs[run].end <= byte) ++run;
        return run < runs.size() ? runs[run].format : (runs.empty() ? emptyFormat : runs.back().format);
    };

    struct Glyph {
        size_t begin, end;
        double advance;
        double height;
        bool space;
    };
    std::vector<Glyph> line;
    size_t lineBegin = 0;
    // Takes the first count pending glyphs as a line whose width is their sum and whose height is
    // the tallest glyph. It erases them, so any glyphs after the cut start the next line.
    auto finishLine = [&](size_t end, size_t count) {
        TextLine l;
        l.begin = lineBegin;
        l.end = end;
        double h = 0;
        for (size_t k = 0; k < count; ++k) {
            l.width += line[k].advance;
            h = std::max(h, line[k].height);
        }
        // A line with no glyphs, such as an empty line between two breaks or empty text, takes its
        // height from the format at the line start, clamped to the last byte.
        l.height = h > 0 ? h : lineHeightOf(formatAt(std::min(lineBegin, text.empty() ? 0 : text.size() - 1)));
        out.lines.push_back(l);
        line.erase(line.begin(), line.begin() + count);
    };

    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        const uint32_t cp = decode(text, i);
        const TextFormatData& f = formatAt(start);
        // "\r" and "\n" each end a line, so "\r\n" produces an extra empty line whose begin equals
        // its end.
        if (cp == '\r' || cp == '\n') {
            finishLine(start, line.size());
            lineBegin = i;
            continue;
        }
        Glyph g{start, i, advanceOf(cp, f), lineHeightOf(f), cp == ' '};
        // The check needs a non-empty line, so the first glyph of a line always fits and a glyph
        // wider than wrapWidth still gets a line of its own.
        if (wrapWidth > 0 && !line.empty()) {
            double width = g.advance;
            for (auto& x : line) width += x.advance;
            // A space never causes a break; it may hang past the width. Example at size 12 with
            // wrapWidth 25: in "ab cd", the line "ab c" is 23.16 wide and adding "d" makes 29.76,
            // so the cut falls after the space at index 2. "ab " (bytes 0 to 3, width 16.56) is
            // finished and "c" carries over.
            if (width > wrapWidth && !g.space) {
                // Break after the last space of the line, or right here when there is none.
                size_t cut = line.size();
                for (size_t k = line.size(); k-- > 0;)
                    if (line[k].space) {
                        cut = k + 1;
                        break;
                    }
                if (cut == line.size() || cut == 0) cut = line.size();
                const size_t nextBegin = cut < line.size() ? line[cut].begin : start;
                finishLine(line[cut - 1].end, cut);
                lineBegin = nextBegin;
            }
        }
        line.push_back(g);
    }
    // This always runs, so text ending in a break gets a trailing empty line and empty text gets
    // one line.
    finishLine(text.size(), line.size());

    // textWidth is the widest line and textHeight is the sum of all line heights.
    for (auto& l : out.lines) {
        out.textWidth = std::max(out.textWidth, l.width);
        out.textHeight += l.height;
    }
    return out;
}

}  // namespace rt
