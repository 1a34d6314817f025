// Local reminders as the notification stand-in keeps them in its file.
#include <cstdint>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "framework/data/JLanguageDatas.h"
#include "native/notification/NotificationStore.h"
#include "services/notification/JNotificationControl.h"

namespace marbek::testing {
namespace {

class NotificationTest : public ServicesTest {
protected:
    std::vector<native::LocalNotification> pending() const {
        native::NotificationStore file(storage / "notifications.json");
        file.load();
        return file.pending();
    }
};

// Activation: whatever was pending goes, and only the come-back reminder,
// one day ahead without a title, is left.
TEST_F(NotificationTest, ActivationReplacesEveryReminderByTheComeBackReminder) {
    const double now = 1765000000789;  // ms; the reminder counts whole seconds
    rt::Loop::instance().clock().setWallTime(now);
    auto reminders = ctrl->NotificationControl();
    reminders->initNotification();
    EXPECT_TRUE(pending().empty());
    reminders->sendLocalNotification("free coins ready", 1765000600, "");
    reminders->sendLocalNotification("another", 1765003600, "title");
    ASSERT_EQ(pending().size(), 2u);

    reminders->cancelLocalNotification();
    const auto left = pending();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].message, "come back");
    EXPECT_EQ(left[0].title, "");
    EXPECT_EQ(left[0].fireTime, int64_t{1765000000} + 86400);
    EXPECT_EQ(left[0].recurrence, 0);
}

TEST_F(NotificationTest, AMissingTextGivesAnEmptyReminderNotTheWordNull) {
    JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf("language"),
                              "<language><record><type>zh-CN</type></record></language>");
    JLanguageDatas::clear();
    ctrl->NotificationControl()->cancelLocalNotification();
    const auto left = pending();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].message, "");
}

// A day after an activation late on 19 January 2038 lies past what 32 bits
// of seconds hold. Wrapped, it would be a time long past and fire at once;
// kept in 64 bits it reaches the bridge as it is, which refuses it.
TEST_F(NotificationTest, FireTimesPast2038AreNeverWrappedIntoThePast) {
    rt::Loop::instance().clock().setWallTime(2147480000.0 * 1000);
    ctrl->NotificationControl()->sendLocalNotification("early", 2147480600, "");
    ctrl->NotificationControl()->cancelLocalNotification();
    EXPECT_TRUE(pending().empty());
    EXPECT_TRUE(trace.contains("2147566400")) << trace.text();  // the refused time, in full
}

}  // namespace
}  // namespace marbek::testing
