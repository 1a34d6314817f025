/*
 * Bridges script calls to the notification extension through one extension context kept in a
 * per-bridge slot. getInstance builds the singleton through bridgeInstance, which runs connect.
 * connect creates the context only on a supported device and subscribes onStatus to its status
 * events. Each public operation returns early when unsupported, then hands its function name and
 * arguments to callNative, which discards any answer. onStatus turns status codes back into
 * PushNotificationEvents dispatched from this object.
 */
#include "bridges/notification/PushNotification.h"

#include <limits>

#include "bridges/common/BridgeCall.h"
#include "bridges/common/BridgeSlot.h"
#include "bridges/notification/PushNotificationEvent.h"
#include "rt/core/Errors.h"
#include "rt/core/Trace.h"
#include "rt/files/Json.h"
#include "rt/system/Loop.h"
#include "rt/system/StatusEvent.h"

namespace marbek {

namespace {

// Returns a reference to the slot, so the assignment in connect replaces the context that every
// later callNative uses.
rt::ExtensionContextPtr& extCtx() { return bridgeSlot<rt::ExtensionContext, PushNotification>(); }

// Maps the five notification codes to event types. Any other code yields null, which onStatus
// reads as not a notification.
const char* notificationEventType(const std::string& code) {
    if (code == "COMING_FROM_NOTIFICATION") return PushNotificationEvent::COMING_FROM_NOTIFICATION_EVENT;
    if (code == "APP_STARTING_FROM_NOTIFICATION") return PushNotificationEvent::APP_STARTING_FROM_NOTIFICATION_EVENT;
    if (code == "APP_BROUGHT_TO_FOREGROUND_FROM_NOTIFICATION")
        return PushNotificationEvent::APP_BROUGHT_TO_FOREGROUND_FROM_NOTIFICATION_EVENT;
    if (code == "APP_STARTED_IN_BACKGROUND_FROM_NOTIFICATION")
        return PushNotificationEvent::APP_STARTED_IN_BACKGROUND_FROM_NOTIFICATION_EVENT;
    if (code == "NOTIFICATION_RECEIVED_WHEN_IN_FOREGROUND")
        return PushNotificationEvent::NOTIFICATION_RECEIVED_WHEN_IN_FOREGROUND_EVENT;
    return nullptr;
}

}  // namespace

PushNotification::PushNotification() {
    // Throws once the slot already holds an instance, so only the first construction succeeds.
    if (bridgeSlot<PushNotification>()) throw rt::Error("This is a singleton, use getInstance, do not call the constructor directly");
}

std::shared_ptr<PushNotification> PushNotification::getInstance() {
    return bridgeInstance<PushNotification>(&PushNotification::connect);
}

void PushNotification::connect() {
    if (!isPushNotificationSupported()) return;
    extCtx() = rt::ExtensionContext::createExtensionContext(EXTENSION_ID, rt::Value(nullptr));
    // When creation fails the slot stays null and nothing listens for status events. Later calls
    // still go through callContext with that null context.
    if (extCtx()) extCtx()->addEventListener(rt::StatusEvent::STATUS, RT_METHOD(PushNotification, onStatus));
    else rt::trace("extCtx is null.");
}

bool PushNotification::isPushNotificationSupported() const { return mobileDevice(); }

void PushNotification::callNative(const char* function, const rt::Args& args) {
    rt::Value ignored;
    callContext(extCtx(), "PushNotification", function, args, ignored);
}

void PushNotification::registerForPushNotification(const rt::Value& projectId) {
    if (!isPushNotificationSupported()) return;
    // An undefined projectId is sent as null; any other value passes unchanged.
    callNative("registerPush", {projectId.isUndefined() ? rt::Value(nullptr) : projectId});
}

void PushNotification::setBadgeNumberValue(int32_t value) {
    if (!isPushNotificationSupported()) return;
    callNative("setBadgeNb", {rt::Value(value)});
}

void PushNotification::sendLocalNotification(const std::string& message, int64_t timestamp, const std::string& title,
                                             int32_t recurrenceType, int32_t notificationId) {
    if (!isPushNotificationSupported()) return;
    // Checks the 32-bit range before the cast. For example, 2147483648 (one past the int32
    // maximum) is traced and refused instead of being wrapped to a negative time.
    if (timestamp < std::numeric_limits<int32_t>::min() || timestamp > std::numeric_limits<int32_t>::max()) {
        rt::trace("PushNotification: fire time " + std::to_string(timestamp) +
                  " does not fit the notification's 32-bit time; not scheduled");
        return;
    }
    rt::Args args{rt::Value(message), rt::Value(static_cast<int32_t>(timestamp)), rt::Value(title),
                  rt::Value(recurrenceType)};
    // The default id 0 is left off, so the native side gets four arguments. A nonzero id is sent
    // as a fifth.
    if (notificationId != 0) args.emplace_back(notificationId);
    callNative("sendLocalNotification", args);
}

void PushNotification::cancelLocalNotification(int32_t notificationId) {
    if (!isPushNotificationSupported()) return;
    // Id 0 sends the call with no arguments at all; any other id is sent as the only argument.
    if (notificationId != 0) callNative("cancelLocalNotification", {rt::Value(notificationId)});
    else callNative("cancelLocalNotification", {});
}

void PushNotification::setIsAppInForeground(bool value) {
    if (!isPushNotificationSupported()) return;
    callNative("setIsAppInForeground", {rt::Value(value)});
}

void PushNotification::addListenerForStarterNotifications(const rt::FunctionPtr& listener) {
    if (!isPushNotificationSupported()) return;
    // The listener is added before the fetch, so an answer dispatched while the fetch runs already
    // finds it.
    addEventListener(PushNotificationEvent::APP_STARTING_FROM_NOTIFICATION_EVENT, listener);
    callNative("fetchStarterNotification", {});
}

void PushNotification::onStatus(const rt::Value& value) {
    if (!isPushNotificationSupported()) return;
    auto status = value.as<rt::StatusEvent>();
    if (!status) return;
    std::shared_ptr<PushNotificationEvent> event;
    if (status->code == "TOKEN_SUCCESS") {
        event = std::make_shared<PushNotificationEvent>(PushNotificationEvent::PERMISSION_GIVEN_WITH_TOKEN_EVENT);
        // For TOKEN_SUCCESS the status level is the device token.
        event->token = status->level;
    } else if (status->code == "TOKEN_FAIL") {
        event = std::make_shared<PushNotificationEvent>(PushNotificationEvent::PERMISSION_REFUSED_EVENT);
        // The error code is always the fixed text NativeCodeError; the native detail travels in
        // errorMessage.
        event->errorCode = "NativeCodeError";
        event->errorMessage = status->level;
    } else if (const char* type = notificationEventType(status->code)) {
        event = std::make_shared<PushNotificationEvent>(type);
        // If the JSON fails to parse, the failure is traced, parameters stays null, and the event
        // is still dispatched.
        try {
            event->parameters = rt::json::parse(status->level);
        } catch (const std::exception&) {
            rt::trace("[PushNotification Error]", "cannot parse the params string", status->level);
        }
    } else if (status->code == "LOGGING") {
        // LOGGING only traces and dispatches nothing. Unknown codes are dropped without a trace.
        rt::trace(status->toString(), status->level);
    }
    if (event) dispatchEvent(event);
}

}  // namespace marbek
