#pragma once
// The script side of the event analytics extension: the session, session
// settings, named and timed events with parameters, errors and user data,
// each one named native call. No events come back.
//
// Unsupported (not iOS or Android, or no extension): every operation writes
// "flurry ane not support " and sends nothing; the agent version is "0".
// Event parameters travel as a flat array of texts: key, value, key, value...
// in the object's order (null values as "null"); no object sends the name alone.
// After dispose() the bridge has no context: calls are not made and each
// writes one debug line, answering what an unsupported bridge answers.
#include <memory>
#include <string>

#include "rt/core/Value.h"
#include "rt/extension/ExtensionContext.h"

namespace marbek {

class Flurry {
public:
    static constexpr const char* EXTENSION_ID = "so.vemb.platform.Flurry";
    static constexpr const char* GENDER_MALE = "m";
    static constexpr const char* GENDER_FEMALE = "f";

    static std::shared_ptr<Flurry> getInstance();

    bool isSupported() const;
    void setAppVersion(const std::string& version);
    // The library's version text, null for an answer that is no text, "0" unsupported.
    rt::Value flurryAgentVersion();
    int sessionContinueSeconds() const { return _sessionContinueSeconds; }
    void setSessionContinueSeconds(int seconds);
    bool reportLocationEnabled() const { return _reportLocationEnabled; }
    void setReportLocationEnabled(bool value);
    void startSession(const std::string& id);
    void endSession();
    void logEvent(const std::string& eventName, const rt::Value& parameters = nullptr);
    void logError(const std::string& errorId, const std::string& message);
    void startTimedEvent(const std::string& eventName, const rt::Value& parameters = nullptr);
    void endTimedEvent(const std::string& eventName, const rt::Value& parameters = nullptr);
    void setUserId(const std::string& id);
    void setUserAge(int age);
    void setUserGender(const std::string& gender);
    void setLocation(double latitude, double longitude, double horizontalAccuracy, double verticalAccuracy);
    bool loggingEnabled() const { return _eventLoggingEnabled; }
    void setLoggingEnabled(bool value);
    void dispose();

    bool sessionStarted() const { return _sessionStarted; }

    Flurry();  // use getInstance()

private:
    // Sends one call; false when it could not be made (no context).
    bool send(const char* function, const rt::Args& args);
    void sendEvent(const char* function, const std::string& eventName, const rt::Value& parameters);

    bool _sessionStarted = false;
    int _sessionContinueSeconds = 10;
    bool _reportLocationEnabled = false;
    bool _eventLoggingEnabled = true;
    bool _isSupported = false;
    rt::ExtensionContextPtr extensionContext;
};

}  // namespace marbek
