// The guide's names over the real checkout, and over a small tree whose guide
// names each kind of thing once as it is and once as it is not, so the check
// is known to tell them apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuideNames.h"
#include "support/TempDir.h"

namespace {

// Turns each StaleName into its "guide.md:line: `name`: reason" text. A failing EXPECT_EQ then
// prints whole differing lines, and the label matches the file name the second test writes its
// guide under.
std::vector<std::string> describedStale(const std::vector<marbek::testing::StaleName>& found) {
    std::vector<std::string> out;
    for (const auto& s : found) out.push_back(s.describe("guide.md"));
    return out;
}

}  // namespace

// MARBEK_SOURCE_DIR must be defined at build time. Every stale name becomes one line of all, so a
// failure prints the whole list.
TEST(Guide, EveryFunctionAndFileTheGuideNamesIsInTheTree) {
    const std::string root = MARBEK_SOURCE_DIR;
    std::string all;
    for (const auto& s : marbek::testing::staleNames(root + "/docs/ARCHITECTURE.md", root))
        all += s.describe("docs/ARCHITECTURE.md") + "\n";
    EXPECT_EQ(all, "");
}

// Each name on the guide's first five lines has to resolve, and lines six to eleven each hold
// names that must not.
TEST(Guide, ANameThatIsNotInTheTreeIsNamedWithItsLine) {
    marbek::testing::TempDir root("marbek-guide");
    // helperOnlyCalled appears only inside drain's body, one level deeper than the class body, and
    // is never written qualified, so it is not indexed. The nested namespace lets
    // rt::background::run resolve pair by pair.
    root.write("src/rt/system/Loop.h",
               "#pragma once\n"
               "namespace rt {\n"
               "class Loop {\n"
               "public:\n"
               "    static Loop& instance();\n"
               "    void post(int task);\n"
               "    static constexpr int MAX_ROUNDS = 8;\n"
               "    void drain() { helperOnlyCalled(); }\n"
               "};\n"
               "namespace background { void run(int job); }\n"
               "}  // namespace rt\n");
    // Ghost is only declared, with no body, so nothing is indexed inside it and Ghost::run fails.
    root.write("src/rt/display/Stage.h", "#pragma once\nnamespace rt { class Stage; class Ghost; }\n");
    // The tokenizer drops the comment and the string literal, so only Stage::processInput is
    // recorded, as a qualified pair.
    root.write("src/rt/display/StageInput.cpp",
               "#include \"Stage.h\"\n"
               "namespace rt {\n"
               "// Stage::processComment is only in a comment\n"
               "void Stage::processInput() { const char* s = \"Stage::processString\"; (void)s; }\n"
               "}\n");
    // event_btn_close sits as a plain identifier at the class body's depth inside the macro call,
    // so it counts as a member.
    root.write("src/game/ui/JUI_Shop.h",
               "#pragma once\n"
               "class JUI_Shop : public JAbsUIControl<int> {\n"
               "    MARBEK_UI_HANDLERS(JUI_Shop, JAbsUIControl, MARBEK_HANDLER(event_btn_close))\n"
               "};\n");
    // A brace inside a raw string must not push what follows a level down.
    root.write("src/rt/files/AtomicWriter.h",
               "#pragma once\n"
               "namespace rt {\n"
               "inline const char* pattern = R\"x(a \"{\" b)x\";\n"
               "struct AtomicWriter { void settle(); };\n"
               "}\n");
    // This file makes tests a folder. `tests/<area>` is cut at the placeholder to "tests" and must
    // exist.
    root.write("tests/area/AreaTest.cpp", "int main() { return 0; }\n");

    // Names that are not code are skipped on purpose. A span naming std is ignored, a span with
    // one part or one broken by a quote is not a qualified name, .swf is not a source extension,
    // and build is neither a top folder nor a folder of src. The two-line span is joined and
    // reported at the line where it opens.
    root.write("guide.md",
               "Found: `rt::Loop::instance().post(task)`, `Loop::MAX_ROUNDS`, `rt::background::run`,\n"
               "`Stage::processInput` (defined out of line), `JUI_Shop::event_btn_close` (through a macro),\n"
               "`rt::AtomicWriter::settle`, `src/rt/display/StageInput.cpp`, `rt/display`, `rt/system/Loop`,\n"
               "`tests/<area>`, `StageInput.cpp`, `Loop.h`; not names of code: `std::invalid_argument`,\n"
               "`openScreen<JUI_Shop>(a, b)`, `\"event_\" + name`, `1_UI.swf`, `build/bin/assets`.\n"
               "Only used inside a function: `Loop::helperOnlyCalled`\n"
               "Only in a comment: `Stage::processComment`; only in a string: `Stage::processString`\n"
               "Declared, never defined: `Ghost::run`; in another namespace: `marbek::Loop::instance`\n"
               "Made up: `Loop::pump`, `JUI_Shop::event_btn_open`, `Nowhere::run()`\n"
               "Files gone: `src/rt/display/StageInput.h`, `rt/files/Nowhere`, `tests/gone/<Case>/`, `Nowhere.cpp`\n"
               "A span over two lines: `rt::Loop::\n"
               "nothing`, and `Loop::post` after it.\n");

    // The order follows the guide, and each qualified name reports only its first unresolved pair.
    // `marbek::Loop::instance` stops at marbek, and `Nowhere::run()` keeps its parentheses in the
    // reported name.
    EXPECT_EQ(describedStale(marbek::testing::staleNames(root.path() + "/guide.md", root.path())),
              (std::vector<std::string>{
                  "guide.md:6: `Loop::helperOnlyCalled`: no helperOnlyCalled declared in Loop",
                  "guide.md:7: `Stage::processComment`: no processComment declared in Stage",
                  "guide.md:7: `Stage::processString`: no processString declared in Stage",
                  "guide.md:8: `Ghost::run`: no run declared in Ghost",
                  "guide.md:8: `marbek::Loop::instance`: no Loop declared in marbek",
                  "guide.md:9: `Loop::pump`: no pump declared in Loop",
                  "guide.md:9: `JUI_Shop::event_btn_open`: no event_btn_open declared in JUI_Shop",
                  "guide.md:9: `Nowhere::run()`: no run declared in Nowhere",
                  "guide.md:10: `src/rt/display/StageInput.h`: no such file or folder",
                  "guide.md:10: `rt/files/Nowhere`: no such file or folder",
                  "guide.md:10: `tests/gone/<Case>/`: no such file or folder",
                  "guide.md:10: `Nowhere.cpp`: no such file in the sources",
                  "guide.md:11: `rt::Loop::nothing`: no nothing declared in Loop",
              }));
}
