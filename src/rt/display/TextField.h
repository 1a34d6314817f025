#pragma once
// A box of styled text. The text keeps line breaks as "\r" (a "\n" or
// "\r\n" written to it becomes "\r"). Setting `text` or `htmlText` formats
// the new text with defaultTextFormat; setTextFormat formats a range.
// Indices (setTextFormat, replaceText, length) count characters.
//
// Width and height are the box: setting them resizes the box, not the scale.
// With autoSize other than "none" the box follows the text (only its height
// when wordWrap is on), keeping its left edge, centre or right edge in place.
//
// textWidth, textHeight, numLines and the scroll limits come from the text
// layout, which the measuring hook computes once the media layer installs it
// (real fonts) and a font-free estimate computes until then.
#include <functional>

#include "InteractiveObject.h"
#include "TextFormat.h"
#include "TextLayout.h"

namespace rt {

class TextField : public InteractiveObject {
public:
    using MeasureHook = std::function<TextLayout(const TextField&)>;
    // Installs the text measurer (an empty function restores the estimate);
    // every field lays its text out again on next use.
    static void setMeasureHook(MeasureHook hook);

    TextField() = default;
    static std::shared_ptr<TextField> make() { return std::make_shared<TextField>(); }

    std::string className() const override { return "TextField"; }

    const std::string& text() const { return text_; }
    void setText(const std::string& t);
    std::string htmlText() const;
    void setHtmlText(const std::string& html);
    void appendText(const std::string& t);
    // Replaces characters begin..end (exclusive) by t, in the format of the character at begin.
    void replaceText(int begin, int end, const std::string& t);
    int length() const;

    uint32_t textColor() const;
    void setTextColor(uint32_t rgb);
    std::shared_ptr<TextFormat> defaultTextFormat() const { return TextFormat::from(defaultFormat_); }
    // Takes the given properties of `f` over the current default.
    void setDefaultTextFormat(const TextFormat& f) { f.applyTo(defaultFormat_); }
    const TextFormatData& defaultFormat() const { return defaultFormat_; }
    // begin -1: the whole text; end -1: the one character at begin. RangeError outside the text.
    void setTextFormat(const TextFormat& f, int begin = -1, int end = -1);
    std::shared_ptr<TextFormat> getTextFormat(int begin = -1, int end = -1) const;

    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    bool multiline() const { return multiline_; }
    void setMultiline(bool v) { multiline_ = v; }
    const std::string& autoSize() const { return autoSize_; }
    // "none", "left", "center" or "right"; anything else is an ArgumentError.
    void setAutoSize(const std::string& mode);
    const std::string& type() const { return type_; }
    // "dynamic" or "input"; anything else is an ArgumentError.
    void setType(const std::string& t);
    bool selectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }
    bool border() const { return border_; }
    void setBorder(bool v) { border_ = v; }
    uint32_t borderColor() const { return borderColor_; }
    void setBorderColor(uint32_t c) { borderColor_ = c & 0xFFFFFF; }
    bool background() const { return background_; }
    void setBackground(bool v) { background_ = v; }
    uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(uint32_t c) { backgroundColor_ = c & 0xFFFFFF; }
    bool embedFonts() const { return embedFonts_; }
    void setEmbedFonts(bool v) { embedFonts_ = v; }
    bool displayAsPassword() const { return displayAsPassword_; }
    void setDisplayAsPassword(bool v) { displayAsPassword_ = v; }
    bool condenseWhite() const { return condenseWhite_; }
    void setCondenseWhite(bool v) { condenseWhite_ = v; }
    int maxChars() const { return maxChars_; }
    void setMaxChars(int n) { maxChars_ = n; }

    // The first line shown (1-based), clamped to 1..maxScrollV.
    int scrollV() const { return std::min(scrollV_, maxScrollV()); }
    void setScrollV(int line);
    int maxScrollV() const;
    int bottomScrollV() const;
    int numLines() const { return static_cast<int>(layout().lines.size()); }
    double textWidth() const { return layout().textWidth; }
    double textHeight() const { return layout().textHeight; }

    // The box in the field's own space.
    double boxWidth() const { return boxWidth_; }
    double boxHeight() const { return boxHeight_; }
    void setBoxSize(double w, double h);
    void setWidth(double v) override;
    void setHeight(double v) override;

    // ---- read by the renderer and the measurer
    const std::vector<TextRun>& runs() const { return runs_; }
    const TextLayout& layout() const;
    // Grows on every change of text, formats or box.
    uint64_t revision() const { return revision_; }

    void addContentBounds(BoundsBox& box, const MatrixData& m, bool withStrokes) const override;
    bool hitContent(const PointData& local, const PointData& global, bool shapeFlag) const override;

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;

private:
    void changed();
    void applyAutoSize();
    void splitAt(size_t byte);
    void mergeRuns();

    std::string text_;
    std::vector<TextRun> runs_;
    TextFormatData defaultFormat_;
    double boxWidth_ = 100, boxHeight_ = 100;
    bool wordWrap_ = false, multiline_ = false, selectable_ = true;
    bool border_ = false, background_ = false, embedFonts_ = false, displayAsPassword_ = false;
    bool condenseWhite_ = false;
    uint32_t borderColor_ = 0, backgroundColor_ = 0xFFFFFF;
    int maxChars_ = 0;
    std::string autoSize_ = "none";
    std::string type_ = "dynamic";
    int scrollV_ = 1;
    uint64_t revision_ = 1;
    mutable uint64_t layoutRevision_ = 0;
    mutable uint64_t layoutHookGeneration_ = 0;
    mutable TextLayout layout_;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace rt
