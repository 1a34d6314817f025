// The data files as a strict XML reader sees them. The game's own reader
// forgives some faults (a "--" inside a comment), but the files are meant for
// any standard reader, so each must be well-formed XML.
#include <expat.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ArtFiles.h"
#include "support/TempDir.h"

namespace {

// Empty when the text is well-formed XML; else "line L: what".
std::string strictXmlFault(const std::string& text) {
    XML_Parser p = XML_ParserCreate(nullptr);
    std::string fault;
    if (XML_Parse(p, text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_ERROR)
        fault = "line " + std::to_string(XML_GetCurrentLineNumber(p)) + ": " + XML_ErrorString(XML_GetErrorCode(p));
    XML_ParserFree(p);
    return fault;
}

}  // namespace

TEST(DataFilesXml, TheStrictReaderRefusesWhatTheFilesMustNotHold) {
    struct Case {
        const char* text;
        bool wellFormed;
    };
    for (const Case& c : {
             Case{"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- made by a tool; edit it there -->\n<a><b>中</b></a>", true},
             Case{"<?xml version=\"1.0\"?>\n<!-- made by tool --write-data -->\n<a/>", false},
             Case{"<a><!-- ends badly ---></a>", false},
             Case{"<a>fish & chips</a>", false},
             Case{"<a><b></a>", false},
             Case{"<a/><b/>", false},
         }) {
        EXPECT_EQ(strictXmlFault(c.text).empty(), c.wellFormed) << c.text;
    }
}

TEST(DataFilesXml, EveryShippedDataFileIsWellFormed) {
    namespace fs = std::filesystem;
    // The files in the source tree, and the copies beside the program.
    std::vector<fs::path> files;
    for (const std::string& dir : {marbek::testing::sourceDir() + "/assets/xml", marbek::testing::assetDir() + "/xml"})
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".xml") files.push_back(e.path());
    ASSERT_GE(files.size(), 12u) << "the six data files, twice";
    for (const fs::path& f : files) {
        const std::string text = marbek::testing::readText(f.string());
        ASSERT_FALSE(text.empty()) << f;
        EXPECT_EQ(strictXmlFault(text), "") << f;
    }
}
