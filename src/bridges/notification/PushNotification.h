#pragma once
// The script side of the notification extension: local notifications
// (schedule, cancel), push registration, the badge, the foreground flag, and
// the native side's answers as PushNotificationEvents.
//
// On a device that is neither iOS nor Android every operation does nothing.
// On iOS and Android without a usable extension context an operation writes
// one debug line and does nothing.
//
// Fire times are whole seconds since 1970. They travel to the native side as
// a 32-bit int; a time outside that range (after 2038) is refused with a debug
// line rather than wrapped into a time in the past.
#include <cstdint>
#include <memory>
#include <string>

#include "rt/core/EventDispatcher.h"
#include "rt/core/Function.h"
#include "rt/extension/ExtensionContext.h"

namespace marbek {

class PushNotification : public rt::EventDispatcher {
public:
    static constexpr const char* EXTENSION_ID = "com.brightfield.PushNotification";
    static constexpr int32_t RECURRENCE_NONE = 0;
    static constexpr int32_t RECURRENCE_DAILY = 1;
    static constexpr int32_t RECURRENCE_WEEK = 2;
    static constexpr int32_t RECURRENCE_MONTH = 3;
    static constexpr int32_t RECURRENCE_YEAR = 4;
    static constexpr int32_t DEFAULT_LOCAL_NOTIFICATION_ID = 0;

    static std::shared_ptr<PushNotification> getInstance();
    // Refused ("This is a singleton, ...") once the bridge exists.
    PushNotification();

    std::string className() const override { return "PushNotification"; }

    bool isPushNotificationSupported() const;
    void registerForPushNotification(const rt::Value& projectId = nullptr);
    void setBadgeNumberValue(int32_t value);
    void sendLocalNotification(const std::string& message, int64_t timestamp, const std::string& title,
                               int32_t recurrenceType = RECURRENCE_NONE,
                               int32_t notificationId = DEFAULT_LOCAL_NOTIFICATION_ID);
    void cancelLocalNotification(int32_t notificationId = DEFAULT_LOCAL_NOTIFICATION_ID);
    void setIsAppInForeground(bool value);
    void addListenerForStarterNotifications(const rt::FunctionPtr& listener);

private:
    void connect();
    void onStatus(const rt::Value& event);
    void callNative(const char* function, const rt::Args& args);
};

}  // namespace marbek
