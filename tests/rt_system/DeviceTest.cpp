// Device profiles and what Capabilities, Multitouch and the command line make of them.
#include <gtest/gtest.h>

#include <stdexcept>

#include "rt/core/Errors.h"
#include "rt/system/Capabilities.h"
#include "rt/system/Device.h"
#include "rt/system/Loop.h"
#include "rt/system/Multitouch.h"

namespace {

// The loop reset also restores the default device profile and input mode, as the last test checks.
struct DeviceTest : ::testing::Test {
    void SetUp() override { rt::Loop::instance().resetForTests(); }
    void TearDown() override { rt::Loop::instance().resetForTests(); }
};

// Used both for the manufacturer texts and for the error messages.
bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// After a reset, with no profile set, the default profile is the iOS one.
TEST_F(DeviceTest, TheDefaultIsTheIosProfile) {
    EXPECT_TRUE(contains(rt::Capabilities::manufacturer(), "iOS"));
    EXPECT_EQ("iPhone OS 8.1 iPhone7,2", rt::Capabilities::os());
    EXPECT_EQ(640, rt::Capabilities::screenResolutionX());
    EXPECT_EQ(1136, rt::Capabilities::screenResolutionY());
    EXPECT_EQ("zh-CN", rt::Capabilities::language());
    EXPECT_FALSE(rt::currentDevice().hasBackKey());
}

TEST_F(DeviceTest, ProfilesFromTheCommandLine) {
    struct Case {
        std::vector<std::string> args;
        bool iOS, android, touch, backKey;
        int w, h;
        const char* language;
    } cases[] = {
        {{}, true, false, true, false, 640, 1136, "zh-CN"},
        {{"--device", "android"}, false, true, true, true, 720, 1280, "zh-CN"},
        {{"--device=desktop", "--screen", "800x600"}, false, false, false, false, 800, 600, "zh-CN"},
        {{"--headless", "--device", "IOS", "--screen=640X960", "--language", "en"}, true, false, true, false, 640, 960, "en"},
    };
    // Options may be given as "--opt value" or "--opt=value". Device names and the x in a screen
    // size match in any case, and an unrelated flag such as --headless is passed over. The
    // language stays zh-CN unless --language is given, and --screen replaces the profile's own
    // size. setCurrentDevice makes Capabilities and Multitouch report from the new profile; the
    // desktop profile has no touch and no back key.
    for (auto& c : cases) {
        auto p = rt::DeviceProfile::fromCommandLine(c.args);
        rt::setCurrentDevice(p);
        const std::string m = rt::Capabilities::manufacturer();
        EXPECT_EQ(c.iOS, contains(m, "iOS")) << m;
        EXPECT_EQ(c.android, contains(m, "Android")) << m;
        EXPECT_EQ(c.touch, rt::Multitouch::supportsTouchEvents());
        EXPECT_EQ(c.backKey, p.hasBackKey());
        EXPECT_EQ(c.w, rt::Capabilities::screenResolutionX());
        EXPECT_EQ(c.h, rt::Capabilities::screenResolutionY());
        EXPECT_EQ(c.language, rt::Capabilities::language());
    }
}

TEST_F(DeviceTest, EachNamedProfileReportsItsOwnCapabilities) {
    struct Case {
        const char *given, *name;
        rt::DeviceKind kind;
        const char *manufacturer, *os, *version, *cpu;
        int w, h;
        double dpi;
    } cases[] = {
        {"ios", "ios", rt::DeviceKind::IOS, "Marbek iOS", "iPhone OS 8.1 iPhone7,2", "IOS 17,0,0,134", "ARM", 640, 1136, 326},
        {"Android", "android", rt::DeviceKind::Android, "Android Linux", "Linux 3.4.67", "AND 17,0,0,134", "ARM", 720, 1280, 320},
        {"DESKTOP", "desktop", rt::DeviceKind::Desktop, "Marbek Linux", "Linux", "LNX 17,0,0,134", "x86", 640, 960, 96},
    };
    // named() matches the name in any case and stores it in lower case. Each profile has its own
    // texts, size and DPI, but every one keeps the zh-CN language; the desktop size here is
    // 640x960.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        const auto p = rt::DeviceProfile::named(c.given);
        rt::setCurrentDevice(p);
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(c.name, p.name);
        EXPECT_EQ(c.manufacturer, rt::Capabilities::manufacturer());
        EXPECT_EQ(c.os, rt::Capabilities::os());
        EXPECT_EQ(c.version, rt::Capabilities::version());
        EXPECT_EQ(c.cpu, rt::Capabilities::cpuArchitecture());
        EXPECT_EQ(c.w, rt::Capabilities::screenResolutionX());
        EXPECT_EQ(c.h, rt::Capabilities::screenResolutionY());
        EXPECT_EQ(c.dpi, rt::Capabilities::screenDPI());
        EXPECT_EQ("zh-CN", rt::Capabilities::language());
    }
}

TEST_F(DeviceTest, BadValuesGiveMessagesNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--device", "windows"}, "--device"},
        {{"--device"}, "--device needs a value"},
        {{"--screen", "640"}, "--screen"},
        {{"--screen", "0x100"}, "--screen"},
        {{"--screen", "640x-1"}, "--screen"},
        {{"--screen=99999x100"}, "--screen"},
        {{"--language", "chinese!"}, "--language"},
        {{"--language", "z"}, "--language"},
    };
    // Each bad option must throw std::invalid_argument naming that option. The cases cover an
    // unknown device, a missing value, a size without a second number, a zero or negative side, a
    // side too large, and a language with bad characters or too short. ADD_FAILURE runs only if
    // parsing returned normally.
    for (auto& c : cases) {
        try {
            rt::DeviceProfile::fromCommandLine(c.args);
            ADD_FAILURE() << "accepted " << c.args.back();
        } catch (const std::invalid_argument& e) {
            EXPECT_TRUE(contains(e.what(), c.mentions)) << e.what();
        }
    }
}

// Touch events are active only when the input mode is touch points and the current device has a
// touch screen.
TEST_F(DeviceTest, MultitouchInputMode) {
    EXPECT_EQ("gesture", rt::Multitouch::inputMode());
    EXPECT_FALSE(rt::Multitouch::touchEventsActive());
    rt::Multitouch::setInputMode(rt::MultitouchInputMode::TOUCH_POINT);
    EXPECT_TRUE(rt::Multitouch::touchEventsActive());
    rt::setCurrentDevice(rt::DeviceProfile::named("desktop"));
    EXPECT_FALSE(rt::Multitouch::touchEventsActive());  // no touch screen: the mouse stays a mouse
    // The desktop profile reports no touch points at all.
    EXPECT_EQ(0, rt::Multitouch::maxTouchPoints());
    // A mode name outside the known ones throws ArgumentError.
    EXPECT_THROW(rt::Multitouch::setInputMode("pen"), rt::ArgumentError);
    rt::Loop::instance().resetForTests();
    EXPECT_EQ("gesture", rt::Multitouch::inputMode());
    EXPECT_TRUE(contains(rt::Capabilities::manufacturer(), "iOS"));
}

}  // namespace
