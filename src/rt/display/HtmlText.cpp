#include "HtmlText.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace rt {

namespace {

// Encodes one code point as 1 to 4 UTF-8 bytes, chosen by its size. For example, 0xA0 (used for
// &nbsp;) is at least 0x80 and below 0x800, so it becomes the bytes 0xC2 0xA0. Callers only pass
// values below 0x110000.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Attributes of a tag: name="value" or name='value' or name=value.
std::vector<std::pair<std::string, std::string>> parseAttributes(std::string_view s) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        // The name runs up to an '=' or whitespace and is lowercased, so NAME="x" gives ("name",
        // "x").
        size_t b = i;
        while (i < s.size() && s[i] != '=' && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        std::string name = asciiLower(s.substr(b, i - b));
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        std::string value;
        // A name with no '=' after it gets an empty value.
        if (i < s.size() && s[i] == '=') {
            ++i;
            while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
            if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
                const char q = s[i++];
                b = i;
                while (i < s.size() && s[i] != q) ++i;
                value = std::string(s.substr(b, i - b));
                // Skips the closing quote; an unterminated quote takes the rest of the string as
                // the value.
                if (i < s.size()) ++i;
            } else {
                b = i;
                while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
                value = std::string(s.substr(b, i - b));
            }
        }
        // An empty name, as in a stray "=x", is dropped together with its value.
        if (!name.empty()) out.emplace_back(std::move(name), std::move(value));
    }
    return out;
}

// Accepts "#RRGGBB", "0xRRGGBB" or bare hex digits and keeps only the low 24 bits, so "#FF8000"
// gives 0xFF8000. A value that parses as NaN gives 0.
uint32_t parseColor(const std::string& v) {
    std::string_view s = v;
    if (!s.empty() && s[0] == '#') s.remove_prefix(1);
    else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.remove_prefix(2);
    const double n = parseInt(s, 16);
    return std::isnan(n) ? 0 : static_cast<uint32_t>(n) & 0xFFFFFF;
}

// Replaces <, >, & and " with entities. Single quotes pass through unchanged, which is enough
// because toHtmlText always quotes attribute values with double quotes.
std::string escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// Always writes six uppercase hex digits after '#', so 0xFF8000 gives "#FF8000" and 0x80 gives
// "#000080".
std::string colorText(uint32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06X", c & 0xFFFFFF);
    return buf;
}

}  // namespace

// Empty or reversed ranges add nothing. A new range merges only if it starts exactly where the
// last run ends and the formats compare equal. For example, bold [0,3) followed by bold [3,5)
// becomes a single run [0,5).
void appendRun(std::vector<TextRun>& runs, size_t begin, size_t end, const TextFormatData& f) {
    if (end <= begin) return;
    if (!runs.empty() && runs.back().end == begin && runs.back().format == f) {
        runs.back().end = end;
        return;
    }
    runs.push_back(TextRun{begin, end, f});
}

StyledText parseHtmlText(std::string_view html, const TextFormatData& base, bool condenseWhite) {
    StyledText out;
    struct Open {
        std::string tag;
        TextFormatData format;
    };
    // The bottom entry has an empty tag and the base format. It is never popped, because the close
    // loop stops above index 0.
    std::vector<Open> stack{{"", base}};
    // Only matters when condenseWhite is set. Any non-space output clears it, but tags other than
    // br and </p> leave it alone, so "a <b> b" still gets a single space.
    bool lastWasSpace = false;
    // Set by </p> and cleared by any later emit, so only a paragraph break at the very end of the
    // text gets trimmed.
    bool endedWithParagraph = false;

    // Every piece takes the format at the top of the stack at the moment it is emitted.
    auto emit = [&](std::string_view piece) {
        if (piece.empty()) return;
        const size_t b = out.text.size();
        out.text += piece;
        appendRun(out.runs, b, out.text.size(), stack.back().format);
        endedWithParagraph = false;
    };
    auto emitChar = [&](char c) { emit(std::string_view(&c, 1)); };

    size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            const size_t close = html.find('>', i);
            if (close == std::string_view::npos) {  // a stray "<": text
                emitChar(c);
                ++i;
                continue;
            }
            // The text between the angle brackets; the scan resumes just past '>'.
            std::string_view inner = html.substr(i + 1, close - i - 1);
            i = close + 1;
            const bool closing = !inner.empty() && inner[0] == '/';
            if (closing) inner.remove_prefix(1);
            // Handles forms such as "<br/>". The tag name is everything up to the first
            // whitespace, so "<font color=...>" gives "font".
            bool selfClosing = !inner.empty() && inner.back() == '/';
            if (selfClosing) inner.remove_suffix(1);
            size_t nameEnd = 0;
            while (nameEnd < inner.size() && !std::isspace(static_cast<unsigned char>(inner[nameEnd]))) ++nameEnd;
            const std::string tag = asciiLower(inner.substr(0, nameEnd));
            // Checked before the closing and self-closing cases, so "<br>", "<br/>" and "</br>"
            // all produce a '\r'.
            if (tag == "br") {
                emitChar('\r');
                lastWasSpace = false;
                continue;
            }
            if (closing) {
                // Pop back to the matching open tag; a close without an open is ignored.
                for (size_t k = stack.size(); k-- > 1;)
                    if (stack[k].tag == tag) {
                        // Closing an outer tag also pops any inner tags still open. For example,
                        // with the stack ["", b, i], "</b>" cuts it back to [""].
                        stack.resize(k);
                        break;
                    }
                // A </p> adds its break even when no <p> was open.
                if (tag == "p") {
                    // The paragraph's break takes the format of its last character.
                    if (!out.runs.empty()) {
                        // The break cannot use the stack top here, because the pop above has just
                        // changed it. It takes the last run's format instead.
                        out.text += '\r';
                        appendRun(out.runs, out.text.size() - 1, out.text.size(), out.runs.back().format);
                    } else {
                        emitChar('\r');
                    }
                    endedWithParagraph = true;
                    lastWasSpace = false;
                }
                continue;
            }
            // Self-closing tags other than br are ignored entirely.
            if (selfClosing) continue;
            // Starts from the enclosing format, so nested tags build on each other.
            TextFormatData f = stack.back().format;
            const auto attrs = parseAttributes(inner.substr(nameEnd));
            if (tag == "b") f.bold = true;
            else if (tag == "i") f.italic = true;
            else if (tag == "u") f.underline = true;
            else if (tag == "font" || tag == "p" || tag == "a" || tag == "textformat") {
                for (auto& [name, value] : attrs) {
                    if (tag == "font" && name == "color") f.color = parseColor(value);
                    else if (tag == "font" && name == "size") {
                        const double n = parseFloat(value);
                        // A size that parses as NaN leaves the inherited size in place.
                        if (!std::isnan(n)) f.size = n;
                    } else if (tag == "font" && name == "face") f.font = value;
                    else if (tag == "font" && name == "letterspacing") f.letterSpacing = parseFloat(value);
                    else if (tag == "p" && name == "align") f.align = asciiLower(value);
                    else if (tag == "a" && name == "href") f.url = value;
                    else if (tag == "a" && name == "target") f.target = value;
                    else if (tag == "textformat" && name == "leading") f.leading = parseFloat(value);
                    else if (tag == "textformat" && name == "indent") f.indent = parseFloat(value);
                    else if (tag == "textformat" && name == "leftmargin") f.leftMargin = parseFloat(value);
                    else if (tag == "textformat" && name == "rightmargin") f.rightMargin = parseFloat(value);
                }
            } else {
                continue;  // unknown tag: dropped, content kept
            }
            // Every recognised tag is pushed, including <p>, so its close pops back to the format
            // outside it.
            stack.push_back({tag, f});
            continue;
        }
        if (c == '&') {
            const size_t semi = html.find(';', i);
            // An entity is only looked for when a ';' comes at most 10 characters after the '&';
            // "&amp;" has the ';' 4 characters on.
            if (semi != std::string_view::npos && semi - i <= 10) {
                std::string_view ent = html.substr(i + 1, semi - i - 1);
                std::string decoded;
                if (ent == "lt") decoded = "<";
                else if (ent == "gt") decoded = ">";
                else if (ent == "amp") decoded = "&";
                else if (ent == "quot") decoded = "\"";
                else if (ent == "apos") decoded = "'";
                else if (ent == "nbsp") appendUtf8(decoded, 0xA0);
                else if (!ent.empty() && ent[0] == '#') {
                    // "#65" is read as decimal and "#x41" as hex; both give 'A'. Zero and values
                    // of 0x110000 or more are rejected.
                    const bool hex = ent.size() > 1 && (ent[1] == 'x' || ent[1] == 'X');
                    const double n = parseInt(ent.substr(hex ? 2 : 1), hex ? 16 : 10);
                    if (!std::isnan(n) && n > 0 && n < 0x110000) appendUtf8(decoded, static_cast<uint32_t>(n));
                }
                if (!decoded.empty()) {
                    emit(decoded);
                    lastWasSpace = false;
                    i = semi + 1;
                    continue;
                }
            }
            // An unknown or rejected entity outputs its '&' as plain text, and the scan continues
            // right after it, so the rest comes out as ordinary text.
            emitChar('&');
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n' || c == ' ' || c == '\t') {
            if (condenseWhite) {
                // With condenseWhite, any run of spaces, tabs, CRs and LFs collapses into one
                // space.
                if (!lastWasSpace) emitChar(' ');
                lastWasSpace = true;
            } else if (c == '\n' || c == '\r') {
                // CRLF, a lone CR and a lone LF each become a single '\r'.
                if (c == '\r' && i + 1 < html.size() && html[i + 1] == '\n') ++i;
                emitChar('\r');
            } else {
                emitChar(c);
            }
            ++i;
            continue;
        }
        // Copy a stretch of plain text at once.
        size_t j = i;
        // Stops at every character that needs its own handling above.
        while (j < html.size() && html[j] != '<' && html[j] != '&' && html[j] != '\r' && html[j] != '\n' &&
               html[j] != ' ' && html[j] != '\t')
            ++j;
        emit(html.substr(i, j - i));
        lastWasSpace = false;
        i = j;
    }
    // The last paragraph does not end the text with a line break.
    if (endedWithParagraph && !out.text.empty() && out.text.back() == '\r') {
        out.text.pop_back();
        // The last run shrinks by the removed character and is dropped if that leaves it empty.
        if (!out.runs.empty() && --out.runs.back().end == out.runs.back().begin) out.runs.pop_back();
    }
    return out;
}

// Builds the HTML one paragraph at a time. An empty text still yields one empty paragraph.
std::string toHtmlText(const std::string& text, const std::vector<TextRun>& runs, const TextFormatData& emptyFormat) {
    std::string out;
    size_t paraBegin = 0;
    while (true) {
        // The '\r' itself is not written; the closing </P> stands for it.
        size_t paraEnd = text.find('\r', paraBegin);
        const bool last = paraEnd == std::string::npos;
        if (last) paraEnd = text.size();
        // The paragraph's alignment is that of its first character.
        const TextFormatData* first = &emptyFormat;
        // Uses the first run that ends after the paragraph starts. emptyFormat applies when there
        // is none, as for an empty paragraph after a trailing '\r'.
        for (auto& r : runs)
            if (r.end > paraBegin) {
                first = &r.format;
                break;
            }
        out += "<P ALIGN=\"" + asciiUpper(first->align) + "\">";
        for (auto& r : runs) {
            // Clips each run to the paragraph, so a run that spans a '\r' is split between
            // paragraphs and runs outside it are skipped.
            const size_t b = std::max(r.begin, paraBegin), e = std::min(r.end, paraEnd);
            if (e <= b) continue;
            const TextFormatData& f = r.format;
            // Writes all font attributes on every slice, even when they repeat the previous slice.
            out += "<FONT FACE=\"" + escape(f.font) + "\" SIZE=\"" + numberToString(f.size) + "\" COLOR=\"" +
                   colorText(f.color) + "\" LETTERSPACING=\"" + numberToString(f.letterSpacing) + "\">";
            if (!f.url.empty()) out += "<A HREF=\"" + escape(f.url) + "\" TARGET=\"" + escape(f.target) + "\">";
            if (f.bold) out += "<B>";
            if (f.italic) out += "<I>";
            if (f.underline) out += "<U>";
            out += escape(std::string_view(text).substr(b, e - b));
            // Closes the tags in the reverse order they were opened, so the nesting stays well
            // formed.
            if (f.underline) out += "</U>";
            if (f.italic) out += "</I>";
            if (f.bold) out += "</B>";
            if (!f.url.empty()) out += "</A>";
            out += "</FONT>";
        }
        out += "</P>";
        if (last) break;
        paraBegin = paraEnd + 1;
    }
    return out;
}

}  // namespace rt
