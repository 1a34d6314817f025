/*
 * Serves the push-notification extension on the desktop. Local notifications go into one
 * NotificationStore shared by all contexts and are delivered by a frame hook; remote push is
 * refused. State is process-wide: the store is made on first use, each context joins the list that
 * receives due notifications, and the hook is installed once and removed when the extension ends.
 */
#include "native/notification/PushNotificationNative.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "native/common/FreValues.h"
#include "native/common/JsonLines.h"
#include "native/notification/NotificationStore.h"
#include "rt/core/Trace.h"
#include "rt/system/Date.h"
#include "rt/system/Loop.h"

namespace marbek::native {

namespace {

// Shared by every context of the extension and reset to defaults when the extension ends; hook 0
// means no hook is installed.
struct State {
    std::unique_ptr<NotificationStore> store;
    std::vector<FREContext> contexts;
    rt::FrameHookId hook = 0;
    int32_t badge = 0;
    bool foreground = true;
};

State& state() {
    // Built on the first call.
    static State s;
    return s;
}

std::string quoted(const std::string& text) {
    // JSON string syntax escapes quotes, control characters and line breaks; invalid UTF-8 is
    // replaced.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The clock value is divided by 1000 and floored, so times before 1970 round down, not toward
// zero.
int64_t nowSeconds() { return static_cast<int64_t>(std::floor(rt::Date::now() / 1000)); }

std::string describe(const LocalNotification& n) {
    // Quoted, so that a text with line breaks cannot pass for other log lines.
    return quoted(n.title) + " " + quoted(n.message) + " (id " + std::to_string(n.id) + ", due at " +
           std::to_string(n.fireTime) + ")";
}

// Creates and loads the store on the first call and returns the same one afterwards.
NotificationStore& store() {
    State& s = state();
    if (!s.store) {
        s.store = std::make_unique<NotificationStore>(storagePath("notifications.json"));
        s.store->load();
        // What fell due while the program was not running was the device's to show, not the game's.
        for (const LocalNotification& n : s.store->takeDue(nowSeconds()))
            rt::trace("notification shown while the game was not running: " + describe(n));
    }
    return *s.store;
}

// Once a frame: only a comparison unless something is due.
void checkDue() {
    State& s = state();
    // Until a context has created the store, there is nothing to check.
    if (!s.store) return;
    const int64_t now = nowSeconds();
    // earliest is INT64_MAX when the list is empty, so this returns at once.
    if (now < s.store->earliest()) return;
    const std::vector<LocalNotification> due = s.store->takeDue(now);
    for (const LocalNotification& n : due) {
        rt::logError("notification: " + describe(n));
        const nlohmann::json data = {{"message", n.message}, {"title", n.title}, {"id", n.id}};
        // The event level carries the notification as JSON text, e.g.
        // {"id":7,"message":"Hi","title":"Game"}, with keys in sorted order.
        const std::string level = data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        // Every open context receives every due notification.
        for (FREContext ctx : s.contexts) sendStatus(ctx, "NOTIFICATION_RECEIVED_WHEN_IN_FOREGROUND", level);
    }
}

FREObject sendLocalNotification(FREContext, void*, uint32_t argc, FREObject argv[]) {
    LocalNotification n;
    n.message = argText(argc, argv, 0).value_or("");
    // The time arrives as seconds and is truncated to a whole number; missing arguments fall back
    // to empty texts and 0.
    n.fireTime = static_cast<int64_t>(argNumber(argc, argv, 1).value_or(0));
    n.title = argText(argc, argv, 2).value_or("");
    // Recurrence values other than 1 to 4 are stored but never repeat.
    n.recurrence = argInt(argc, argv, 3).value_or(0);
    n.id = argInt(argc, argv, 4).value_or(0);
    store().schedule(n);
    return nullptr;
}

FREObject cancelLocalNotification(FREContext, void*, uint32_t argc, FREObject argv[]) {
    // A missing id reads as 0, which cancels every pending notification.
    store().cancel(argInt(argc, argv, 0).value_or(0));
    return nullptr;
}

FREObject registerPush(FREContext ctx, void*, uint32_t, FREObject[]) {
    // Answers TOKEN_FAIL on the calling context at once.
    sendStatus(ctx, "TOKEN_FAIL", "no push service on this device");
    return nullptr;
}

FREObject setBadgeNb(FREContext, void*, uint32_t argc, FREObject argv[]) {
    state().badge = argInt(argc, argv, 0).value_or(0);
    return nullptr;
}

FREObject setIsAppInForeground(FREContext, void*, uint32_t argc, FREObject argv[]) {
    state().foreground = argBool(argc, argv, 0).value_or(true);
    return nullptr;
}

FREObject fetchStarterNotification(FREContext, void*, uint32_t, FREObject[]) { return nullptr; }

const FRENamedFunction kFunctions[] = {
    {u8("sendLocalNotification"), nullptr, sendLocalNotification},
    {u8("cancelLocalNotification"), nullptr, cancelLocalNotification},
    {u8("registerPush"), nullptr, registerPush},
    {u8("setBadgeNb"), nullptr, setBadgeNb},
    {u8("setIsAppInForeground"), nullptr, setIsAppInForeground},
    {u8("fetchStarterNotification"), nullptr, fetchStarterNotification},
};

void contextInit(void*, const uint8_t*, FREContext ctx, uint32_t* count, const FRENamedFunction** functions) {
    *count = sizeof(kFunctions) / sizeof(kFunctions[0]);
    *functions = kFunctions;
    State& s = state();
    s.contexts.push_back(ctx);
    // Creating the store here means notifications missed while the program was closed are traced
    // before any frame runs.
    store();
    // Only the first context installs the hook; later contexts find it already set.
    if (!s.hook) s.hook = rt::Loop::instance().addFrameHook(rt::FramePhase::Poll, checkDue, true);
}

void contextFinal(FREContext ctx) {
    auto& contexts = state().contexts;
    // The hook and store remain after the last context goes; only extensionFinal removes them.
    contexts.erase(std::remove(contexts.begin(), contexts.end(), ctx), contexts.end());
}

void extensionInit(void** data, FREContextInitializer* ctxInit, FREContextFinalizer* ctxFinal) {
    *data = nullptr;
    *ctxInit = contextInit;
    *ctxFinal = contextFinal;
}

// The extension goes (program end, tests): forget the list; the file keeps it.
void extensionFinal(void*) {
    State& s = state();
    if (s.hook) rt::Loop::instance().removeFrameHook(s.hook);
    // Resetting destroys the store object and clears the context list; the next context reloads
    // from the file.
    s = State{};
}

}  // namespace

void registerPushNotificationNative() {
    rt::registerNativeExtension("com.brightfield.PushNotification", extensionInit, extensionFinal);
}

}  // namespace marbek::native
