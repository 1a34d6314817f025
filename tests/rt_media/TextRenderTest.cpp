// Text through pango: Chinese and Latin glyphs are drawn, fields measure with
// real fonts, wrap, align and scroll.
#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "rt/display/TextField.h"
#include "rt/system/Loop.h"

namespace {

using marbek::testing::SmallStage;

struct TextRenderTest : ::testing::Test {
    void SetUp() override { rt::Loop::instance().resetForTests(); }

    // This builds a field of black text at the given size in a w by h box. The format is set
    // before the text.
    static std::shared_ptr<rt::TextField> field(const std::string& text, double size, double w, double h) {
        auto f = rt::TextField::make();
        rt::TextFormat fmt;
        fmt.size = size;
        fmt.color = 0x000000;
        f->setDefaultTextFormat(fmt);
        f->setBoxSize(w, h);
        f->setText(text);
        return f;
    }

    // Dark pixels in columns [x0, x1) of the frame.
    static int ink(const SmallStage& s, int x0, int x1) {
        int n = 0;
        for (int y = 0; y < s.h; ++y)
            for (int x = x0; x < x1; ++x) n += marbek::testing::red(s.at(x, y)) < 128;
        return n;
    }
};

TEST_F(TextRenderTest, ChineseAndLatinGlyphsAreDrawn) {
    SmallStage s(200, 40);
    auto f = field("金币 Coins", 24, 200, 40);
    s.stage->addChild(f);
    s.render();
    const double cjkWidth = f->textWidth();
    ASSERT_GT(cjkWidth, 80);
    // Two full-width characters take about two em; the Latin word follows.
    EXPECT_GT(ink(s, 2, 50), 60) << "金币";
    EXPECT_GT(ink(s, 60, int(cjkWidth) + 4), 60) << "Coins";
    EXPECT_EQ(0, ink(s, int(cjkWidth) + 8, 200)) << "nothing past the text";

    // Each character has its own glyph (a missing font would draw the same box twice).
    std::vector<uint32_t> first, second;
    for (const char* ch : {"金", "币"}) {
        SmallStage one(40, 40);
        one.stage->addChild(field(ch, 24, 40, 40));
        one.render();
        // The first glyph's render fills first, and the second glyph's fills second.
        auto& out = first.empty() ? first : second;
        for (int i = 0; i < 40 * 40; ++i) out.push_back(one.at(i % 40, i / 40));
    }
    EXPECT_NE(first, second);
}

TEST_F(TextRenderTest, FieldsMeasureWrapAndScrollWithRealFonts) {
    auto one = field("Coins", 20, 300, 40);
    auto two = field("Coins Coins", 20, 300, 40);
    // Doubling the text must more than nearly double its width and stay on one line.
    EXPECT_GT(two->textWidth(), 1.8 * one->textWidth());
    EXPECT_EQ(1, two->numLines());
    EXPECT_GT(one->textHeight(), 18);
    EXPECT_LT(one->textHeight(), 40);

    auto wrapped = field("one two three four five six", 20, 80, 60);
    wrapped->setWordWrap(true);
    EXPECT_GE(wrapped->numLines(), 3);
    // Wrapping at 80 px gives at least three lines, at least 4 px narrower than the box.
    // maxScrollV above 1 shows that not every line fits in the 60 px height.
    EXPECT_LE(wrapped->textWidth(), 80 - 4);
    EXPECT_GT(wrapped->maxScrollV(), 1);

    // Scrolling moves later lines into the box.
    SmallStage s(80, 60);
    s.stage->addChild(wrapped);
    s.render();
    std::vector<uint32_t> top;
    for (int i = 0; i < 80 * 60; ++i) top.push_back(s.at(i % 80, i / 80));
    wrapped->setScrollV(2);
    s.render();
    std::vector<uint32_t> scrolled;
    for (int i = 0; i < 80 * 60; ++i) scrolled.push_back(s.at(i % 80, i / 80));
    EXPECT_NE(top, scrolled);
}

TEST_F(TextRenderTest, AlignmentPlacesTextInTheBox) {
    SmallStage s(200, 30);
    auto f = field("Hi", 20, 200, 30);
    rt::TextFormat right;
    right.align = "right";
    f->setTextFormat(right);
    s.stage->addChild(f);
    s.render();
    // With right alignment, columns 0 to 149 must hold no ink, and columns 170 to 199 must hold
    // more than 20 dark pixels.
    EXPECT_EQ(0, [&] {
        int n = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 150; ++x) n += marbek::testing::red(s.at(x, y)) < 128;
        return n;
    }()) << "right-aligned text keeps the left of the box empty";
    int inkRight = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 170; x < 200; ++x) inkRight += marbek::testing::red(s.at(x, y)) < 128;
    EXPECT_GT(inkRight, 20);
}

}  // namespace
