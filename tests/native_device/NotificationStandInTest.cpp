/*
 * Tests the notification bridge's on-device side under a pinned wall clock: local notifications
 * are kept in notifications.json in the storage folder, replaced by id, cancelled singly or all,
 * fired by the loop's clock and set aside when the file is damaged. SetUp pins the clock and
 * registers the native side; restart ends the native extensions, starts a new run on the same
 * folder and does both again, so a test sees what a later start of the program would. kept()
 * settles the pending write of the file before parsing it, so each check reads what the bridge
 * last kept.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "StandInFixture.h"
#include "bridges/notification/PushNotification.h"
#include "bridges/notification/PushNotificationEvent.h"
#include "native/notification/PushNotificationNative.h"
#include "rt/core/Function.h"
#include "rt/files/AtomicWriter.h"

using marbek::PushNotification;
using marbek::PushNotificationEvent;

namespace marbek::testing {
namespace {

constexpr double kNowMs = 1700000000000.0;  // 2023-11-14 22:13:20 UTC
// The same instant as kNowMs in whole seconds (1700000000000 / 1000); fire times are given and
// kept in seconds.
constexpr int64_t kNow = 1700000000;

class NotificationStandInTest : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        // Fire times below are kNow plus an offset, so pinning the wall clock makes which ones are
        // due exactly predictable.
        rt::Loop::instance().clock().setWallTime(kNowMs);
        marbek::native::registerPushNotificationNative();
    }
    // The program ends and starts again on the same storage folder.
    void restart() {
        // The native extensions end before the new run begins; the clock is then set again so the
        // new run starts at the same instant.
        rt::shutdownNativeExtensions();
        newRun();
        rt::Loop::instance().clock().setWallTime(kNowMs);
        marbek::native::registerPushNotificationNative();
    }
    nlohmann::json kept() const {
        rt::AtomicWriter::instance().settle(storage_ / "notifications.json");
        return nlohmann::json::parse(readText(storage_ / "notifications.json"))["notifications"];
    }
};

TEST_F(NotificationStandInTest, ScheduledNotificationsOutliveARestartUntilCancelled) {
    auto bridge = PushNotification::getInstance();
    // An empty title and the default recurrence and id.
    bridge->sendLocalNotification("明天再来玩", kNow + 86400, "");
    bridge->sendLocalNotification("免费金币", kNow + 600, "Marbek", PushNotification::RECURRENCE_NONE, 7);
    // Id 7 again with a later time: it replaces the entry at 600 rather than adding one, leaving
    // two entries, the id-7 one with fireTime kNow+900.
    bridge->sendLocalNotification("免费金币!", kNow + 900, "Marbek", PushNotification::RECURRENCE_NONE, 7);
    ASSERT_EQ(kept().size(), 2u) << "the same id replaces";
    EXPECT_EQ(kept()[0]["message"], "明天再来玩");
    EXPECT_EQ(kept()[0]["fireTime"], kNow + 86400);
    EXPECT_EQ(kept()[1]["title"], "Marbek");
    EXPECT_EQ(kept()[1]["fireTime"], kNow + 900);
    EXPECT_EQ(kept()[1]["id"], 7);

    restart();
    // The instance is fetched again after the restart; the one from before belongs to the ended
    // run.
    bridge = PushNotification::getInstance();
    bridge->cancelLocalNotification(7);
    ASSERT_EQ(kept().size(), 1u);
    EXPECT_EQ(kept()[0]["message"], "明天再来玩");
    // With no id, every kept notification is cancelled.
    bridge->cancelLocalNotification();
    EXPECT_TRUE(kept().empty());
}

TEST_F(NotificationStandInTest, ADueNotificationIsLoggedAndReportedWhileRunning) {
    auto bridge = PushNotification::getInstance();
    std::vector<std::string> heard;
    bridge->addEventListener(PushNotificationEvent::NOTIFICATION_RECEIVED_WHEN_IN_FOREGROUND_EVENT,
                             rt::fn([&heard](const rt::Value& e) {
                                 heard.push_back(e.as<PushNotificationEvent>()->parameters.get("message").toString());
                             }));
    // The title holds a newline; the log line quotes it and escapes it as \n, so a title cannot
    // start a line of its own in the trace.
    bridge->sendLocalNotification("once", kNow + 2, "t\nforged line");
    bridge->sendLocalNotification("daily", kNow + 3, "", PushNotification::RECURRENCE_DAILY);
    // After 1 s nothing is due (the earliest is at kNow+2), so nothing is logged yet.
    rt::Loop::instance().advance(1000);
    EXPECT_FALSE(trace.contains("notification:"));
    rt::Loop::instance().advance(3000);
    // After 4 s in all, both have fired, in order of fire time.
    EXPECT_EQ(heard, (std::vector<std::string>{"once", "daily"}));
    EXPECT_EQ(trace.count("notification: \"t\\nforged line\" \"once\""), 1u) << trace.text();
    ASSERT_EQ(kept().size(), 1u);
    EXPECT_EQ(kept()[0]["message"], "daily");
    // The one-off entry is dropped once fired, while the daily one is kept again one day (86400 s)
    // later.
    EXPECT_EQ(kept()[0]["fireTime"], kNow + 3 + 86400);
    rt::Loop::instance().advance(2000);
    // Two more seconds fire nothing more: the daily entry is now a day away.
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(NotificationStandInTest, WhatFellDueWhileTheGameWasClosedIsNotReportedToIt) {
    auto bridge = PushNotification::getInstance();
    bridge->sendLocalNotification("missed", kNow + 60, "");
    bridge->sendLocalNotification("later", kNow + 7200, "");
    restart();
    // An hour after kNow on the new run: "missed" (at +60 s) is past and "later" (at +7200 s) is
    // not.
    rt::Loop::instance().clock().setWallTime(kNowMs + 3600 * 1000.0);
    int heard = 0;
    bridge = PushNotification::getInstance();
    bridge->addEventListener(PushNotificationEvent::NOTIFICATION_RECEIVED_WHEN_IN_FOREGROUND_EVENT,
                             rt::fn([&heard] { ++heard; }));
    rt::Loop::instance().advance(1000);
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(trace.contains("notification: "));
    // What fell due while closed is only logged with its title and message, never sent to the
    // listener, and is removed from the file.
    EXPECT_TRUE(trace.contains("while the game was not running: \"\" \"missed\"")) << trace.text();
    ASSERT_EQ(kept().size(), 1u);
    EXPECT_EQ(kept()[0]["message"], "later");
}

TEST_F(NotificationStandInTest, PushRegistrationIsRefused) {
    auto bridge = PushNotification::getInstance();
    std::string error;
    bridge->addEventListener(PushNotificationEvent::PERMISSION_REFUSED_EVENT, rt::fn([&error](const rt::Value& e) {
                                 error = e.as<PushNotificationEvent>()->errorMessage.toString();
                             }));
    bridge->registerForPushNotification();
    // The refusal arrives as an event, so the loop is pumped before the error is read.
    pump();
    EXPECT_FALSE(error.empty());
}

TEST_F(NotificationStandInTest, DamagedFileIsSetAsideAndTheListStartsEmpty) {
    // Unparsable JSON is written before the bridge first reads the file.
    storage_.write("notifications.json", "[1,2");
    auto bridge = PushNotification::getInstance();
    EXPECT_TRUE(trace.contains("notifications.json is damaged")) << trace.text();
    // The damaged content is moved aside byte for byte, so nothing is lost, and the list starts
    // empty: after one send the file holds exactly one entry.
    EXPECT_EQ(readText(storage_ / "notifications.json.damaged"), "[1,2");
    bridge->sendLocalNotification("m", kNow + 10, "");
    EXPECT_EQ(kept().size(), 1u);
}

}  // namespace
}  // namespace marbek::testing
