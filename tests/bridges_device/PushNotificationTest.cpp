/*
 * Tests PushNotification against a recording native side. It checks the arguments each call sends,
 * the refusal of fire times outside the 32-bit range, and how queued status events turn into typed
 * events on the next loop pump. It also covers the singleton guard, behaviour on desktop and
 * without a native side, and the starter-notification listener. SetUp registers a fresh recording
 * side under PushNotification::EXTENSION_ID and TearDown drops it.
 */
#include <gtest/gtest.h>

#include "support/NativeSideTest.h"
#include "support/RecordingNative.h"
#include "bridges/notification/PushNotification.h"
#include "bridges/notification/PushNotificationEvent.h"
#include "rt/core/Function.h"

using marbek::PushNotification;
using marbek::PushNotificationEvent;

namespace marbek::testing {
namespace {

// These are the native function names the bridge calls, and the recording side exports exactly
// these.
const std::vector<std::string> kPushFunctions = {"registerPush",         "setBadgeNb",
                                                 "sendLocalNotification", "cancelLocalNotification",
                                                 "setIsAppInForeground", "fetchStarterNotification"};

class PushNotificationTest : public NativeSideTest {
protected:
    void SetUp() override {
        NativeSideTest::SetUp();
        native_ = std::make_unique<RecordingNative>(PushNotification::EXTENSION_ID, kPushFunctions);
    }
    void TearDown() override {
        native_.reset();
        NativeSideTest::TearDown();
    }

    // Listens for every event type of the bridge and keeps the events.
    void listenAll(const std::shared_ptr<PushNotification>& bridge) {
        // The same listener_ is added for all seven types, so events_ keeps every dispatched event
        // in arrival order.
        for (const char* type : {PushNotificationEvent::PERMISSION_GIVEN_WITH_TOKEN_EVENT,
                                 PushNotificationEvent::PERMISSION_REFUSED_EVENT,
                                 PushNotificationEvent::COMING_FROM_NOTIFICATION_EVENT,
                                 PushNotificationEvent::APP_STARTING_FROM_NOTIFICATION_EVENT,
                                 PushNotificationEvent::APP_BROUGHT_TO_FOREGROUND_FROM_NOTIFICATION_EVENT,
                                 PushNotificationEvent::APP_STARTED_IN_BACKGROUND_FROM_NOTIFICATION_EVENT,
                                 PushNotificationEvent::NOTIFICATION_RECEIVED_WHEN_IN_FOREGROUND_EVENT})
            bridge->addEventListener(type, listener_);
    }

    std::unique_ptr<RecordingNative> native_;
    std::vector<std::shared_ptr<PushNotificationEvent>> events_;
    rt::FunctionPtr listener_ =
        rt::fn([this](const rt::Value& e) { events_.push_back(e.as<PushNotificationEvent>()); });
};

TEST_F(PushNotificationTest, CallsCarryTheirArgumentsAsTheNativeSideExpects) {
    auto bridge = PushNotification::getInstance();
    EXPECT_EQ(native_->contextTypes(), std::vector<std::string>{"<null>"});
    // Without a recurrence the call still sends 0 for it. The fifth argument, the id, goes out
    // only when given.
    bridge->sendLocalNotification("回来玩吧", 1700000000, "");
    bridge->sendLocalNotification("m", 1700000000, "t", PushNotification::RECURRENCE_DAILY, 7);
    bridge->cancelLocalNotification();
    // Passing 0 sends no argument, the same as giving no id, while 7 is sent.
    bridge->cancelLocalNotification(0);
    bridge->cancelLocalNotification(7);
    // No project sends null rather than leaving the argument out.
    bridge->registerForPushNotification();
    bridge->registerForPushNotification("project");
    bridge->setBadgeNumberValue(3);
    bridge->setIsAppInForeground(false);
    EXPECT_EQ(native_->lines(), (std::vector<std::string>{
                                    R"(sendLocalNotification("回来玩吧", 1700000000, "", 0))",
                                    R"(sendLocalNotification("m", 1700000000, "t", 1, 7))",
                                    "cancelLocalNotification()",
                                    "cancelLocalNotification()",
                                    "cancelLocalNotification(7)",
                                    "registerPush(null)",
                                    R"(registerPush("project"))",
                                    "setBadgeNb(3)",
                                    "setIsAppInForeground(false)",
                                }));
}

TEST_F(PushNotificationTest, FireTimesThatDoNotFitTheWireAreRefusedNotWrapped) {
    auto bridge = PushNotification::getInstance();
    // 2147483647 is the largest signed 32-bit value and goes out. One past either end is refused
    // and logged as not fitting, not wrapped.
    bridge->sendLocalNotification("last second", 2147483647LL, "");
    bridge->sendLocalNotification("after 2038", 2147483648LL, "");
    bridge->sendLocalNotification("far past", -2147483649LL, "");
    EXPECT_EQ(native_->lines(), std::vector<std::string>{R"(sendLocalNotification("last second", 2147483647, "", 0))"});
    EXPECT_EQ(trace.count("does not fit"), 2u) << trace.text();
}

TEST_F(PushNotificationTest, StatusEventsBecomeEventsWhenTheLoopDeliversThem) {
    auto bridge = PushNotification::getInstance();
    listenAll(bridge);
    native_->status("TOKEN_SUCCESS", "abc");
    native_->status("TOKEN_FAIL", "denied");
    // Five of these seven become events. LOGGING only writes its level to the trace, and UNKNOWN
    // is dropped.
    native_->status("COMING_FROM_NOTIFICATION", R"({"a":1})");
    native_->status("APP_STARTED_IN_BACKGROUND_FROM_NOTIFICATION", "not json");
    native_->status("NOTIFICATION_RECEIVED_WHEN_IN_FOREGROUND", "");
    native_->status("LOGGING", "native line");
    native_->status("UNKNOWN", "x");
    EXPECT_TRUE(events_.empty());
    // Nothing reaches listeners inside status(); the queued events are delivered during the pumped
    // frames.
    pump(3);
    ASSERT_EQ(events_.size(), 5u);

    EXPECT_EQ(events_[0]->type(), "permissiongivenwithtokenevent");
    EXPECT_EQ(events_[0]->token.toString(), "abc");
    // TOKEN_FAIL carries its level as errorMessage under the fixed code NativeCodeError, and no
    // token.
    EXPECT_EQ(events_[1]->type(), "permissionRefusedEvent");
    EXPECT_EQ(events_[1]->errorCode.toString(), "NativeCodeError");
    EXPECT_EQ(events_[1]->errorMessage.toString(), "denied");
    EXPECT_TRUE(events_[1]->token.isNull());
    EXPECT_EQ(events_[2]->type(), "comingFromNotificationEvent");
    EXPECT_EQ(events_[2]->parameters.get("a").toInt32(), 1);
    EXPECT_EQ(events_[3]->type(), "StartedInBackgroundFromNotificationEvent");
    // Unparsable and empty levels give null parameters, each with one parse-error line.
    EXPECT_TRUE(events_[3]->parameters.isNull());
    EXPECT_EQ(events_[4]->type(), "NotificationReceivedWhenInForegroundEvent");
    EXPECT_TRUE(events_[4]->parameters.isNull());
    EXPECT_EQ(trace.count("[PushNotification Error] cannot parse the params string"), 2u) << trace.text();
    EXPECT_TRUE(trace.contains("native line"));
}

TEST_F(PushNotificationTest, SingletonRefusesASecondConstruction) {
    auto bridge = PushNotification::getInstance();
    try {
        // Constructing a bridge directly while an instance exists throws rt::Error. The first
        // instance survives, as the last check shows.
        PushNotification second;
        FAIL() << "a second bridge was made";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "This is a singleton, use getInstance, do not call the constructor directly");
    }
    EXPECT_EQ(PushNotification::getInstance(), bridge);
}

TEST_F(PushNotificationTest, DesktopDoesNothingAndAMissingContextWritesOneLinePerCall) {
    useDevice("desktop");
    auto bridge = PushNotification::getInstance();
    int heard = 0;
    // On desktop the starter listener is not registered and no context is made.
    bridge->addListenerForStarterNotifications(rt::fn([&heard] { ++heard; }));
    bridge->sendLocalNotification("m", 1, "");
    EXPECT_EQ(native_->contextsMade(), 0);
    EXPECT_FALSE(bridge->hasEventListener(PushNotificationEvent::APP_STARTING_FROM_NOTIFICATION_EVENT));

    native_.reset();
    // With no native side the new bridge logs that its context is null. Each later call then
    // writes one no-extension-context line instead of throwing.
    rt::Loop::instance().resetForTests();  // iOS again, without a native side
    bridge = PushNotification::getInstance();
    EXPECT_TRUE(trace.contains("extCtx is null."));
    trace.clear();
    EXPECT_NO_THROW(bridge->sendLocalNotification("m", 1, ""));
    EXPECT_NO_THROW(bridge->cancelLocalNotification());
    EXPECT_EQ(trace.count("no extension context"), 2u) << trace.text();
}

TEST_F(PushNotificationTest, StarterListenerHearsTheStartingNotification) {
    auto bridge = PushNotification::getInstance();
    std::vector<std::string> heard;
    bridge->addListenerForStarterNotifications(
        rt::fn([&heard](const rt::Value& e) { heard.push_back(e.get("type").toString()); }));
    // Adding the starter listener immediately asks the native side for the starting notification.
    EXPECT_EQ(native_->lines(), std::vector<std::string>{"fetchStarterNotification()"});
    // APP_STARTING_FROM_NOTIFICATION reaches that listener as startingFromNotificationEvent after
    // the pump.
    native_->status("APP_STARTING_FROM_NOTIFICATION", "{}");
    pump();
    EXPECT_EQ(heard, std::vector<std::string>{"startingFromNotificationEvent"});
}

}  // namespace
}  // namespace marbek::testing
