/*
 * Builds and holds the emulated device profile. named() copies one of three fixed profiles, and
 * fromCommandLine() scans the arguments with takeOption, starts from the named device, then
 * overrides screen size and language once they pass their checks. The current profile lives in a
 * function-local static that starts as the iOS profile; setCurrentDevice copies a new one over it,
 * and a ResetStatic puts iOS back. Every bad value ends in std::invalid_argument naming the
 * option.
 */
#include "Device.h"

#include <cctype>

#include "ResetStatic.h"
#include "rt/core/Value.h"

namespace rt {

namespace {

// A function-local static is built on its first use, so currentDevice and setCurrentDevice work
// whichever caller reaches them first.
DeviceProfile& current() {
    static DeviceProfile profile = DeviceProfile::named("ios");
    return profile;
}

// Tests start from the default device again.
const ResetStatic resetsDevice{[] { setCurrentDevice(DeviceProfile::named("ios")); }};

// Handles both spellings of one option: "--screen 640x960" takes the next argument and advances i
// past it, so the caller's loop skips the value; "--screen=640x960" takes the text after '='.
// "--screenx" does not match, because the character after the name must be '='. A bare name as the
// last argument throws.
bool takeOption(const std::vector<std::string>& args, size_t& i, const std::string& name, std::string& value) {
    const std::string& a = args[i];
    if (a == name) {
        if (i + 1 >= args.size()) throw std::invalid_argument(name + " needs a value");
        value = args[++i];
        return true;
    }
    if (a.size() > name.size() && a.compare(0, name.size(), name) == 0 && a[name.size()] == '=') {
        value = a.substr(name.size() + 1);
        return true;
    }
    return false;
}

}  // namespace

DeviceProfile DeviceProfile::named(const std::string& device) {
    static const DeviceProfile known[] = {
        {.kind = DeviceKind::IOS, .name = "ios", .manufacturer = "Marbek iOS", .os = "iPhone OS 8.1 iPhone7,2",
         .version = "IOS 17,0,0,134", .cpuArchitecture = "ARM", .screenWidth = 640, .screenHeight = 1136, .screenDPI = 326},
        {.kind = DeviceKind::Android, .name = "android", .manufacturer = "Android Linux", .os = "Linux 3.4.67",
         .version = "AND 17,0,0,134", .cpuArchitecture = "ARM", .screenWidth = 720, .screenHeight = 1280, .screenDPI = 320},
        {.kind = DeviceKind::Desktop, .name = "desktop", .manufacturer = "Marbek Linux", .os = "Linux",
         .version = "LNX 17,0,0,134", .cpuArchitecture = "x86", .screenWidth = 640, .screenHeight = 960, .screenDPI = 96},
    };
    // Lowercasing lets "Android" match, while the error message still quotes the name as it was
    // given.
    const std::string n = asciiLower(device);
    for (const DeviceProfile& p : known)
        if (p.name == n) return p;
    throw std::invalid_argument("unknown device \"" + device + "\" for --device: use ios, android or desktop");
}

// Later options win: "--device ios --device desktop" gives desktop. The device name is checked
// only after the loop, and the screen and language overrides are applied after named(), whatever
// order they came in.
DeviceProfile DeviceProfile::fromCommandLine(const std::vector<std::string>& args) {
    std::string device = "ios", screen, language;
    bool hasScreen = false, hasLanguage = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string v;
        if (takeOption(args, i, "--device", v)) device = v;
        else if (takeOption(args, i, "--screen", v)) screen = v, hasScreen = true;
        else if (takeOption(args, i, "--language", v)) language = v, hasLanguage = true;
    }
    DeviceProfile p = named(device);
    // The flag, rather than an empty string, is what marks the option as given, so "--screen="
    // reaches parseScreenSize and is rejected instead of being ignored.
    if (hasScreen) std::tie(p.screenWidth, p.screenHeight) = parseScreenSize(screen);
    if (hasLanguage) p.language = checkLanguageCode(language);
    return p;
}

DeviceProfile DeviceProfile::fromCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 to skip argv[0], the program path.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return fromCommandLine(args);
}

// "640x1136" splits at index 3 into "640" and "1136". Text with no x, or with x first or last,
// fails. The digit check refuses signs and spaces that stoi would accept. The five-digit cap keeps
// stoi within int range before the 1..10000 test.
std::pair<int, int> parseScreenSize(const std::string& text) {
    const auto bad = [&] {
        return std::invalid_argument("bad screen size \"" + text + "\" for --screen: use WIDTHxHEIGHT, such as 640x1136");
    };
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) throw bad();
    int dims[2];
    const std::string parts[2] = {text.substr(0, x), text.substr(x + 1)};
    for (int k = 0; k < 2; ++k) {
        if (parts[k].size() > 5) throw bad();
        for (char c : parts[k])
            if (!std::isdigit(static_cast<unsigned char>(c))) throw bad();
        dims[k] = std::stoi(parts[k]);
        if (dims[k] < 1 || dims[k] > 10000) throw bad();
    }
    return {dims[0], dims[1]};
}

// "zh-CN" gives a primary of 2 letters, then '-' and "CN" of 2. "zh-" fails, because the subtag
// after '-' is empty. "e1" fails, because its primary is 1 letter. The code is answered unchanged,
// '_' included.
std::string checkLanguageCode(const std::string& code) {
    // A primary language of 2 or 3 letters, then optional subtags of 2 to 8 letters or digits.
    size_t i = 0, n = 0;
    bool ok = true;
    while (i < code.size() && std::isalpha(static_cast<unsigned char>(code[i]))) ++i, ++n;
    if (n < 2 || n > 3) ok = false;
    while (ok && i < code.size()) {
        if (code[i] != '-' && code[i] != '_') {
            ok = false;
            break;
        }
        ++i;
        n = 0;
        while (i < code.size() && std::isalnum(static_cast<unsigned char>(code[i]))) ++i, ++n;
        if (n < 2 || n > 8) ok = false;
    }
    if (!ok)
        throw std::invalid_argument("bad language code \"" + code + "\" for --language: use a code such as en or zh-CN");
    return code;
}

const DeviceProfile& currentDevice() { return current(); }

void setCurrentDevice(const DeviceProfile& profile) { current() = profile; }

}  // namespace rt
