/*
 * Lays out text with pango, measures it for text fields and draws it with cairo. The constructor
 * turns a FontLayoutRequest into one pango layout on a single shared context: it rewrites carriage
 * returns, puts the base style over the whole text and each range's style over its bytes, sets
 * wrapping, alignment, spacing and indent, then stores the logical size and per-line metrics. draw
 * shows that stored layout, so what is measured is what is drawn. warmUp and warmUpInBackground
 * lay out and draw a small sample once, the second on a worker queue whose future warmUp then
 * waits on.
 */
#include "FontLayout.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <future>
#include <memory>

#include "rt/core/Value.h"
#include "rt/system/Workers.h"

namespace rt {

namespace {

// One pango context for the whole program: the runtime draws on one thread
// (the start may make it on a worker, which hands it over when it ends). Its
// font map is its own, not the default one of the thread that made it.
PangoContext* sharedContext() {
    // Built once by the static initialiser on first call; hint metrics off, no hinting and
    // unrounded glyph positions keep measured widths independent of the scale text is later drawn
    // at.
    static PangoContext* context = [] {
        PangoFontMap* map = pango_cairo_font_map_new();
        PangoContext* c = pango_font_map_create_context(map);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(c, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(c, FALSE);
        g_object_unref(map);  // the context holds it
        return c;
    }();
    return context;
}

// Pixels to pango units, rounded: with PANGO_SCALE 1024, 1.5 px gives 1536.
int pangoUnits(double px) { return static_cast<int>(std::lround(px * PANGO_SCALE)); }

// Every attribute gets the same byte span [begin, end) before insertion.
void addStyle(PangoAttrList* list, const FontStyle& s, guint begin, guint end) {
    auto add = [&](PangoAttribute* a) {
        a->start_index = begin;
        a->end_index = end;
        pango_attr_list_insert(list, a);
    };
    PangoFontDescription* desc = pango_font_description_new();
    const std::string family = FontLayout::familyFor(s.font);
    pango_font_description_set_family(desc, family.c_str());
    pango_font_description_set_absolute_size(desc, std::max(1.0, s.size) * PANGO_SCALE);
    pango_font_description_set_weight(desc, s.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, s.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    add(pango_attr_font_desc_new(desc));
    // pango_attr_font_desc_new copies the description, so it is freed straight away.
    pango_font_description_free(desc);
    // Each 8-bit channel is widened to pango's 16-bit range: 0xff*257 = 65535.
    const guint16 r = static_cast<guint16>(((s.color >> 16) & 0xff) * 257);
    const guint16 g = static_cast<guint16>(((s.color >> 8) & 0xff) * 257);
    const guint16 b = static_cast<guint16>((s.color & 0xff) * 257);
    add(pango_attr_foreground_new(r, g, b));
    if (s.underline) add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (s.letterSpacing != 0) add(pango_attr_letter_spacing_new(pangoUnits(s.letterSpacing)));
}

}  // namespace

std::string FontLayout::familyFor(const std::string& font) {
    // The device font names scripts use, and a CJK face behind every font, so
    // Chinese shows whatever font the art asks for.
    std::string f = asciiLower(font);
    std::string base;
    // The three device names are matched case-insensitively; any other font is passed on with its
    // original case.
    if (f.empty() || f == "_sans") base = "sans-serif";
    else if (f == "_serif") base = "serif";
    else if (f == "_typewriter") base = "monospace";
    else base = font;
    // A comma-separated family list tried in order, ending with the generic sans-serif.
    return base + ",WenQuanYi Micro Hei,sans-serif";
}

FontLayout::FontLayout(const FontLayoutRequest& rq) {
    layout_ = pango_layout_new(sharedContext());
    // Carriage returns end lines just as newlines do.
    std::string text = rq.text;
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR followed by LF becomes a space so the pair breaks only once, and a lone CR becomes
        // LF; replacing in place keeps byte offsets, so ranges still cover the same characters.
        if (text[i] == '\r') text[i] = (i + 1 < text.size() && text[i + 1] == '\n') ? ' ' : '\n';
    }
    pango_layout_set_text(layout_, text.c_str(), static_cast<int>(text.size()));

    PangoAttrList* attrs = pango_attr_list_new();
    addStyle(attrs, rq.style, 0, static_cast<guint>(text.size()));
    for (const FontRange& r : rq.ranges) {
        // Ranges are clipped to the text length, and empty or inverted ones are dropped.
        size_t end = std::min(r.end, text.size());
        if (r.begin < end) addStyle(attrs, r.style, static_cast<guint>(r.begin), static_cast<guint>(end));
    }
    pango_layout_set_attributes(layout_, attrs);
    pango_attr_list_unref(attrs);

    // The base font also sets the height of an empty line.
    PangoFontDescription* desc = pango_font_description_new();
    const std::string family = familyFor(rq.style.font);
    pango_font_description_set_family(desc, family.c_str());
    pango_font_description_set_absolute_size(desc, std::max(1.0, rq.style.size) * PANGO_SCALE);
    pango_font_description_set_weight(desc, rq.style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout_, desc);
    pango_font_description_free(desc);

    // Without a positive wrap width the layout is unbounded (-1) and lines break only at newlines.
    if (rq.wrapWidth > 0) {
        pango_layout_set_width(layout_, pangoUnits(rq.wrapWidth));
        pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    } else {
        pango_layout_set_width(layout_, -1);
    }
    switch (rq.paragraph.align) {
        case FontAlign::Left: pango_layout_set_alignment(layout_, PANGO_ALIGN_LEFT); break;
        case FontAlign::Center: pango_layout_set_alignment(layout_, PANGO_ALIGN_CENTER); break;
        case FontAlign::Right: pango_layout_set_alignment(layout_, PANGO_ALIGN_RIGHT); break;
        case FontAlign::Justify:
            // Justify is left alignment with pango's justification switched on.
            pango_layout_set_alignment(layout_, PANGO_ALIGN_LEFT);
            pango_layout_set_justify(layout_, TRUE);
            break;
    }
    pango_layout_set_spacing(layout_, pangoUnits(rq.paragraph.leading));
    pango_layout_set_indent(layout_, pangoUnits(rq.paragraph.indent));

    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    width_ = logical.width / double(PANGO_SCALE);
    height_ = logical.height / double(PANGO_SCALE);

    PangoLayoutIter* it = pango_layout_get_iter(layout_);
    // A pango layout has at least one line even for empty text, so at least one FontLine is
    // recorded.
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        PangoRectangle rect;
        pango_layout_iter_get_line_extents(it, nullptr, &rect);
        int y0 = 0, y1 = 0;
        pango_layout_iter_get_line_yrange(it, &y0, &y1);
        const int baseline = pango_layout_iter_get_baseline(it);
        FontLine info;
        info.x = rect.x / double(PANGO_SCALE);
        info.y = y0 / double(PANGO_SCALE);
        info.width = rect.width / double(PANGO_SCALE);
        info.height = (y1 - y0) / double(PANGO_SCALE);
        // Ascent and descent split the line's y range at its baseline.
        info.ascent = (baseline - y0) / double(PANGO_SCALE);
        info.descent = (y1 - baseline) / double(PANGO_SCALE);
        // Offsets are bytes of the rewritten text, which has the request's length and positions.
        info.startByte = static_cast<size_t>(line->start_index);
        info.lengthBytes = static_cast<size_t>(line->length);
        lines_.push_back(info);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
}

FontLayout::~FontLayout() {
    if (layout_) g_object_unref(layout_);
}

void FontLayout::draw(cairo_t* cr, double x, double y) const {
    cairo_save(cr);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout_);
    cairo_restore(cr);
}

namespace {

// Sample text only makes pango and cairo load fonts and rasterise glyphs; the surface is
// discarded.
void layOutAndDrawALittle() {
    FontLayoutRequest request;
    request.text = "Marbek 0123 \xE6\x9C\x8D\xE8\xA3\x85";  // and two Chinese characters
    FontLayout layout(request);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 32);
    cairo_t* cr = cairo_create(surface);
    layout.draw(cr, 0, 0);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

constexpr const char* kWarmUpQueue = "font warm-up";

// The warm-up under way on its queue, if any; warmUp waits for it.
std::future<void>& warming() {
    // Empty until warmUpInBackground sets it; get() leaves it invalid again, so a later warmUp
    // lays out again.
    static std::future<void> f;
    return f;
}

}  // namespace

void FontLayout::warmUp() {
    if (warming().valid()) {
        try {
            // Blocks until the worker has set the value; a promise destroyed unset makes get()
            // throw future_error.
            warming().get();
            return;
        } catch (const std::future_error&) {
            // Dropped unrun (the workers stopped first): done here instead.
        }
    }
    layOutAndDrawALittle();
}

void FontLayout::warmUpInBackground() {
    if (warming().valid()) return;
    // The queue is defined before the job is queued on it.
    Workers::instance().define({kWarmUpQueue, 1, Workers::AtStop::RunWaiting});
    // The job holds the promise through a shared pointer; if the job is dropped unrun, the promise
    // is destroyed unset and warmUp falls back to doing the work itself.
    auto done = std::make_shared<std::promise<void>>();
    warming() = done->get_future();
    Workers::instance().run(kWarmUpQueue, "font warm-up", [done] {
        layOutAndDrawALittle();
        done->set_value();
        return Workers::Answer();
    });
}

}  // namespace rt
