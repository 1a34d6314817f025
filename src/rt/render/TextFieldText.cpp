/*
 * Builds one font layout per text field and revision and shares it between measuring and painting.
 * fontLayoutOf keeps a process-wide map keyed by field address. It reuses an entry only while the
 * entry's weak reference still resolves to that same field and its revision matches; otherwise
 * build makes a new layout. measureTextField maps the layout's lines to byte ranges of the text,
 * and paintTextField draws the background, the clipped and scrolled text, and the border.
 */
#include "TextFieldText.h"

#include <unordered_map>

#include "CairoUtil.h"

namespace rt {

namespace {

struct Cached {
    std::weak_ptr<const ScriptObject> alive;
    uint64_t revision = 0;
    std::shared_ptr<const FontLayout> layout;
};

std::unordered_map<const TextField*, Cached>& cache() {
    static std::unordered_map<const TextField*, Cached> c;
    return c;
}

FontStyle styleOf(const TextFormatData& f) {
    FontStyle s;
    s.font = f.font;
    s.size = f.size;
    s.color = f.color;
    s.bold = f.bold;
    s.italic = f.italic;
    s.underline = f.underline;
    s.letterSpacing = f.letterSpacing;
    return s;
}

FontAlign alignOf(const std::string& a) {
    if (a == "center") return FontAlign::Center;
    if (a == "right") return FontAlign::Right;
    if (a == "justify") return FontAlign::Justify;
    return FontAlign::Left;
}

// Paragraph settings come from the first run's format, or from the default format when the field
// has no runs.
const TextFormatData& paragraphFormat(const TextField& f) {
    return f.runs().empty() ? f.defaultFormat() : f.runs().front().format;
}

std::shared_ptr<const FontLayout> build(const TextField& field) {
    FontLayoutRequest rq;
    // A password field is shaped as one '*' per UTF-8 character and without the runs, since the
    // runs describe the real text.
    rq.text = field.displayAsPassword() ? std::string(utf8Length(field.text()), '*') : field.text();
    const TextFormatData& para = paragraphFormat(field);
    rq.style = styleOf(para);
    if (!field.displayAsPassword())
        for (const TextRun& r : field.runs()) rq.ranges.push_back({r.begin, r.end, styleOf(r.format)});
    rq.paragraph.align = alignOf(para.align);
    rq.paragraph.leading = para.leading;
    rq.paragraph.indent = para.indent;
    if (field.wordWrap())
        rq.wrapWidth = std::max(1.0, field.boxWidth() - 2 * kTextGutter - para.leftMargin - para.rightMargin - para.blockIndent);
    return std::make_shared<const FontLayout>(rq);
}

}  // namespace

std::shared_ptr<const FontLayout> fontLayoutOf(const TextField& field) {
    auto& c = cache();
    auto it = c.find(&field);
    if (it != c.end() && it->second.alive.lock().get() == &field && it->second.revision == field.revision())
        return it->second.layout;
    // Forget the layouts of fields that are gone now and then.
    if (c.size() > 64 && c.size() % 64 == 0) {
        // Pruning runs only at sizes 128, 192 and so on, and drops the entries whose fields have
        // expired.
        for (auto i = c.begin(); i != c.end();) i = i->second.alive.expired() ? c.erase(i) : std::next(i);
    }
    auto layout = build(field);
    Cached entry{field.weak_from_this(), field.revision(), layout};
    // A field not owned by a shared_ptr has an empty weak reference, so its layout is rebuilt on
    // every call and never stored.
    if (!entry.alive.expired()) c[&field] = std::move(entry);
    return layout;
}

TextLayout measureTextField(const TextField& field) {
    auto layout = fontLayoutOf(field);
    TextLayout out;
    const std::string& text = field.text();
    for (const FontLine& l : layout->lines()) {
        TextLine line;
        // Offsets are clamped because the layout's text may differ from field.text(), as with a
        // password's asterisks; trailing line breaks are then trimmed off each line.
        line.begin = std::min(l.startByte, text.size());
        line.end = std::min(l.startByte + l.lengthBytes, text.size());
        while (line.end > line.begin && (text[line.end - 1] == '\r' || text[line.end - 1] == '\n')) --line.end;
        line.width = l.width;
        line.height = l.height;
        out.lines.push_back(line);
    }
    out.textWidth = layout->width();
    out.textHeight = layout->height();
    return out;
}

uint64_t textFieldPaintKey(const TextField& f) {
    uint64_t k = f.revision();
    // Each value is folded in by xor then multiply; sizes are scaled by 64 so that a 1/64-pixel
    // change alters the key.
    auto mix = [&k](uint64_t v) { k = (k ^ v) * 0x100000001b3ULL; };
    mix(uint64_t(f.scrollV()));
    mix(f.border() ? 1 : 0);
    mix(f.background() ? 2 : 0);
    mix(f.borderColor());
    mix(f.backgroundColor());
    mix(uint64_t(f.boxWidth() * 64));
    mix(uint64_t(f.boxHeight() * 64));
    return k;
}

void paintTextField(cairo_t* cr, const TextField& field) {
    const double w = field.boxWidth(), h = field.boxHeight();
    if (field.background()) {
        cairo_rectangle(cr, 0, 0, w, h);
        setSourceRgb(cr, field.backgroundColor(), 1);
        cairo_fill(cr);
    }
    if (field.text().empty() && !field.border()) return;
    auto layout = fontLayoutOf(field);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    const TextFormatData& para = paragraphFormat(field);
    // The lines scrolled off the top.
    double scrollY = 0;
    const auto& lines = layout->lines();
    for (int i = 1; i < field.scrollV() && size_t(i - 1) < lines.size(); ++i) scrollY += lines[size_t(i - 1)].height;
    double x = kTextGutter + para.leftMargin + para.blockIndent;
    if (!field.wordWrap()) {
        // Unwrapped text is aligned within the box, not within its widest line.
        const double room = w - 2 * kTextGutter - para.leftMargin - para.rightMargin - para.blockIndent;
        // E.g. room 96 and layout width 40: center adds 28, right adds 56.
        if (para.align == "center") x += (room - layout->width()) / 2;
        else if (para.align == "right") x += room - layout->width();
    }
    layout->draw(cr, x, kTextGutter - scrollY);
    cairo_restore(cr);
    if (field.border()) {
        cairo_save(cr);
        // Half-pixel offsets put the 1-pixel stroke on pixel centres inside the box, and max keeps
        // the size non-negative for tiny boxes.
        cairo_rectangle(cr, 0.5, 0.5, std::max(0.0, w - 1), std::max(0.0, h - 1));
        cairo_set_line_width(cr, 1);
        setSourceRgb(cr, field.borderColor(), 1);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

}  // namespace rt
