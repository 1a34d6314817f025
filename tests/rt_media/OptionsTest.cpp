// The command line: every option read, every malformed one refused with a
// message that names it.
#include <gtest/gtest.h>

#include "rt/shell/Options.h"

namespace {

// Both ways of giving a value, "--name=value" and "--name value", appear in one call. The screen
// value "320x480" is split into width and height. frames is optional, so the test asserts it is
// set before reading it.
TEST(RunOptions, ReadsTheRunAndDeviceOptions) {
    auto o = rt::RunOptions::parse({"--device=android", "--screen", "320x480", "--language", "en", "--storage=/tmp/s",
                                    "--zoom", "0.5", "--headless", "--frames", "12", "--script", "a.txt",
                                    "--screenshot", "b.png", "--remote", "http://127.0.0.1:9/", "--no-browser"});
    EXPECT_EQ(rt::DeviceKind::Android, o.device.kind);
    EXPECT_EQ(320, o.device.screenWidth);
    EXPECT_EQ(480, o.device.screenHeight);
    EXPECT_EQ("en", o.device.language);
    EXPECT_EQ("/tmp/s", o.storage);
    EXPECT_EQ(0.5, o.zoom);
    EXPECT_TRUE(o.headless);
    ASSERT_TRUE(o.frames);
    EXPECT_EQ(12, *o.frames);
    EXPECT_EQ("a.txt", o.script);
    EXPECT_EQ("b.png", o.screenshot);
    EXPECT_EQ("http://127.0.0.1:9/", o.remote);
    EXPECT_TRUE(o.noBrowser);
    EXPECT_FALSE(o.help);

    // With no arguments the defaults apply: an iOS device, not headless, and no frame limit.
    auto plain = rt::RunOptions::parse(std::vector<std::string>{});
    EXPECT_EQ(rt::DeviceKind::IOS, plain.device.kind);
    EXPECT_FALSE(plain.headless);
    EXPECT_FALSE(plain.frames);
}

// Each case must throw std::invalid_argument. A parse that returns instead is reported with the
// case's first argument.
TEST(RunOptions, RefusesMalformedOptions) {
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    // Covers an unknown option, a zero or non-numeric frame count, a zoom of 20, a missing value,
    // a value on a flag, an empty path, and an unrecognised device and screen.
    const Case cases[] = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "5x"}, "--frames"},
        {{"--zoom", "20"}, "--zoom"},
        {{"--zoom"}, "--zoom needs a value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--storage="}, "--storage"},
        {{"--device", "phone"}, "phone"},
        {{"--screen", "big"}, "big"},
    };
    for (const Case& c : cases) {
        try {
            rt::RunOptions::parse(c.args);
            ADD_FAILURE() << "accepted " << c.args[0];
        } catch (const std::invalid_argument& e) {
            // The check is a substring match, so the message may say more as long as it names the
            // option or the bad value.
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.expected)) << e.what();
        }
    }
}

}  // namespace
