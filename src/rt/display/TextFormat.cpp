/*
 * Keeps a script-facing format whose properties may each be null and moves it to and from fully
 * resolved TextFormatData. from() fills every property from resolved data. applyTo() writes only
 * the non-null properties over a data set, so formats can be layered onto a default.
 * intersectWith() nulls each property that disagrees with another data set, so a format made from
 * one run and intersected with each later run keeps only the values the whole range shares. Script
 * reads, writes and existence checks all resolve names through one table, field().
 */
#include "TextFormat.h"

namespace rt {

// blockIndent, letterSpacing, kerning and bullet have no parameter, so they always start null
// here.
TextFormat::TextFormat(Value font, Value size, Value color, Value bold, Value italic, Value underline, Value url,
                       Value target, Value align, Value leftMargin, Value rightMargin, Value indent, Value leading)
    : font(std::move(font)), size(std::move(size)), color(std::move(color)), bold(std::move(bold)),
      italic(std::move(italic)), underline(std::move(underline)), url(std::move(url)), target(std::move(target)),
      align(std::move(align)), leftMargin(std::move(leftMargin)), rightMargin(std::move(rightMargin)),
      indent(std::move(indent)), blockIndent(nullptr), leading(std::move(leading)), letterSpacing(nullptr),
      kerning(nullptr), bullet(nullptr) {
    // Undefined arguments count as not given.
    for (Value* v : {&this->font, &this->size, &this->color, &this->bold, &this->italic, &this->underline,
                     &this->url, &this->target, &this->align, &this->leftMargin, &this->rightMargin, &this->indent,
                     &this->leading})
        if (v->isUndefined()) *v = nullptr;
}

std::shared_ptr<TextFormat> TextFormat::from(const TextFormatData& d) {
    // make() yields an all-null format; every one of the 17 properties is then overwritten, so
    // none stays null.
    auto f = make();
    f->font = d.font;
    f->size = d.size;
    f->color = Value(d.color);
    f->bold = d.bold;
    f->italic = d.italic;
    f->underline = d.underline;
    f->url = d.url;
    f->target = d.target;
    f->align = d.align;
    f->leftMargin = d.leftMargin;
    f->rightMargin = d.rightMargin;
    f->indent = d.indent;
    f->blockIndent = d.blockIndent;
    f->leading = d.leading;
    f->letterSpacing = d.letterSpacing;
    f->kerning = d.kerning;
    f->bullet = d.bullet;
    return f;
}

void TextFormat::applyTo(TextFormatData& d) const {
    if (!font.isNullish()) d.font = font.toString();
    if (!size.isNullish()) d.size = size.toNumber();
    // Only the low 24 bits are kept, so 0x12345678 becomes 0x345678.
    if (!color.isNullish()) d.color = color.toUint32() & 0xFFFFFF;
    if (!bold.isNullish()) d.bold = bold.toBoolean();
    if (!italic.isNullish()) d.italic = italic.toBoolean();
    if (!underline.isNullish()) d.underline = underline.toBoolean();
    if (!url.isNullish()) d.url = url.toString();
    if (!target.isNullish()) d.target = target.toString();
    if (!align.isNullish()) d.align = align.toString();
    if (!leftMargin.isNullish()) d.leftMargin = leftMargin.toNumber();
    if (!rightMargin.isNullish()) d.rightMargin = rightMargin.toNumber();
    if (!indent.isNullish()) d.indent = indent.toNumber();
    if (!blockIndent.isNullish()) d.blockIndent = blockIndent.toNumber();
    if (!leading.isNullish()) d.leading = leading.toNumber();
    if (!letterSpacing.isNullish()) d.letterSpacing = letterSpacing.toNumber();
    if (!kerning.isNullish()) d.kerning = kerning.toBoolean();
    if (!bullet.isNullish()) d.bullet = bullet.toBoolean();
}

void TextFormat::intersectWith(const TextFormatData& d) {
    // A null property stays null, and a given property that differs becomes null for good. For
    // example, font "Arial" against d.font "Times Roman" becomes null, and later equal runs cannot
    // bring it back.
    auto keep = [](Value& v, const Value& other) {
        if (!v.isNullish() && !v.looseEquals(other)) v = nullptr;
    };
    keep(font, d.font);
    keep(size, d.size);
    keep(color, Value(d.color));
    keep(bold, d.bold);
    keep(italic, d.italic);
    keep(underline, d.underline);
    keep(url, d.url);
    keep(target, d.target);
    keep(align, d.align);
    keep(leftMargin, d.leftMargin);
    keep(rightMargin, d.rightMargin);
    keep(indent, d.indent);
    keep(blockIndent, d.blockIndent);
    keep(leading, d.leading);
    keep(letterSpacing, d.letterSpacing);
    keep(kerning, d.kerning);
    keep(bullet, d.bullet);
}

Value* TextFormat::field(std::string_view n) {
    // Reuses the const lookup so the name table exists only once; the pointer it returns points
    // into this non-const object.
    return const_cast<Value*>(static_cast<const TextFormat*>(this)->field(n));
}

// Names match the script property names exactly; an unknown name gives nullptr, which the three
// builtin hooks below take as "not a builtin of TextFormat".
const Value* TextFormat::field(std::string_view n) const {
    if (n == "font") return &font;
    if (n == "size") return &size;
    if (n == "color") return &color;
    if (n == "bold") return &bold;
    if (n == "italic") return &italic;
    if (n == "underline") return &underline;
    if (n == "url") return &url;
    if (n == "target") return &target;
    if (n == "align") return &align;
    if (n == "leftMargin") return &leftMargin;
    if (n == "rightMargin") return &rightMargin;
    if (n == "indent") return &indent;
    if (n == "blockIndent") return &blockIndent;
    if (n == "leading") return &leading;
    if (n == "letterSpacing") return &letterSpacing;
    if (n == "kerning") return &kerning;
    if (n == "bullet") return &bullet;
    return nullptr;
}

bool TextFormat::getBuiltin(std::string_view n, Value& out) const {
    const Value* f = field(n);
    if (!f) return false;
    // An undefined property reads as null.
    out = f->isUndefined() ? Value(nullptr) : *f;
    return true;
}

// The value is stored without conversion, so a script may put a string in size; applyTo converts
// it only when the format is applied.
bool TextFormat::setBuiltin(std::string_view n, const Value& v) {
    Value* f = field(n);
    if (!f) return false;
    *f = v.isUndefined() ? Value(nullptr) : v;
    return true;
}

// Existence follows the same table as get and set, so the three hooks always agree on which names
// exist.
bool TextFormat::hasBuiltin(std::string_view n) const { return field(n) != nullptr; }

}  // namespace rt
