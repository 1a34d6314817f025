/*
 * Script side of the analytics extension. The constructor creates the context and fixes whether
 * the bridge is supported; each public method checks isSupported, then sends one named call
 * through send. A few settings are kept locally, but only when their call was made, and setup
 * calls are ignored once startSession has succeeded, until endSession succeeds.
 */
#include "bridges/flurry/Flurry.h"

#include "bridges/common/BridgeCall.h"
#include "bridges/common/BridgeSlot.h"
#include "bridges/flurry/NativeMethods.h"
#include "rt/core/Trace.h"
#include "rt/system/Loop.h"

namespace marbek {

std::shared_ptr<Flurry> Flurry::getInstance() {
    // No set-up step: the constructor already creates the context.
    return bridgeInstance<Flurry>();
}

Flurry::Flurry() {
    extensionContext = rt::ExtensionContext::createExtensionContext(EXTENSION_ID, rt::Value(nullptr));
    // Decided once: a later dispose does not change it, so calls still pass isSupported and are
    // then skipped by callContext.
    _isSupported = mobileDevice() && extensionContext != nullptr;
}

bool Flurry::isSupported() const {
    // Traces on every check that fails, so an unsupported bridge writes one line per operation.
    if (!_isSupported) rt::trace("flurry ane not support ");
    return _isSupported;
}

bool Flurry::send(const char* function, const rt::Args& args) {
    rt::Value ignored;
    return callContext(extensionContext, "Flurry", function, args, ignored);
}

void Flurry::setAppVersion(const std::string& version) {
    // Session setup is ignored while a session is running.
    if (!isSupported() || _sessionStarted) return;
    send(NativeMethods::setAppVersion, {rt::Value(version)});
}

rt::Value Flurry::flurryAgentVersion() {
    if (!isSupported()) return "0";
    rt::Value answer;
    // A disposed context also answers "0", like an unsupported device.
    if (!callContext(extensionContext, "Flurry", NativeMethods::getFlurryAgentVersion, {}, answer)) return "0";
    return answer.isString() ? answer : rt::Value(nullptr);
}

void Flurry::setSessionContinueSeconds(int seconds) {
    if (!isSupported() || _sessionStarted) return;
    // The local copy changes only when the call was made, so the getter reflects what was sent.
    if (send(NativeMethods::setSessionContinueSeconds, {rt::Value(seconds)})) _sessionContinueSeconds = seconds;
}

void Flurry::setReportLocationEnabled(bool value) {
    if (!isSupported() || _sessionStarted) return;
    if (send(NativeMethods::setReportLocationEnabled, {rt::Value(value)})) _reportLocationEnabled = value;
}

void Flurry::startSession(const std::string& id) {
    if (!isSupported()) return;
    // The session flag follows the call, not the native side's answer.
    if (send(NativeMethods::startSession, {rt::Value(id)})) _sessionStarted = true;
}

void Flurry::endSession() {
    if (!isSupported()) return;
    if (send(NativeMethods::endSession, {})) _sessionStarted = false;
}

void Flurry::sendEvent(const char* function, const std::string& eventName, const rt::Value& parameters) {
    if (!isSupported()) return;
    // Parameters that read false, such as null, send the event name alone.
    if (!parameters.toBoolean()) {
        send(function, {rt::Value(eventName)});
        return;
    }
    // {a: 1, b: null} becomes ["a", "1", "b", "null"]; a value that reads true but is no object
    // sends an empty list.
    auto list = rt::Array::make();
    if (auto object = parameters.object()) {
        for (const std::string& key : object->keys()) {
            list->push(rt::Value(key));
            list->push(rt::Value(object->get(key).toString()));
        }
    }
    send(function, {rt::Value(eventName), rt::Value(list)});
}

void Flurry::logEvent(const std::string& eventName, const rt::Value& parameters) {
    sendEvent(NativeMethods::logEvent, eventName, parameters);
}

void Flurry::startTimedEvent(const std::string& eventName, const rt::Value& parameters) {
    sendEvent(NativeMethods::startTimedEvent, eventName, parameters);
}

void Flurry::endTimedEvent(const std::string& eventName, const rt::Value& parameters) {
    sendEvent(NativeMethods::endTimedEvent, eventName, parameters);
}

void Flurry::logError(const std::string& errorId, const std::string& message) {
    if (!isSupported()) return;
    send(NativeMethods::logError, {rt::Value(errorId), rt::Value(message)});
}

void Flurry::setUserId(const std::string& id) {
    if (!isSupported()) return;
    send(NativeMethods::setUserId, {rt::Value(id)});
}

void Flurry::setUserAge(int age) {
    if (!isSupported()) return;
    send(NativeMethods::setUserAge, {rt::Value(age)});
}

void Flurry::setUserGender(const std::string& gender) {
    if (!isSupported()) return;
    // Any other gender text is dropped silently, without a trace.
    if (gender != GENDER_MALE && gender != GENDER_FEMALE) return;
    send(NativeMethods::setUserGender, {rt::Value(gender)});
}

void Flurry::setLocation(double latitude, double longitude, double horizontalAccuracy, double verticalAccuracy) {
    if (!isSupported()) return;
    send(NativeMethods::setLocation,
         {rt::Value(latitude), rt::Value(longitude), rt::Value(horizontalAccuracy), rt::Value(verticalAccuracy)});
}

void Flurry::setLoggingEnabled(bool value) {
    if (!isSupported()) return;
    if (send(NativeMethods::setEventLoggingEnabled, {rt::Value(value)})) _eventLoggingEnabled = value;
}

void Flurry::dispose() {
    // A second dispose finds no context and does nothing.
    if (!extensionContext) return;
    extensionContext->dispose();
    extensionContext = nullptr;
}

}  // namespace marbek
