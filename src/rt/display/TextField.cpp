/*
 * Holds styled text as UTF-8 bytes in text_ plus runs_, byte ranges that each carry a format.
 * Edits split runs at the edit's byte offsets, rebuild the list, pass it through appendRun again,
 * and finish with changed(), which bumps revision_ and reapplies autoSize. layout() caches a
 * TextLayout keyed on revision_ and a shared hook generation, computed by the measuring hook when
 * one is installed and by estimateTextLayout otherwise. numLines, textWidth, textHeight, the
 * scroll limits and autoSize all read that cache, so they see edits only after the revision has
 * moved.
 */
#include "TextField.h"

#include <algorithm>
#include <cmath>

#include "HtmlText.h"
#include "PropertyNames.h"

namespace rt {

namespace {

// One hook is shared by every field.
TextField::MeasureHook& hook() {
    static TextField::MeasureHook h;
    return h;
}

// Starts at 1 while each field's cached generation starts at 0, so a field's first layout() always
// computes.
uint64_t& hookGeneration() {
    static uint64_t g = 1;
    return g;
}

// "\r\n" and "\n" both become "\r" and a lone "\r" stays: "a\r\nb\nc" becomes "a\rb\rc".
std::string normaliseBreaks(const std::string& t) {
    std::string out;
    out.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') continue;
        out += t[i] == '\n' ? '\r' : t[i];
    }
    return out;
}

}  // namespace

void TextField::setMeasureHook(MeasureHook h) {
    hook() = std::move(h);
    // Bumping the generation invalidates every field's cached layout without visiting any field.
    ++hookGeneration();
}

// ---------------------------------------------------------------- text

void TextField::changed() {
    // The revision moves first so that layout(), reached through applyAutoSize(), sees the new
    // text.
    ++revision_;
    applyAutoSize();
}

void TextField::setText(const std::string& t) {
    text_ = normaliseBreaks(t);
    runs_.clear();
    appendRun(runs_, 0, text_.size(), defaultFormat_);
    changed();
}

std::string TextField::htmlText() const { return toHtmlText(text_, runs_, defaultFormat_); }

void TextField::setHtmlText(const std::string& html) {
    // condenseWhite_ is read only at parse time; changing it later does not reparse text already
    // set.
    StyledText st = parseHtmlText(html, defaultFormat_, condenseWhite_);
    text_ = std::move(st.text);
    runs_ = std::move(st.runs);
    changed();
}

// Counts characters, not bytes.
int TextField::length() const { return static_cast<int>(utf8Length(text_)); }

void TextField::appendText(const std::string& t) {
    const int n = length();
    // Inserting at the end gives the new text the format of the last character.
    replaceText(n, n, t);
}

// Only a byte strictly inside a run splits it, into two runs with the same format: run 0..10 split
// at 4 gives 0..4 and 4..10. A byte on a run boundary or beyond the text changes nothing.
void TextField::splitAt(size_t byte) {
    for (size_t i = 0; i < runs_.size(); ++i) {
        TextRun& r = runs_[i];
        if (r.begin < byte && byte < r.end) {
            TextRun tail = r;
            tail.begin = byte;
            r.end = byte;
            runs_.insert(runs_.begin() + i + 1, tail);
            return;
        }
    }
}

void TextField::mergeRuns() {
    std::vector<TextRun> merged;
    // Rebuilds the list through appendRun, the helper setText uses to start one.
    for (auto& r : runs_) appendRun(merged, r.begin, r.end, r.format);
    runs_ = std::move(merged);
}

void TextField::replaceText(int begin, int end, const std::string& t) {
    const int n = length();
    // With length 5, replaceText(7, 2, t) clamps to 5..5 and appends; replaceText(3, 1, t) becomes
    // an insertion at 3.
    begin = std::clamp(begin, 0, n);
    end = std::clamp(end, begin, n);
    const size_t b = utf8Offset(text_, begin), e = utf8Offset(text_, end);
    // The new text takes the format of the character it follows (or starts at).
    TextFormatData f = defaultFormat_;
    const size_t probe = b > 0 ? b - 1 : b;
    // The last run covering the probe byte wins; with no covering run, such as in an empty field,
    // defaultFormat_ is used.
    for (auto& r : runs_)
        if (r.begin <= probe && probe < r.end) f = r.format;
    const std::string piece = normaliseBreaks(t);
    // After both splits every run lies wholly before b, wholly inside b..e or wholly from e on, so
    // the loop below can keep, drop or shift whole runs.
    splitAt(b);
    splitAt(e);
    std::vector<TextRun> next;
    // Signed byte shift for runs after the replaced range: replacing 3 bytes with 5 moves them by
    // +2.
    const long delta = long(piece.size()) - long(e - b);
    bool inserted = false;
    for (auto& r : runs_) {
        if (r.end <= b) {
            next.push_back(r);
            continue;
        }
        // The new run goes before the first run that does not end by b, keeping runs in byte
        // order; runs inside b..e start before e and are dropped.
        if (!inserted) {
            if (!piece.empty()) next.push_back(TextRun{b, b + piece.size(), f});
            inserted = true;
        }
        if (r.begin >= e) next.push_back(TextRun{size_t(long(r.begin) + delta), size_t(long(r.end) + delta), r.format});
    }
    // Reached when every run ends by b, as when appending or when there are no runs.
    if (!inserted && !piece.empty()) next.push_back(TextRun{b, b + piece.size(), f});
    // The text is edited only after the runs were placed from the old offsets b and e.
    text_.replace(b, e - b, piece);
    runs_ = std::move(next);
    mergeRuns();
    changed();
}

// Reports the first run's colour, or the default when there are no runs.
uint32_t TextField::textColor() const { return runs_.empty() ? defaultFormat_.color : runs_.front().format.color; }

void TextField::setTextColor(uint32_t rgb) {
    rgb &= 0xFFFFFF;
    defaultFormat_.color = rgb;
    for (auto& r : runs_) r.format.color = rgb;
    mergeRuns();
    // Only the revision moves, not changed(), so autoSize is not reapplied for a colour change.
    ++revision_;
}

void TextField::setTextFormat(const TextFormat& f, int begin, int end) {
    const int n = length();
    // For a field of length 5, (2, -1) means 2..3, (5, -1) means 5..6 and throws, and (-1, 3)
    // throws because begin is negative.
    if (begin == -1 && end == -1) begin = 0, end = n;
    else if (end == -1) end = begin + 1;
    if (begin < 0 || end < begin || end > n) throw RangeError("The supplied index is out of bounds.", 2006);
    const size_t b = utf8Offset(text_, begin), e = utf8Offset(text_, end);
    splitAt(b);
    splitAt(e);
    for (auto& r : runs_)
        if (r.begin >= b && r.end <= e) f.applyTo(r.format);
    mergeRuns();
    changed();
}

std::shared_ptr<TextFormat> TextField::getTextFormat(int begin, int end) const {
    const int n = length();
    if (begin == -1 && end == -1) begin = 0, end = n;
    else if (end == -1) end = begin + 1;
    if (begin < 0 || end < begin || end > n) throw RangeError("The supplied index is out of bounds.", 2006);
    const size_t b = utf8Offset(text_, begin), e = utf8Offset(text_, end);
    std::shared_ptr<TextFormat> out;
    for (auto& r : runs_) {
        // The first overlapping run gives the starting format and each further one is merged in
        // with intersectWith; with no overlapping run the default format is returned.
        if (r.end <= b || r.begin >= e) continue;
        if (!out) out = TextFormat::from(r.format);
        else out->intersectWith(r.format);
    }
    return out ? out : TextFormat::from(defaultFormat_);
}

// ---------------------------------------------------------------- box and layout

void TextField::setWordWrap(bool v) {
    wordWrap_ = v;
    // Wrapping changes the layout width, so autoSize must be recomputed.
    changed();
}

void TextField::setAutoSize(const std::string& mode) {
    if (mode != "none" && mode != "left" && mode != "center" && mode != "right")
        throw ArgumentError("Parameter autoSize must be one of the accepted values.", 2008);
    autoSize_ = mode;
    // Any box change that results bumps the revision through setBoxSize.
    applyAutoSize();
}

void TextField::setType(const std::string& t) {
    if (t != "dynamic" && t != "input") throw ArgumentError("Parameter type must be one of the accepted values.", 2008);
    type_ = t;
}

void TextField::setBoxSize(double w, double h) {
    // The equality test comes before clamping; a negative size is stored as 0.
    if (w == boxWidth_ && h == boxHeight_) return;
    boxWidth_ = std::max(0.0, w);
    boxHeight_ = std::max(0.0, h);
    ++revision_;
}

void TextField::setWidth(double v) {
    // The negated test also rejects NaN.
    if (!(v >= 0)) return;
    const double s = std::fabs(scaleX());
    // Width is measured in the parent's space, so the box is width / |scaleX|: width 300 at scaleX
    // 2 gives a box of 150; scale 0 uses the value as given.
    setBoxSize(s == 0 ? v : v / s, boxHeight_);
}

void TextField::setHeight(double v) {
    if (!(v >= 0)) return;
    const double s = std::fabs(scaleY());
    setBoxSize(boxWidth_, s == 0 ? v : v / s);
}

void TextField::applyAutoSize() {
    if (autoSize_ == "none") return;
    const TextLayout& l = layout();
    // The 4 added here matches the boxWidth_ - 4 wrap width in layout() and the boxHeight_ - 4
    // room in the scroll limits.
    const double h = l.textHeight + 4;
    if (wordWrap_) {
        // With wrapping on, the width stays the wrapping width and only the height follows the
        // text.
        setBoxSize(boxWidth_, h);
        return;
    }
    const double w = l.textWidth + 4;
    // Box 100 and text width 60 give w 64: centre shifts by 18, right by 36, left by 0. x moves by
    // shift × scaleX, converting the shift into parent space.
    const double shift = autoSize_ == "center" ? (boxWidth_ - w) / 2 : autoSize_ == "right" ? boxWidth_ - w : 0;
    if (shift != 0) setX(x() + shift * scaleX());
    setBoxSize(w, h);
}

const TextLayout& TextField::layout() const {
    // The cache is recomputed when either the field's revision or the shared hook generation has
    // moved; the mutable members let a const call refill it.
    if (layoutRevision_ != revision_ || layoutHookGeneration_ != hookGeneration()) {
        if (hook()) layout_ = hook()(*this);
        else layout_ = estimateTextLayout(text_, runs_, defaultFormat_, wordWrap_ ? boxWidth_ - 4 : 0);
        layoutRevision_ = revision_;
        layoutHookGeneration_ = hookGeneration();
    }
    return layout_;
}

int TextField::maxScrollV() const {
    const auto& lines = layout().lines;
    const double room = boxHeight_ - 4;
    double used = 0;
    int fit = 0;
    // Counts lines backwards from the last while they fit, always taking at least one. With 10
    // lines of 20 and box height 104, room 100 fits 5, so maxScrollV is 10 - 5 + 1 = 6; with no
    // lines it is 1.
    for (size_t k = lines.size(); k-- > 0;) {
        if (fit > 0 && used + lines[k].height > room) break;
        used += lines[k].height;
        ++fit;
    }
    return std::max(1, static_cast<int>(lines.size()) - fit + 1);
}

int TextField::bottomScrollV() const {
    const auto& lines = layout().lines;
    const double room = boxHeight_ - 4;
    const int first = scrollV();
    double used = 0;
    int last = first;
    for (size_t k = first - 1; k < lines.size(); ++k) {
        if (k + 1 > size_t(first) && used + lines[k].height > room) break;
        used += lines[k].height;
        last = static_cast<int>(k + 1);
    }
    return last;
}

// The value is clamped here and again in scrollV(), since maxScrollV can drop when text is removed
// later.
void TextField::setScrollV(int line) { scrollV_ = std::clamp(line, 1, maxScrollV()); }

void TextField::addContentBounds(BoundsBox& box, const MatrixData& m, bool) const {
    // Bounds are the whole box, not the text extent, whatever withStrokes says.
    box.addRect(RectData{0, 0, boxWidth_, boxHeight_}, m);
}

bool TextField::hitContent(const PointData& local, const PointData&, bool) const {
    // Edges are inclusive: in a 100 × 100 box, point (100, 100) hits.
    return local.x >= 0 && local.y >= 0 && local.x <= boxWidth_ && local.y <= boxHeight_;
}

// ---------------------------------------------------------------- by name

bool TextField::getBuiltin(std::string_view n, Value& out) const {
    if (n == "text") out = text_;
    else if (n == "htmlText") out = htmlText();
    else if (n == "length") out = length();
    else if (n == "textColor") out = Value(textColor());
    else if (n == "defaultTextFormat") out = Value(defaultTextFormat());
    else if (n == "wordWrap") out = wordWrap_;
    else if (n == "multiline") out = multiline_;
    else if (n == "autoSize") out = autoSize_;
    else if (n == "type") out = type_;
    else if (n == "selectable") out = selectable_;
    else if (n == "border") out = border_;
    else if (n == "borderColor") out = Value(borderColor_);
    else if (n == "background") out = background_;
    else if (n == "backgroundColor") out = Value(backgroundColor_);
    else if (n == "embedFonts") out = embedFonts_;
    else if (n == "displayAsPassword") out = displayAsPassword_;
    else if (n == "condenseWhite") out = condenseWhite_;
    else if (n == "maxChars") out = maxChars_;
    else if (n == "scrollV") out = scrollV();
    else if (n == "maxScrollV") out = maxScrollV();
    else if (n == "bottomScrollV") out = bottomScrollV();
    else if (n == "numLines") out = numLines();
    else if (n == "textWidth") out = textWidth();
    else if (n == "textHeight") out = textHeight();
    else return InteractiveObject::getBuiltin(n, out);
    return true;
}

bool TextField::setBuiltin(std::string_view n, const Value& v) {
    if (n == "text") {
        // Null is rejected instead of being turned into a string.
        if (v.isNullish()) throw TypeError("Parameter text must be non-null.", 2007);
        setText(v.toString());
    } else if (n == "htmlText") {
        if (v.isNullish()) throw TypeError("Parameter htmlText must be non-null.", 2007);
        setHtmlText(v.toString());
    } else if (n == "textColor") setTextColor(v.toUint32());
    else if (n == "defaultTextFormat") {
        auto f = v.as<TextFormat>();
        if (!f) throw TypeError("Parameter format must be non-null.", 2007);
        setDefaultTextFormat(*f);
    } else if (n == "wordWrap") setWordWrap(v.toBoolean());
    else if (n == "multiline") multiline_ = v.toBoolean();
    else if (n == "autoSize") setAutoSize(v.isNullish() ? std::string("none") : v.toString());
    else if (n == "type") setType(v.toString());
    else if (n == "selectable") selectable_ = v.toBoolean();
    else if (n == "border") border_ = v.toBoolean();
    else if (n == "borderColor") setBorderColor(v.toUint32());
    else if (n == "background") background_ = v.toBoolean();
    else if (n == "backgroundColor") setBackgroundColor(v.toUint32());
    else if (n == "embedFonts") embedFonts_ = v.toBoolean();
    else if (n == "displayAsPassword") displayAsPassword_ = v.toBoolean();
    else if (n == "condenseWhite") condenseWhite_ = v.toBoolean();
    else if (n == "maxChars") maxChars_ = v.toInt32();
    else if (n == "scrollV") setScrollV(v.toInt32());
    else if (nameIn(n, {"length", "maxScrollV", "bottomScrollV", "numLines", "textWidth", "textHeight"}))
        throwReadOnly(n, className());
    else return InteractiveObject::setBuiltin(n, v);
    return true;
}

bool TextField::hasBuiltin(std::string_view n) const {
    return nameIn(n, {"text", "htmlText", "length", "textColor", "defaultTextFormat", "wordWrap", "multiline",
                      "autoSize", "type", "selectable", "border", "borderColor", "background", "backgroundColor",
                      "embedFonts", "displayAsPassword", "condenseWhite", "maxChars", "scrollV", "maxScrollV",
                      "bottomScrollV", "numLines", "textWidth", "textHeight"}) ||
           InteractiveObject::hasBuiltin(n);
}

}  // namespace rt
