#include "services/notification/JNotificationControl.h"

#include <cmath>
#include <exception>

#include "bridges/notification/PushNotification.h"
#include "framework/system/JControlManager.h"
#include "framework/data/JLanguageDatas.h"
#include "rt/core/Trace.h"
#include "rt/system/Date.h"

namespace marbek {

std::shared_ptr<JNotificationControl> JControlManager::NotificationControl() {
    return getObject<JNotificationControl>();
}

void JNotificationControl::initNotification() {}

void JNotificationControl::cancelLocalNotification() {
    PushNotification::getInstance()->cancelLocalNotification(PushNotification::DEFAULT_LOCAL_NOTIFICATION_ID);
    // A texts file without the key gives an empty reminder, not the word
    // "null"; one that cannot be read does too, rather than leaving the
    // player with no reminder at all after the cancel above.
    std::string message;
    try {
        const rt::Value text = JLanguageDatas::getLanguage(JLanguageDatas::NOTIFICATION_1);
        if (!text.isNullish()) message = text.toString();
    } catch (const std::exception& e) {
        rt::logError(std::string("Come-back reminder without its text: ") + e.what());
    }
    const auto now = static_cast<int64_t>(std::floor(rt::Date::now() / 1000));
    sendLocalNotification(message, now + ONE_DAY_SECONDS, "");
}

void JNotificationControl::sendLocalNotification(const std::string& message, int64_t timestamp,
                                                 const std::string& title) {
    PushNotification::getInstance()->sendLocalNotification(message, timestamp, title, PushNotification::RECURRENCE_NONE,
                                                           PushNotification::DEFAULT_LOCAL_NOTIFICATION_ID);
}

}  // namespace marbek
