/*
 * Names of the analytics extension's native functions, one per Flurry operation; Flurry passes
 * them to send or callContext as the function to call.
 */
#pragma once
// The native functions of the event analytics extension, by name.
namespace marbek {

struct NativeMethods {
    // Every name carries the "flurry_" prefix; unlike FunNames this struct keeps its default
    // constructor.
    static constexpr const char* setAppVersion = "flurry_setAppVersion";
    static constexpr const char* getFlurryAgentVersion = "flurry_getFlurryAgentVersion";
    static constexpr const char* setSessionContinueSeconds = "flurry_setSessionContinueSeconds";
    static constexpr const char* setReportLocationEnabled = "flurry_setReportLocationEnabled";
    static constexpr const char* startSession = "flurry_startSession";
    static constexpr const char* endSession = "flurry_endSession";
    static constexpr const char* logEvent = "flurry_logEvent";
    static constexpr const char* logError = "flurry_logError";
    static constexpr const char* startTimedEvent = "flurry_startTimedEvent";
    static constexpr const char* endTimedEvent = "flurry_endTimedEvent";
    static constexpr const char* setUserId = "flurry_setUserId";
    static constexpr const char* setUserAge = "flurry_setUserAge";
    static constexpr const char* setUserGender = "flurry_setUserGender";
    static constexpr const char* setLocation = "flurry_setLocation";
    static constexpr const char* setEventLoggingEnabled = "flurry_setEventLoggingEnabled";
};

}  // namespace marbek
