// The real program started with one of its data files damaged: each damage
// is named at start-up, on standard error, with the file and what the game
// does; a tap on the start button never fails inside its handler; and the
// program ends cleanly when the script asks it to quit.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/EndToEnd.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using marbek::testing::EndToEnd;
using marbek::testing::readText;
using marbek::testing::TempDir;

namespace {

// The text as UTF-16 (little-endian, with its byte-order mark), as an editor
// that "saves as Unicode" writes it.
std::string utf16(const std::string& utf8) {
    std::string out = "\xFF\xFE";
    auto unit = [&out](unsigned u) {
        out += char(u & 0xFF);
        out += char(u >> 8);
    };
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        unsigned cp = len == 1 ? c : c & (0x3F >> (len - 1));
        for (int k = 1; k < len && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
        i += len;
        if (cp >= 0x10000) {
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

// Bytes with no meaning, the same in every run.
std::string junk(size_t n) {
    std::string out;
    uint32_t x = 2463534242u;
    for (size_t i = 0; i < n; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        out += char(x & 0xFF);
    }
    return out;
}

std::string nested(size_t levels) {
    std::string out;
    out.reserve(levels * 7);
    for (size_t i = 0; i < levels; ++i) out += "<a>";
    for (size_t i = 0; i < levels; ++i) out += "</a>";
    return out;
}

// The file's root element alone: well-formed, and not one record in it.
std::string withoutRecords(const std::string& original) {
    size_t at = original.find('<');
    while (at != std::string::npos && at + 1 < original.size() &&
           !std::isalpha(static_cast<unsigned char>(original[at + 1])))
        at = original.find('<', at + 1);
    const size_t end = original.find_first_of(" />", at);
    const std::string root = original.substr(at + 1, end - at - 1);
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + root + ">\n</" + root + ">\n";
}

struct Damage {
    const char* name;
    std::string (*make)(const std::string& original);
    const char* cause;  // a part of the line that names what is wrong; null: the file's own
};

const Damage kDamages[] = {
    {"empty", [](const std::string&) { return std::string(); }, "empty"},
    {"truncated", [](const std::string& s) { return s.substr(0, s.size() / 2); }, "XML parser failure"},
    {"junk", [](const std::string&) { return junk(4096); }, "UTF-8"},
    {"UTF-16", [](const std::string& s) { return utf16(s); }, "UTF-16"},
    // Deep, yet within every file's size limit, so that the depth is what refuses it.
    {"too deep", [](const std::string&) { return nested(5000); }, "nested deeper"},
    {"too large",
     [](const std::string& s) { return s + "<!--" + std::string(5u << 20, 'x') + "-->"; }, "too large"},
    {"no records", withoutRecords, nullptr},
};

// A copy of the program's folder (links to its libraries and pictures, its
// own data folder) in which the test damages one data file.
struct AppCopy {
    TempDir dir{"marbek-damaged-app"};
    AppCopy() {
        const fs::path bin = fs::path(EndToEnd::binary()).parent_path();
        for (const auto& e : fs::directory_iterator(bin))
            if (e.path().filename() != "assets") fs::create_symlink(e.path(), fs::path(dir.path()) / e.path().filename());
        fs::create_directories(fs::path(dir.path()) / "assets");
        for (const auto& e : fs::directory_iterator(bin / "assets")) {
            const fs::path to = fs::path(dir.path()) / "assets" / e.path().filename();
            if (e.path().filename() == "xml") fs::copy(e.path(), to);
            else fs::create_symlink(e.path(), to);
        }
    }
    fs::path xml(const std::string& file) const { return fs::path(dir.path()) / "assets" / "xml" / file; }
};

struct DataFileCase {
    const char* file;
    bool gameGoesOn;  // only the texts can be done without
    const char* noRecords;  // what the line says of the file without records
};

class DamagedDataFile : public ::testing::TestWithParam<DataFileCase> {};

}  // namespace

TEST_P(DamagedDataFile, IsNamedAtStartUpAndTheRunEndsCleanly) {
    const DataFileCase& c = GetParam();
    AppCopy app;
    const std::string original = readText(app.xml(c.file).string());
    ASSERT_FALSE(original.empty()) << c.file;
    // The program finds its folder through MARBEK_APP_DIR; the child inherits it.
    setenv("MARBEK_APP_DIR", app.dir.path().c_str(), 1);
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(std::string(c.file) + ", " + d.name);
        {
            std::ofstream out(app.xml(c.file), std::ios::binary | std::ios::trunc);
            const std::string bytes = d.make(original);
            out.write(bytes.data(), std::streamsize(bytes.size()));
        }
        EndToEnd game;
        // Past the logo's time, the start button tapped, then quit.
        const auto run = game.run("wait 7000\ntap 320 1020\nwait 1000\nquit\n");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // One line names the file, the cause and what the game does.
        std::istringstream lines(run.err);
        std::string line, named;
        while (std::getline(lines, line))
            if (line.find(std::string(" ") + c.file + " ") != std::string::npos) named = line;
        EXPECT_NE(named.find(d.cause ? d.cause : c.noRecords), std::string::npos) << run.err;
        EXPECT_NE(named.find(c.gameGoesOn ? "the game goes on without" : "the game stays at its logo"),
                  std::string::npos)
            << run.err;
        EXPECT_FALSE(run.errHas("Error in listener")) << run.err;
    }
    unsetenv("MARBEK_APP_DIR");
}

INSTANTIATE_TEST_SUITE_P(EachFile, DamagedDataFile,
                         ::testing::Values(DataFileCase{"gameconfig.xml", false, "holds no record"},
                                           DataFileCase{"language.xml", true, "has no record"},
                                           DataFileCase{"initclothing.xml", false, "holds no clothing id"},
                                           DataFileCase{"clothing.xml", false, "holds no clothing record"},
                                           DataFileCase{"task.xml", false, "holds no task record"},
                                           DataFileCase{"achievement.xml", false, "holds no achievement record"}),
                         [](const auto& info) {
                             std::string n = info.param.file;
                             return n.substr(0, n.find('.'));
                         });
