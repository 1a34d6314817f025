#pragma once
// Character and paragraph formatting. A TextFormat as scripts build it may
// leave any property null ("not given"); a TextFormatData is fully resolved
// and is what text fields keep per run of characters and what the renderer
// and the text measurer read.
#include <memory>
#include <string>

#include "rt/core/Value.h"

namespace rt {

struct TextFormatData {
    std::string font = "Times Roman";
    double size = 12;
    uint32_t color = 0;
    bool bold = false, italic = false, underline = false;
    std::string url, target;
    std::string align = "left";  // "left", "center", "right", "justify"
    double leftMargin = 0, rightMargin = 0, indent = 0, blockIndent = 0, leading = 0, letterSpacing = 0;
    bool kerning = false, bullet = false;

    bool operator==(const TextFormatData&) const = default;
};

class TextFormat : public ScriptObject {
public:
    TextFormat(Value font = nullptr, Value size = nullptr, Value color = nullptr, Value bold = nullptr,
               Value italic = nullptr, Value underline = nullptr, Value url = nullptr, Value target = nullptr,
               Value align = nullptr, Value leftMargin = nullptr, Value rightMargin = nullptr,
               Value indent = nullptr, Value leading = nullptr);
    static std::shared_ptr<TextFormat> make() { return std::make_shared<TextFormat>(); }
    // A format with every property given, from resolved data.
    static std::shared_ptr<TextFormat> from(const TextFormatData& d);

    std::string className() const override { return "TextFormat"; }
    bool isDynamic() const override { return false; }

    // The properties, null when not given. Names as scripts use them.
    Value font, size, color, bold, italic, underline, url, target, align, leftMargin, rightMargin, indent,
        blockIndent, leading, letterSpacing, kerning, bullet;

    // Writes the given (non-null) properties over `d`.
    void applyTo(TextFormatData& d) const;
    // Keeps only the properties whose values equal d's (for formats over a range).
    void intersectWith(const TextFormatData& d);

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;

private:
    Value* field(std::string_view name);
    const Value* field(std::string_view name) const;
};

using TextFormatPtr = std::shared_ptr<TextFormat>;

}  // namespace rt
