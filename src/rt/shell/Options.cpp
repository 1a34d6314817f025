/*
 * Parses the command line into RunOptions and keeps the run's options in one function-local
 * static, which Options::current reads and Options::set replaces. parse walks the arguments once.
 * It splits --name=value forms, takes values from the next argument otherwise, and checks each
 * option's form. Anything unknown or malformed throws std::invalid_argument with a printable
 * message. DeviceProfile reads the device options first, and they are only skipped here. usage
 * returns the help text.
 */
#include "Options.h"

#include <charconv>
#include <cctype>
#include <cmath>

namespace rt {

namespace {

// Default-constructed on first use, so current() returns defaults until set is called.
RunOptions& storage() {
    static RunOptions options;
    return options;
}

// The options DeviceProfile reads; each one takes a value.
bool isDeviceOption(const std::string& name) {
    return name == "--device" || name == "--screen" || name == "--language";
}

// "--ads fail" or "--ads baidu=fail,gdt=slow,fill".
std::map<std::string, std::string> parseAds(const std::string& text) {
    std::map<std::string, std::string> ads;
    size_t start = 0;
    // Using <= lets the text after the last comma, even an empty one, form an item.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        std::string item = text.substr(start, comma - start);
        size_t eq = item.find('=');
        std::string network = eq == std::string::npos ? "" : item.substr(0, eq);
        // A bare mode belongs to network "". E.g. "baidu=fail,gdt=slow,fill" gives baidu fail, gdt
        // slow and "" fill. A later duplicate replaces an earlier one.
        std::string mode = eq == std::string::npos ? item : item.substr(eq + 1);
        for (auto& c : network) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (auto& c : mode) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // An empty item (empty text, or a doubled or trailing comma), an unknown mode, or =MODE
        // without a name throws.
        if ((mode != "fill" && mode != "fail" && mode != "slow") || (eq != std::string::npos && network.empty()))
            throw std::invalid_argument("--ads wants fill, fail or slow, or NAME=MODE,..., not '" + text + "'");
        ads[network] = mode;
        // After the last item, comma equals the text size, so start goes past it and the loop
        // ends.
        start = comma + 1;
    }
    return ads;
}

}  // namespace

const RunOptions& Options::current() { return storage(); }
void Options::set(const RunOptions& options) { storage() = options; }

RunOptions RunOptions::parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // argv[0], the program name, is skipped.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args);
}

RunOptions RunOptions::parse(const std::vector<std::string>& args) {
    RunOptions o;
    // The device options are the system's to read; they are checked here only
    // for being well formed, so every unknown option is caught below.
    o.device = DeviceProfile::fromCommandLine(args);

    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only names starting with -- are split, at the first '=', so -h=x stays one unknown name.
        if (name.rfind("--", 0) == 0) {
            size_t eq = name.find('=');
            if (eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name = name.substr(0, eq);
            }
        }
        // Takes the inline value if there is one, else consumes the next argument by advancing i;
        // with no argument left it throws.
        auto value = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= args.size()) throw std::invalid_argument(name + " needs a value");
            return args[++i];
        };
        // A flag given as --flag=anything throws.
        auto flag = [&] {
            if (inlineValue) throw std::invalid_argument(name + " takes no value");
        };
        if (isDeviceOption(name)) {
            // The value is consumed so that it is not read as an option.
            value();
        } else if (name == "--storage") {
            o.storage = value();
            if (o.storage.empty()) throw std::invalid_argument("--storage needs a folder");
        } else if (name == "--zoom") {
            std::string v = value();
            double z = 0;
            // from_chars must consume the whole string: "1.5x" stops early and fails, as do values
            // outside 0.1 to 8.
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), z);
            if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(z) || z < 0.1 || z > 8)
                throw std::invalid_argument("--zoom wants a number from 0.1 to 8, not '" + v + "'");
            o.zoom = z;
        } else if (name == "--headless") {
            flag();
            o.headless = true;
        } else if (name == "--frames") {
            std::string v = value();
            long n = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // Zero, negative numbers or trailing text throw, so a stored count is at least 1.
            if (ec != std::errc() || end != v.data() + v.size() || n < 1)
                throw std::invalid_argument("--frames wants a whole number of at least 1, not '" + v + "'");
            o.frames = n;
        } else if (name == "--script") {
            o.script = value();
        } else if (name == "--screenshot") {
            o.screenshot = value();
        } else if (name == "--remote") {
            o.remote = value();
        } else if (name == "--ads") {
            o.ads = parseAds(value());
        } else if (name == "--metrics") {
            o.metrics = value();
            if (o.metrics.empty()) throw std::invalid_argument("--metrics needs a file");
        } else if (name == "--no-browser") {
            flag();
            o.noBrowser = true;
        } else if (name == "--help" || name == "-h") {
            // No value check here: --help=x also sets help.
            o.help = true;
        } else {
            // The message quotes the argument as given, including any =value.
            throw std::invalid_argument("unknown option '" + args[i] + "' (see --help)");
        }
    }
    return o;
}

std::string RunOptions::usage(const std::string& program) {
    return "usage: " + program + " [options]\n"
           "\n"
           "Device:\n"
           "  --device NAME       ios (default, 640x1136), android (720x1280, Escape is the back key)\n"
           "                      or desktop (640x960, mouse input); mobile devices get touch input\n"
           "  --screen WxH        the device's screen size in pixels\n"
           "  --language CODE     the device language (default zh-CN)\n"
           "\n"
           "Run:\n"
           "  --storage DIR       private storage folder; saved photos go to DIR/album\n"
           "  --zoom F            window scale, 0.1 to 8 (default: as large as fits the desktop)\n"
           "  --headless          no window: a virtual clock, frames as fast as the machine allows\n"
           "  --frames N          a headless run ends after N frames unless its script quits first\n"
           "                      (default: when the script is done, or after 60 frames without one)\n"
           "  --script FILE       drive the run with a script, one command a line:\n"
           "                        wait MS | tap X Y | drag X1 Y1 X2 Y2 MS | key back |\n"
           "                        deactivate | activate | shot PATH | quit\n"
           "                      (coordinates on the stage; a bad script stops the run with an error)\n"
           "  --screenshot PATH   write a PNG of the stage when the run ends\n"
           "  --remote URL        base address of the game's servers\n"
           "  --no-browser        never open links in a browser (they are logged)\n"
           "  --ads SETTING       how the simulated ad networks answer: fill (default), fail or slow,\n"
           "                      or per network: baidu=fail,gdt=slow (a bare mode: the others)\n"
           "  --metrics FILE      write the run's frame times, start-up moments and peak memory\n"
           "                      to FILE (JSON) when it ends\n"
           "  --help              this text\n";
}

}  // namespace rt
