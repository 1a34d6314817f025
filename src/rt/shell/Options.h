#pragma once
// The run's options from the command line, kept where every part of the
// program can read them (the framework reads the remote address and whether
// links may open a browser).
//
//   --device ios|android|desktop, --screen WxH, --language CODE   (the emulated device)
//   --storage DIR      private storage folder (and <DIR>/album for saved photos)
//   --zoom F           window scale (default: as large as fits the desktop, at most 1)
//   --headless         no window: virtual clock, frames as fast as possible
//   --frames N         a headless run without `quit` ends after N frames
//   --script FILE      drive the run with a script (see Script.h)
//   --screenshot PATH  write a PNG of the stage when the run ends
//   --remote URL       base address of the game's servers
//   --no-browser       never open links in a browser (they are still logged)
//   --ads SETTING      how the simulated ad networks answer: fill|fail|slow for all,
//                      or NAME=MODE,... per network (a bare mode: the others)
//   --metrics FILE     write the run's own measurements (RunMetrics.h) to FILE at its end
//   --help             the usage text
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "rt/system/Device.h"

namespace rt {

struct RunOptions {
    DeviceProfile device = DeviceProfile::named("ios");
    std::string storage;  // empty: the default storage folder
    double zoom = 0;      // 0: fit the desktop
    bool headless = false;
    std::optional<long> frames;
    std::string script;
    std::string screenshot;
    std::string remote;
    bool noBrowser = false;
    // The simulated ad networks' answers: network name (lower case; "" for
    // every other network) to "fill", "fail" or "slow".
    std::map<std::string, std::string> ads;
    std::string metrics;  // empty: the run measures nothing
    bool help = false;

    // Parses a command line (argv[0] skipped). std::invalid_argument with a
    // message fit to print for anything unknown or malformed.
    static RunOptions parse(const std::vector<std::string>& args);
    static RunOptions parse(int argc, const char* const* argv);
    static std::string usage(const std::string& program);
};

// The options of this run (defaults until the bootstrap sets them).
class Options {
public:
    static const RunOptions& current();
    static void set(const RunOptions& options);
};

}  // namespace rt
