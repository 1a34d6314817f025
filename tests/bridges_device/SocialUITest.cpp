/*
 * Tests the SocialUI bridge against a RecordingNative registered under its extension id with the
 * six functions it calls. Each test runs on NativeSideTest's fixture, which supplies pump,
 * useDevice and trace, and gets a fresh recorder that TearDown destroys before the base tears
 * down. The tests cover support derived from the device's system text, where service types are
 * checked, results following native answers, status codes turned into complete, cancel or error
 * events, and behaviour with no native side registered.
 */
#include <gtest/gtest.h>

#include "support/NativeSideTest.h"
#include "support/RecordingNative.h"
#include "bridges/social/SocialServiceType.h"
#include "bridges/social/SocialUI.h"
#include "rt/core/Function.h"
#include "rt/system/ErrorEvent.h"

using marbek::SocialUI;

namespace marbek::testing {
namespace {

// The recorder's table holds only these names, so every function the bridge calls has to be listed
// here.
const std::vector<std::string> kSocialFunctions = {"buildComposeView", "addImage", "addURL",
                                                   "setMessage",       "clear",    "launch"};

class SocialUITest : public NativeSideTest {
protected:
    void SetUp() override {
        NativeSideTest::SetUp();
        // Created after the base SetUp, so the id is registered before any test makes a context.
        native_ = std::make_unique<RecordingNative>(SocialUI::EXTENSION_ID, kSocialFunctions);
    }
    void TearDown() override {
        native_.reset();
        NativeSideTest::TearDown();
    }
    // An iOS device whose system reads `os`.
    static void useOS(const std::string& os) {
        // Starts from the named ios profile and replaces only its os text, so support depends on
        // that text alone.
        rt::DeviceProfile p = rt::DeviceProfile::named("ios");
        p.os = os;
        rt::setCurrentDevice(p);
    }
    std::unique_ptr<RecordingNative> native_;
};

TEST_F(SocialUITest, SupportIsReadFromTheSystemVersionOnce) {
    // Versions 6.0 and later are supported; 5.1.1, a missing version, an unparsable one and a
    // non-iOS system are not.
    const std::pair<const char*, bool> cases[] = {
        {"iPhone OS 8.1 iPhone7,2", true}, {"iPhone OS 10.3 iPhone9,1", true}, {"iPhone OS 6.0", true},
        {"iPhone OS 5.1.1 iPhone4,1", false}, {"iPhone OS", false},        {"iPhoneOSx.y", false},
        {"Linux 3.4.67", false},
    };
    for (const auto& [os, want] : cases) {
        // Resetting the loop drops the once-read support value, so each case reads its own os
        // text.
        rt::Loop::instance().resetForTests();
        useOS(os);
        EXPECT_EQ(SocialUI::isSupported(), want) << os;
        useOS(want ? "Linux" : "iPhone OS 9.0");  // read once: a change later does not count
        EXPECT_EQ(SocialUI::isSupported(), want) << os;
    }
}

// On a supported device a lower-case name is refused with ArgumentError id 1. The FACEBOOK
// constant instead makes a context of type SocialUI and sends the display name to
// buildComposeView. On android an unknown type is accepted, but its calls answer false and reach
// no native function.
TEST_F(SocialUITest, ServiceTypeIsCheckedOnlyWhereSharingIsSupported) {
    try {
        SocialUI::make("facebook");
        FAIL() << "a lower-case type was accepted";
    } catch (const rt::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Unsupported social service type facebook");
        EXPECT_EQ(e.errorID(), 1);
    }
    auto share = SocialUI::make(marbek::SocialServiceType::FACEBOOK);
    EXPECT_EQ(native_->contextTypes().back(), "SocialUI");
    EXPECT_EQ(native_->lines().back(), R"(buildComposeView("Facebook"))");

    // Clears the cached support answer before switching to the android profile.
    rt::Loop::instance().resetForTests();
    useDevice("android");
    native_->clearCalls();
    auto other = SocialUI::make("nonsense");
    EXPECT_FALSE(other->addURL("http://x"));
    other->launch();
    EXPECT_TRUE(native_->lines().empty());
}

// Results follow the native Boolean answers, and the arguments of clear trace an image flag and a
// URL flag. After a failed addImage and a successful addURL, clear sends false, true. After both
// succeed it sends true, true. A failed clear keeps the flags, so the next clear again sends true,
// true. A successful clear resets them, so the last one sends false, false.
TEST_F(SocialUITest, FlagsFollowSuccessfulAddsAndClears) {
    auto share = SocialUI::make(marbek::SocialServiceType::TWITTER);
    auto bitmap = std::make_shared<rt::BitmapData>(4, 3);
    native_->answer("addImage", NativeAnswer::of(false));
    native_->answer("addURL", NativeAnswer::of(true));
    native_->answer("clear", NativeAnswer::of(true));
    EXPECT_FALSE(share->addImage(bitmap));
    EXPECT_TRUE(share->addURL("http://x"));
    EXPECT_TRUE(share->clear());
    native_->answer("addImage", NativeAnswer::of(true));
    EXPECT_TRUE(share->addImage(bitmap));
    EXPECT_TRUE(share->addURL("http://y"));
    native_->answer("clear", NativeAnswer::of(false));
    EXPECT_FALSE(share->clear());
    native_->answer("clear", NativeAnswer::of(true));
    EXPECT_TRUE(share->clear());
    EXPECT_TRUE(share->clear());
    native_->answer("setMessage", NativeAnswer::of(1));  // not the Boolean true
    EXPECT_FALSE(share->setMessage("hi"));
    share->launch();
    EXPECT_EQ(native_->lines(), (std::vector<std::string>{
                                    R"(buildComposeView("Twitter"))",
                                    R"(addImage({"bitmap":[4,3]}))",
                                    R"(addURL("http://x"))",
                                    "clear(false, true)",
                                    R"(addImage({"bitmap":[4,3]}))",
                                    R"(addURL("http://y"))",
                                    "clear(true, true)",
                                    "clear(true, true)",
                                    "clear(false, false)",
                                    R"(setMessage("hi"))",
                                    "launch()",
                                }));
}

// Each known status code becomes one event on the share object: finished gives complete and
// cancelled gives cancel. The account code gives an ErrorEvent with id 1 naming the service, and
// failed gives an ErrorEvent with id 2. An unknown code gives nothing, and no event arrives before
// pumping.
TEST_F(SocialUITest, OutcomesArriveAsEventsOfTheShareObject) {
    auto share = SocialUI::make(marbek::SocialServiceType::TWITTER);
    std::vector<std::string> got;
    auto record = rt::fn([&got](const rt::Value& e) {
        std::string line = e.get("type").toString();
        // Error events add their text and id, so the expected lines check both.
        if (auto err = e.as<rt::ErrorEvent>()) line += " " + err->text + " #" + std::to_string(err->errorID());
        got.push_back(line);
    });
    for (const char* type : {"complete", "cancel", "error"}) share->addEventListener(type, record);
    native_->status("MessageDialogFinishedEvent", "");
    native_->status("MessageDialogCancelledEvent", "");
    native_->status("MessageAccoutNotReady", "");
    native_->status("MessageDialogFailedEvent", "");
    native_->status("Other", "");
    pump(2);
    EXPECT_EQ(got, (std::vector<std::string>{"complete", "cancel", "error Account not configured for Twitter #1",
                                             "error Failed to get a response #2"}));
}

// With the recorder destroyed no extension is registered. Even so, make still returns an object on
// the fixture's default device. addURL answers false, launch does not throw, and the trace holds
// the missing-context note three times.
TEST_F(SocialUITest, SupportedDeviceWithoutTheExtensionAnswersFalse) {
    native_.reset();
    auto share = SocialUI::make(marbek::SocialServiceType::SINAWEIBO);
    EXPECT_FALSE(share->addURL("http://x"));
    EXPECT_NO_THROW(share->launch());
    EXPECT_EQ(trace.count("no extension context"), 3u) << trace.text();
}

}  // namespace
}  // namespace marbek::testing
