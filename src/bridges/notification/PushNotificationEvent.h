/*
 * Carries one answer from the notification extension to script listeners. The type says which
 * answer it is. The four payload fields start null, and the sender fills only those that fit the
 * type.
 */
#pragma once
// The notification bridge's event: a device token, a refusal with its error,
// or a notification's data (parsed from JSON) in `parameters`. Members are
// null until set.
#include <memory>
#include <string>

#include "rt/core/Event.h"

namespace marbek {

class PushNotificationEvent : public rt::Event {
public:
    static constexpr const char* PERMISSION_GIVEN_WITH_TOKEN_EVENT = "permissiongivenwithtokenevent";
    static constexpr const char* PERMISSION_REFUSED_EVENT = "permissionRefusedEvent";
    static constexpr const char* COMING_FROM_NOTIFICATION_EVENT = "comingFromNotificationEvent";
    static constexpr const char* APP_STARTING_FROM_NOTIFICATION_EVENT = "startingFromNotificationEvent";
    static constexpr const char* APP_BROUGHT_TO_FOREGROUND_FROM_NOTIFICATION_EVENT =
        "BroughtToForegroundFromNotificationEvent";
    static constexpr const char* APP_STARTED_IN_BACKGROUND_FROM_NOTIFICATION_EVENT =
        "StartedInBackgroundFromNotificationEvent";
    static constexpr const char* NOTIFICATION_RECEIVED_WHEN_IN_FOREGROUND_EVENT =
        "NotificationReceivedWhenInForegroundEvent";

    explicit PushNotificationEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : rt::Event(std::move(type), bubbles, cancelable) {}

    std::string className() const override { return "PushNotificationEvent"; }
    std::shared_ptr<rt::Event> clone() const override;

    // token is set for PERMISSION_GIVEN_WITH_TOKEN_EVENT, and errorCode and errorMessage for
    // PERMISSION_REFUSED_EVENT. parameters is set for the five notification types and stays null
    // when their JSON fails to parse.
    rt::Value token = nullptr;
    rt::Value errorCode = nullptr;
    rt::Value errorMessage = nullptr;
    rt::Value parameters = nullptr;

protected:
    // Serves token, errorCode, errorMessage and parameters by name; other names fall through to
    // rt::Event.
    bool getBuiltin(std::string_view name, rt::Value& out) const override;
};

}  // namespace marbek
