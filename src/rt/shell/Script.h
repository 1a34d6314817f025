#pragma once
// Run scripts: one command a line, for demos and end-to-end runs.
//
//   wait MS                 let MS milliseconds of the run's clock pass
//   wait net [MS]           hold until no network request is in flight (see
//                           ScriptPlayer.h); fails after MS ms of real time
//                           (default 15000) with the requests still awaited
//   tap X Y                 press and release at (X, Y), stage coordinates
//   drag X1 Y1 X2 Y2 MS     press at (X1, Y1), move to (X2, Y2) over MS, release
//   key back                the back key
//   deactivate / activate   the application loses / regains the focus
//   shot PATH               write a PNG of the stage as it is now
//   quit                    end the run (exit code 0)
//   close                   close the window as its user does (a close request
//                           through the window's own event queue); a headless
//                           run ends as on quit
//
// Blank lines and lines starting with '#' are ignored. Numbers are decimal
// (fractions allowed for coordinates and times); anything else is an error
// that names the file, the line and what was wrong.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How long `wait net` waits for the network by default, in real time.
constexpr double kDefaultNetLimitMs = 15000;

struct ScriptCommand {
    enum class Kind { Wait, WaitNet, Tap, Drag, KeyBack, Deactivate, Activate, Shot, Quit, Close };
    Kind kind = Kind::Wait;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double ms = 0;  // wait, drag; wait net: the real-time limit
    std::string path;  // shot
    int line = 0;      // 1-based line in the source
};

class Script {
public:
    // Parses a whole script; ScriptError on the first bad line.
    static Script parse(std::string_view text, const std::string& sourceName = "script");
    // Reads and parses a file; ScriptError when it cannot be read.
    static Script load(const std::string& path);

    const std::vector<ScriptCommand>& commands() const { return commands_; }
    const std::string& sourceName() const { return sourceName_; }
    bool empty() const { return commands_.empty(); }

private:
    std::string sourceName_;
    std::vector<ScriptCommand> commands_;
};

}  // namespace rt
