// The application object: activation, keys, invoke, exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rt/system/InvokeEvent.h"
#include "rt/system/Keyboard.h"
#include "rt/system/KeyboardEvent.h"
#include "rt/system/Loop.h"
#include "rt/system/NativeApplication.h"

namespace {

// Resetting the loop also replaces the application object, so each test starts with a fresh one
// and no listeners.
struct NativeApplicationTest : ::testing::Test {
    rt::Loop& loop = rt::Loop::instance();
    std::vector<std::string> log;
    void SetUp() override { loop.resetForTests(); }
    void TearDown() override { loop.resetForTests(); }
};

TEST_F(NativeApplicationTest, IsOneObjectAndSendsActivationOnChangesOnly) {
    // nativeApplication() returns the same object until a loop reset.
    auto app = rt::NativeApplication::nativeApplication();
    EXPECT_EQ(app, rt::NativeApplication::nativeApplication());
    auto record = rt::fn([&](rt::Event& e) { log.push_back(e.type()); });
    app->addEventListener("activate", record);
    app->addEventListener("deactivate", record);
    // The object starts inactive, and only a change of state dispatches: true, true, false, false,
    // true gives three events.
    app->setActive(true);
    app->setActive(true);
    app->setActive(false);
    app->setActive(false);
    app->setActive(true);
    EXPECT_EQ((std::vector<std::string>{"activate", "deactivate", "activate"}), log);
}

TEST_F(NativeApplicationTest, KeyDownCarriesTheKeyCodeAndCanBePrevented) {
    auto app = rt::NativeApplication::nativeApplication();
    std::vector<uint32_t> codes;
    app->addEventListener("keyDown", rt::fn([&](rt::KeyboardEvent& e) {
                              codes.push_back(e.keyCode);
                              if (e.keyCode == rt::Keyboard::BACK) e.preventDefault();
                          }));
    // dispatchKeyDown returns false when a listener called preventDefault. This code is
    // Keyboard::BACK, so the listener prevents it; ESCAPE (27) is not prevented and gives true.
    EXPECT_FALSE(app->dispatchKeyDown(16777238));
    EXPECT_TRUE(app->dispatchKeyDown(rt::Keyboard::ESCAPE));
    EXPECT_EQ((std::vector<uint32_t>{16777238, 27}), codes);
}

TEST_F(NativeApplicationTest, InvokeArrivesOnTheLoopWithTheArguments) {
    auto app = rt::NativeApplication::nativeApplication();
    // invoke() only queues the event on the loop; it is dispatched during the next pump.
    app->invoke({"--device", "android"}, "/tmp");
    std::vector<std::string> args;
    // A listener added after invoke() but before the next frame still hears it.
    app->addEventListener("invoke", rt::fn([&](rt::InvokeEvent& e) {
                              args = e.arguments;
                              // The clone keeps the arguments, which read by name as one
                              // comma-joined text.
                              log.push_back(rt::Value(std::static_pointer_cast<rt::Event>(e.clone()))["arguments"].toString());
                          }));
    EXPECT_TRUE(args.empty());
    loop.pump();
    EXPECT_EQ((std::vector<std::string>{"--device", "android"}), args);
    EXPECT_EQ((std::vector<std::string>{"--device,android"}), log);
}

TEST_F(NativeApplicationTest, ExitAsksTheLoopToQuit) {
    // exit() hands its code to the loop's quit request.
    rt::NativeApplication::nativeApplication()->exit(3);
    EXPECT_TRUE(loop.quitRequested());
    EXPECT_EQ(3, loop.exitCode());
}

TEST_F(NativeApplicationTest, ResetGivesAFreshObject) {
    auto before = rt::NativeApplication::nativeApplication();
    before->addEventListener("activate", rt::fn([](rt::Event&) {}));
    loop.resetForTests();
    auto after = rt::NativeApplication::nativeApplication();
    EXPECT_NE(before, after);
    EXPECT_FALSE(after->hasEventListener("activate"));
    // An unknown idle mode name throws ArgumentError; an accepted one can be read back by name.
    EXPECT_THROW(after->setSystemIdleMode("sleepy"), rt::ArgumentError);
    after->setSystemIdleMode("keepAwake");
    EXPECT_EQ("keepAwake", rt::Value(after)["systemIdleMode"].toString());
}

}  // namespace
