/*
 * Turns the text of a run script into a list of ScriptCommand values. parse walks the text one
 * line at a time, splitWords breaks each line into words, and a LineParser bound to that line
 * checks the argument count and reads numbers. The first problem throws a ScriptError naming the
 * source and the line, so a script is either parsed whole or not at all. load reads a whole file
 * and hands its text to parse, with the path as the source name.
 */
#include "Script.h"

#include <cmath>
#include <charconv>
#include <fstream>
#include <sstream>

namespace rt {

namespace {

// Spaces, tabs and '\r' all separate words, so a file with CRLF endings gives the same words, and
// a run of separators gives no empty word.
std::vector<std::string> splitWords(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Blanks at the end of a line leave start == i, so no empty word is added.
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

// Holds references to the source name and the line's words, so it is only good for one pass of
// parse's loop.
struct LineParser {
    const std::string& source;
    int line;
    const std::vector<std::string>& words;

    [[noreturn]] void fail(const std::string& what) const {
        throw ScriptError(source + ":" + std::to_string(line) + ": " + what);
    }

    // n counts the words after the command: "tap 3" with n = 2 fails with "'tap' takes 2 arguments
    // (tap X Y), got 1".
    void expectArgs(size_t n, const char* usage) const {
        if (words.size() != n + 1)
            fail("'" + words[0] + "' takes " + std::to_string(n) + (n == 1 ? " argument" : " arguments") +
                 " (" + usage + "), got " + std::to_string(words.size() - 1));
    }

    // The whole word must be a finite decimal. "12px" fails because from_chars stops at 'p', "inf"
    // fails the isfinite check, and a leading '+' is not accepted by from_chars.
    double number(size_t i, const char* what, bool nonNegative) const {
        const std::string& w = words[i];
        double v = 0;
        auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v))
            fail("bad number for " + std::string(what) + ": '" + w + "'");
        if (nonNegative && v < 0) fail(std::string(what) + " must not be negative: '" + w + "'");
        return v;
    }
};

}  // namespace

Script Script::parse(std::string_view text, const std::string& sourceName) {
    Script script;
    script.sourceName_ = sourceName;
    int lineNo = 0;
    size_t pos = 0;
    // Using <= rather than < lets a last line without a newline be read; pos then moves past the
    // end to stop. Text ending in '\n' gives a final empty line that is skipped, and empty text
    // gives an empty script.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;

        std::vector<std::string> words = splitWords(line);
        // words[0] is never empty, so [0] is in range. "  # note" is a comment too, but "tap 1 2 #
        // x" fails the argument count.
        if (words.empty() || words[0][0] == '#') continue;
        LineParser p{sourceName, lineNo, words};
        ScriptCommand c;
        c.line = lineNo;
        const std::string& cmd = words[0];
        // This must be tested before plain "wait", or "wait net" would fail as a bad number. With
        // words.size() > 3 there is more than one argument after "net".
        if (cmd == "wait" && words.size() >= 2 && words[1] == "net") {
            if (words.size() > 3) p.fail("'wait net' takes at most 1 argument (wait net [MS]), got " + std::to_string(words.size() - 2));
            c.kind = ScriptCommand::Kind::WaitNet;
            c.ms = words.size() == 3 ? p.number(2, "MS", true) : kDefaultNetLimitMs;
        } else if (cmd == "wait") {
            p.expectArgs(1, "wait MS");
            c.kind = ScriptCommand::Kind::Wait;
            c.ms = p.number(1, "MS", true);
        } else if (cmd == "tap") {
            p.expectArgs(2, "tap X Y");
            c.kind = ScriptCommand::Kind::Tap;
            // Coordinates may be negative; only times are checked for a negative value.
            c.x1 = p.number(1, "X", false);
            c.y1 = p.number(2, "Y", false);
        } else if (cmd == "drag") {
            p.expectArgs(5, "drag X1 Y1 X2 Y2 MS");
            c.kind = ScriptCommand::Kind::Drag;
            c.x1 = p.number(1, "X1", false);
            c.y1 = p.number(2, "Y1", false);
            c.x2 = p.number(3, "X2", false);
            c.y2 = p.number(4, "Y2", false);
            c.ms = p.number(5, "MS", true);
        } else if (cmd == "key") {
            p.expectArgs(1, "key back");
            if (words[1] != "back") p.fail("unknown key '" + words[1] + "' (known: back)");
            c.kind = ScriptCommand::Kind::KeyBack;
        } else if (cmd == "deactivate") {
            p.expectArgs(0, "deactivate");
            c.kind = ScriptCommand::Kind::Deactivate;
        } else if (cmd == "activate") {
            p.expectArgs(0, "activate");
            c.kind = ScriptCommand::Kind::Activate;
        } else if (cmd == "shot") {
            p.expectArgs(1, "shot PATH");
            c.kind = ScriptCommand::Kind::Shot;
            c.path = words[1];
        } else if (cmd == "quit") {
            p.expectArgs(0, "quit");
            c.kind = ScriptCommand::Kind::Quit;
        } else if (cmd == "close") {
            p.expectArgs(0, "close");
            c.kind = ScriptCommand::Kind::Close;
        } else {
            p.fail("unknown command '" + cmd + "' (known: wait, tap, drag, key, deactivate, activate, shot, quit, close)");
        }
        // Commands keep the order of the source, and each keeps its line for later messages.
        script.commands_.push_back(std::move(c));
    }
    return script;
}

// A file that cannot be opened is the only read failure reported; the text it holds is checked by
// parse.
Script Script::load(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw ScriptError("cannot read the script " + path);
    std::ostringstream ss;
    ss << f.rdbuf();
    return parse(ss.str(), path);
}

}  // namespace rt
