#pragma once
// The small HTML subset text fields understand: <b>, <i>, <u>,
// <font color="#RRGGBB" size="N" face="F">, <a href>, <br>, <p align="...">
// and <textformat leading="N">, with the entities &lt; &gt; &amp; &quot;
// &apos; &nbsp; and numeric ones. Unknown tags are dropped, their content kept.
#include <string>
#include <string_view>
#include <vector>

#include "TextLayout.h"

namespace rt {

struct StyledText {
    std::string text;  // line breaks as "\r"
    std::vector<TextRun> runs;
};

StyledText parseHtmlText(std::string_view html, const TextFormatData& base, bool condenseWhite);
// The HTML for styled text; parsing it back gives the same text and formats.
std::string toHtmlText(const std::string& text, const std::vector<TextRun>& runs, const TextFormatData& emptyFormat);

// Appends text with one format to a run list, merging with the last run when the formats match.
void appendRun(std::vector<TextRun>& runs, size_t begin, size_t end, const TextFormatData& f);

}  // namespace rt
