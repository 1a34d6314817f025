#pragma once
// The emulated device. The game behaves differently on iOS, Android and the
// desktop, and reads which one it is on from Capabilities (manufacturer, os,
// screen, language). A profile is chosen on the command line:
//
//   --device ios       (default) manufacturer "Marbek iOS", os "iPhone OS 8.1 iPhone7,2",
//                      screen 640 x 1136, touch input
//   --device android   manufacturer "Android Linux", os "Linux 3.4.67", screen 720 x 1280,
//                      touch input, a back key (16777238)
//   --device desktop   manufacturer "Marbek Linux", os "Linux", screen 640 x 960, mouse input
//   --screen WxH       overrides the profile's screen (each side 1 .. 10000)
//   --language CODE    Capabilities.language (default "zh-CN"): "en", "zh-CN", "pt-BR"...
//
// Options may be written "--device android" or "--device=android". A bad value
// throws std::invalid_argument with a message fit to print as it stands.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace rt {

enum class DeviceKind { IOS, Android, Desktop };

struct DeviceProfile {
    DeviceKind kind = DeviceKind::IOS;
    std::string name = "ios";  // as given to --device
    std::string manufacturer;
    std::string os;
    std::string version;     // Capabilities.version, e.g. "IOS 17,0,0,134"
    std::string cpuArchitecture;
    int screenWidth = 0;     // pixels, portrait
    int screenHeight = 0;
    double screenDPI = 0;
    std::string language = "zh-CN";

    bool isMobile() const { return kind != DeviceKind::Desktop; }
    // Mobile devices deliver the mouse as touch input.
    bool touchScreen() const { return isMobile(); }
    bool hasBackKey() const { return kind == DeviceKind::Android; }

    // The profile of a device name ("ios", "android", "desktop"; any case).
    static DeviceProfile named(const std::string& device);
    // The profile from the command line: reads --device, --screen and --language,
    // leaves every other argument alone.
    static DeviceProfile fromCommandLine(const std::vector<std::string>& args);
    static DeviceProfile fromCommandLine(int argc, const char* const* argv);
};

// "640x1136" (also "640X1136") to {640, 1136}; std::invalid_argument otherwise.
std::pair<int, int> parseScreenSize(const std::string& text);
// Checks a language code ("en", "zh-CN", "zh-Hant"); answers it, or throws std::invalid_argument.
std::string checkLanguageCode(const std::string& code);

// The device the runtime emulates (the iOS profile until set).
const DeviceProfile& currentDevice();
void setCurrentDevice(const DeviceProfile& profile);

}  // namespace rt
