/*
 * Drives TextField through its setters and getters: line-break handling, the default format, a
 * subset of HTML and its round trip, formatting of ranges, auto-sizing, wrapping, scrolling and a
 * replaceable measurer. Every check on a character's format goes through formatAt, which turns a
 * character index into a byte offset in the UTF-8 text and returns the format of the run that
 * covers that byte.
 */
#include <gtest/gtest.h>

#include "rt/display/Display.h"

using namespace rt;

namespace {

// The format of the character at index i.
TextFormatData formatAt(const TextField& tf, int i) {
    // Runs span bytes, not characters, so the index is converted first; the two Chinese characters
    // appended below take three bytes each and would be missed otherwise.
    const size_t byte = utf8Offset(tf.text(), i);
    for (auto& r : tf.runs())
        if (r.begin <= byte && byte < r.end) return r.format;
    // A byte that no run covers is reported, and a default format is returned so the test can go
    // on.
    ADD_FAILURE() << "no run covers character " << i;
    return {};
}

}  // namespace

TEST(TextField, TextKeepsCarriageReturnsAndDefaultFormat) {
    auto tf = TextField::make();
    TextFormat f;
    f.size = 20;
    f.color = 0x112233;
    tf->setDefaultTextFormat(f);
    tf->set("text", "a\nb\r\nc");
    // Both \n and \r\n become a single \r, so "a\nb\r\nc" is five characters: a, \r, b, \r, c.
    EXPECT_EQ(tf->text(), "a\rb\rc");
    EXPECT_EQ(tf->length(), 5);
    EXPECT_EQ(formatAt(*tf, 4).size, 20);
    EXPECT_EQ(tf->textColor(), 0x112233u);
    tf->setTextColor(0xFF0000);
    // setTextColor recolours the existing text and also the default format, so text added later is
    // red too.
    EXPECT_EQ(formatAt(*tf, 0).color, 0xFF0000u);
    EXPECT_EQ(tf->defaultFormat().color, 0xFF0000u);
    // Appended text takes the default format, which is why character 6 is red below.
    tf->appendText("中文");
    EXPECT_EQ(tf->text(), "a\rb\rc中文");
    EXPECT_EQ(tf->length(), 7);  // characters, not bytes
    EXPECT_EQ(formatAt(*tf, 6).color, 0xFF0000u);
    // A null value for text is refused with TypeError instead of being turned into a string.
    EXPECT_THROW(tf->set("text", Value::null()), TypeError);
}

TEST(TextField, HtmlSubsetParsesAndRoundTrips) {
    auto tf = TextField::make();
    tf->setHtmlText(
        "<p align=\"center\">Hi <b>bold</b> <font color=\"#FF0000\" size=\"30\" face=\"Serif\">red &amp; "
        "big</font></p><p><i>x</i><br>&lt;y&gt;&#20013;<unknown>z</unknown></p>");
    // Paragraphs are joined by \r and <br> adds another, with no \r after the last paragraph;
    // entities are decoded, and an unknown tag is dropped while its text is kept.
    EXPECT_EQ(tf->text(), "Hi bold red & big\rx\r<y>中z");
    EXPECT_EQ(formatAt(*tf, 0).align, "center");
    EXPECT_FALSE(formatAt(*tf, 0).bold);
    EXPECT_TRUE(formatAt(*tf, 3).bold);
    // Index 8 is the r of "red", because "Hi bold " fills indices 0 to 7.
    const TextFormatData red = formatAt(*tf, 8);
    EXPECT_EQ(red.color, 0xFF0000u);
    EXPECT_EQ(red.size, 30);
    EXPECT_EQ(red.font, "Serif");
    EXPECT_FALSE(red.bold);
    // Index 18 is the x, the first character of the second paragraph, which has no align attribute
    // and so gets "left".
    EXPECT_TRUE(formatAt(*tf, 18).italic);
    EXPECT_EQ(formatAt(*tf, 18).align, "left");

    auto again = TextField::make();
    // htmlText is regenerated from the runs and parsed again by a fresh field.
    again->setHtmlText(tf->htmlText());
    EXPECT_EQ(again->text(), tf->text());
    // Every visible character keeps its format (line breaks carry none that shows).
    for (int i = 0; i < tf->length(); ++i) {
        // Line breaks are skipped, since their format does not have to survive the trip.
        if (tf->text()[utf8Offset(tf->text(), i)] == '\r') continue;
        EXPECT_EQ(formatAt(*again, i), formatAt(*tf, i)) << "character " << i;
    }
}

TEST(TextField, SetTextFormatFormatsRangesAndGetTextFormatReportsCommonValues) {
    auto tf = TextField::make();
    tf->setText("abcdef");
    auto bold = TextFormat::make();
    bold->bold = true;
    // The range includes begin and excludes end, so 1 to 3 bolds indices 1 and 2, as ".BB.S."
    // shows.
    tf->setTextFormat(*bold, 1, 3);
    auto big = TextFormat::make();
    big->size = 40;
    tf->setTextFormat(*big, 4);  // the one character at 4
    std::string marks;
    for (int i = 0; i < 6; ++i) marks += formatAt(*tf, i).bold ? 'B' : (formatAt(*tf, i).size == 40 ? 'S' : '.');
    EXPECT_EQ(marks, ".BB.S.");
    // getTextFormat sets a property only when every character in the range agrees on it; bold is
    // mixed over 0 to 3 and so null, while all three characters share size 12.
    EXPECT_TRUE(tf->getTextFormat(1, 3)->bold.toBoolean());
    EXPECT_TRUE(tf->getTextFormat(0, 3)->bold.isNull());  // mixed
    EXPECT_EQ(tf->getTextFormat(0, 3)->size.toNumber(), 12);
    // An end past the six characters throws RangeError.
    EXPECT_THROW(tf->setTextFormat(*bold, 2, 9), RangeError);
    tf->setText("new");  // new text takes the default format again
    EXPECT_FALSE(formatAt(*tf, 1).bold);
}

TEST(TextField, AutoSizeKeepsTheAnchoredEdge) {
    // A box at x = 100, 100 wide: its left edge is at 100, its centre at 150, its right edge at 200.
    for (const std::string mode : {"left", "center", "right", "none"}) {
        auto tf = TextField::make();
        tf->setX(100);
        tf->set("autoSize", mode);
        tf->setText("some text");
        const double w = tf->width();
        if (mode == "none") {
            // With autoSize "none", the box keeps its width of 100 and does not move.
            EXPECT_EQ(w, 100);
            EXPECT_EQ(tf->x(), 100);
            continue;
        }
        // An auto-sized box is 4 wider and 4 taller than its text.
        EXPECT_DOUBLE_EQ(w, tf->textWidth() + 4) << mode;
        EXPECT_DOUBLE_EQ(tf->height(), tf->textHeight() + 4) << mode;
        // The edge named by the mode stays put. For example, if text makes a centred box 60 wide,
        // x becomes 120 so that 120 + 30 = 150.
        const double anchor = mode == "left" ? tf->x() : mode == "center" ? tf->x() + w / 2 : tf->x() + w;
        const double expected = mode == "left" ? 100 : mode == "center" ? 150 : 200;
        EXPECT_DOUBLE_EQ(anchor, expected) << mode;
    }
    auto tf = TextField::make();
    // An unknown mode name throws ArgumentError, and so does an unknown field type.
    EXPECT_THROW(tf->set("autoSize", "middle"), ArgumentError);
    EXPECT_THROW(tf->setType("password"), ArgumentError);
}

TEST(TextField, WrappingAndScrollingFollowTheLayout) {
    auto tf = TextField::make();
    tf->setWordWrap(true);
    tf->setMultiline(true);
    tf->setBoxSize(60, 40);
    tf->setText("one two three four five six seven eight nine ten");
    EXPECT_GT(tf->numLines(), 3);
    EXPECT_LE(tf->textWidth(), 56);  // every line fits the box less its gutter
    EXPECT_GT(tf->maxScrollV(), 1);
    // scrollV is clamped into the range 1 to maxScrollV from both sides.
    tf->setScrollV(100);
    EXPECT_EQ(tf->scrollV(), tf->maxScrollV());
    // When the last page is shown, the bottom visible line is the last line.
    EXPECT_EQ(tf->bottomScrollV(), tf->numLines());
    tf->setScrollV(-3);
    EXPECT_EQ(tf->scrollV(), 1);

    // An installed measurer replaces the estimate for every field.
    TextField::setMeasureHook([](const TextField&) {
        TextLayout l;
        l.lines.push_back({0, 0, 10, 10});
        l.textWidth = 10;
        l.textHeight = 10;
        return l;
    });
    EXPECT_EQ(tf->numLines(), 1);
    EXPECT_EQ(tf->maxScrollV(), 1);
    TextField::setMeasureHook(nullptr);
    EXPECT_GT(tf->numLines(), 3);

    // Width and height are the box, not a scale.
    tf->set("width", 200);
    EXPECT_EQ(tf->boxWidth(), 200);
    EXPECT_EQ(tf->scaleX(), 1);
}
