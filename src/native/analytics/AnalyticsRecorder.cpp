/*
 * Registers the native side of the two analytics extensions. Every exported function is the same
 * recordCall, told apart by the Recorded entry it receives as function data. recordCall turns the
 * arguments into JSON and masks the ones marked secret, along with id-like tracker fields and hit
 * keys. It then appends the call to the record file through AnalyticsRecorder::record and returns
 * whatever its entry asks for. The opt-out and dry-run switches are process-wide and are reset
 * only when the web-style extension is initialised.
 */
#include "native/analytics/AnalyticsRecorder.h"

#include <cmath>
#include <ctime>
#include <cstdio>
#include <vector>

#include "native/common/FreValues.h"
#include "framework/utils/SecretText.h"
#include "native/common/JsonLines.h"
#include "rt/core/Trace.h"
#include "rt/extension/NativeExtension.h"
#include "rt/system/Loop.h"

namespace marbek {

namespace {

constexpr const char* kWebAnalytics = "com.orielgames.extensions.GAnalytics";
constexpr const char* kEventAnalytics = "so.vemb.platform.Flurry";

// What a recorded function answers.
enum class Answer { Nothing, SetOptOut, GetOptOut, SetDryRun, GetDryRun, AgentVersion };

// One exported function: its extension id, its name, which arguments to mask and what it answers.
struct Recorded {
    const char* extension;
    const char* function;
    // For example, 1u masks argument 0 only and 4u masks argument 2 only.
    unsigned secretArgs;  // bit i: argument i is a key, id or token
    Answer answer;
};

// The library-wide switches of the web-style side.
struct Switches {
    bool optOut = false;
    bool dryRun = false;
};
// A function-local static, so both switches exist once per process and are built on first use.
Switches& switches() {
    static Switches s;
    return s;
}

// Field names whose values are ids; they are masked whether they appear as a tracker field name or
// as a key inside a hit.
bool idLikeField(const std::string& field) {
    return field == "&tid" || field == "&cid" || field == "&uid" || field == "AppUID";
}

FREObject recordCall(FREContext, void* functionData, uint32_t argc, FREObject argv[]);

const Recorded kWebRecorded[] = {
    {kWebAnalytics, "ffiInitGA", 1u, Answer::Nothing},
    {kWebAnalytics, "ffiTrackHit", 1u, Answer::Nothing},
    {kWebAnalytics, "ffiSetTrackerField", 4u, Answer::Nothing},
    {kWebAnalytics, "ffiForceDispatch", 0, Answer::Nothing},
    {kWebAnalytics, "ffiSetOptOut", 0, Answer::SetOptOut},
    {kWebAnalytics, "ffiGetOptOut", 0, Answer::GetOptOut},
    {kWebAnalytics, "ffiSetDryRun", 0, Answer::SetDryRun},
    {kWebAnalytics, "ffiGetDryRun", 0, Answer::GetDryRun},
    {kWebAnalytics, "ffiSetAdvertisingIdCollection", 1u, Answer::Nothing},
    {kWebAnalytics, "ffiSetLogLevel", 0, Answer::Nothing},
};

const Recorded kEventRecorded[] = {
    {kEventAnalytics, "flurry_setAppVersion", 0, Answer::Nothing},
    {kEventAnalytics, "flurry_getFlurryAgentVersion", 0, Answer::AgentVersion},
    {kEventAnalytics, "flurry_setSessionContinueSeconds", 0, Answer::Nothing},
    {kEventAnalytics, "flurry_setReportLocationEnabled", 0, Answer::Nothing},
    {kEventAnalytics, "flurry_startSession", 1u, Answer::Nothing},
    {kEventAnalytics, "flurry_endSession", 0, Answer::Nothing},
    {kEventAnalytics, "flurry_logEvent", 0, Answer::Nothing},
    {kEventAnalytics, "flurry_logError", 0, Answer::Nothing},
    {kEventAnalytics, "flurry_startTimedEvent", 0, Answer::Nothing},
    {kEventAnalytics, "flurry_endTimedEvent", 0, Answer::Nothing},
    {kEventAnalytics, "flurry_setUserId", 1u, Answer::Nothing},
    {kEventAnalytics, "flurry_setUserAge", 0, Answer::Nothing},
    {kEventAnalytics, "flurry_setUserGender", 0, Answer::Nothing},
    {kEventAnalytics, "flurry_setLocation", 0, Answer::Nothing},
    {kEventAnalytics, "flurry_setEventLoggingEnabled", 0, Answer::Nothing},
};

template <size_t N>
std::vector<FRENamedFunction> tableOf(const Recorded (&recorded)[N]) {
    std::vector<FRENamedFunction> table;
    // Each entry's function data points at its row of the constant array, which lives for the
    // whole run. The cast only drops const to fit the void* slot, and recordCall reads the row
    // back as const.
    for (const Recorded& r : recorded)
        table.push_back(FRENamedFunction{native::u8(r.function), const_cast<Recorded*>(&r), recordCall});
    return table;
}

const std::vector<FRENamedFunction>& webFunctions() {
    // Built once and kept static, because each context is handed its data() pointer and may use it
    // for as long as the process runs.
    static const std::vector<FRENamedFunction> table = tableOf(kWebRecorded);
    return table;
}

const std::vector<FRENamedFunction>& eventFunctions() {
    static const std::vector<FRENamedFunction> table = tableOf(kEventRecorded);
    return table;
}

FREObject recordCall(FREContext, void* functionData, uint32_t argc, FREObject argv[]) {
    const auto* what = static_cast<const Recorded*>(functionData);
    nlohmann::json arguments = nlohmann::json::array();
    for (uint32_t i = 0; i < argc; ++i) {
        nlohmann::json a = native::toJson(argv[i]);
        // Bit i of the mask picks argument i; a marked argument that is not a string is recorded
        // as it is.
        if ((what->secretArgs >> i) & 1u) {
            if (a.is_string()) a = maskSecret(a.get<std::string>());
        }
        arguments.push_back(std::move(a));
    }
    const std::string function = what->function;
    // This runs after the mask loop. ffiTrackHit's mask covers argument 0 only, so argument 1
    // still holds the raw hit text here.
    if (function == "ffiTrackHit" && arguments.size() > 1 && arguments[1].is_string()) {
        // The hit is JSON text: keep it readable as the object it is.
        auto hit = nlohmann::json::parse(arguments[1].get<std::string>(), nullptr, false);
        // With exceptions off, text that is not JSON comes back discarded, and argument 1 then
        // stays the original string.
        if (!hit.is_discarded()) {
            // A hit may carry ids of its own among its extra fields.
            if (hit.is_object())
                for (auto& [key, value] : hit.items())
                    if (idLikeField(key) && value.is_string()) value = maskSecret(value.get<std::string>());
            arguments[1] = std::move(hit);
        }
    }
    // For a call like ("&uid", "u-42", ...), the value "u-42" is masked because the field name is
    // id-like; argument 2 is already masked by the entry's 4u.
    if (function == "ffiSetTrackerField" && arguments.size() > 1 && arguments[0].is_string() &&
        idLikeField(arguments[0].get<std::string>()) && arguments[1].is_string())
        arguments[1] = maskSecret(arguments[1].get<std::string>());
    AnalyticsRecorder::record(what->extension, function, arguments);

    // The call is recorded before the answer is made, so the getters leave a line too.
    switch (what->answer) {
        case Answer::Nothing: return nullptr;
        case Answer::SetOptOut:
            // A missing or non-boolean first argument leaves the switch as it was; the same holds
            // for dry run below.
            if (auto b = native::argBool(argc, argv, 0)) switches().optOut = *b;
            return nullptr;
        case Answer::GetOptOut: return native::newBool(switches().optOut);
        case Answer::SetDryRun:
            if (auto b = native::argBool(argc, argv, 0)) switches().dryRun = *b;
            return nullptr;
        case Answer::GetDryRun: return native::newBool(switches().dryRun);
        case Answer::AgentVersion: return native::newText(AnalyticsRecorder::AGENT_VERSION);
    }
    return nullptr;
}

std::string isoTime(double msSince1970) {
    // Flooring keeps the milliseconds non-negative before 1970. For example, 1500.9 gives second 1
    // and ms 500, and -1 gives second -1 and ms 999.
    const std::time_t seconds = static_cast<std::time_t>(std::floor(msSince1970 / 1000));
    const int ms = static_cast<int>(msSince1970 - std::floor(msSince1970 / 1000) * 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, ms);
    return buffer;
}

void webContextInit(void*, const uint8_t*, FREContext, uint32_t* n, const FRENamedFunction** functions) {
    *n = static_cast<uint32_t>(webFunctions().size());
    *functions = webFunctions().data();
}
void eventContextInit(void*, const uint8_t*, FREContext, uint32_t* n, const FRENamedFunction** functions) {
    *n = static_cast<uint32_t>(eventFunctions().size());
    *functions = eventFunctions().data();
}
void contextFinal(FREContext) {}
void webInit(void** data, FREContextInitializer* ci, FREContextFinalizer* cf) {
    *data = nullptr;
    *ci = webContextInit;
    *cf = contextFinal;
    // A fresh extension starts with both switches off.
    switches() = Switches{};
}
// Unlike webInit, this leaves the shared switches as they are.
void eventInit(void** data, FREContextInitializer* ci, FREContextFinalizer* cf) {
    *data = nullptr;
    *ci = eventContextInit;
    *cf = contextFinal;
}
void extensionFinal(void*) {}

}  // namespace

void native::registerAnalyticsNative() {
    rt::registerNativeExtension(kWebAnalytics, webInit, extensionFinal);
    rt::registerNativeExtension(kEventAnalytics, eventInit, extensionFinal);
}

void AnalyticsRecorder::record(const std::string& extension, const std::string& function,
                               const nlohmann::json& arguments) {
    // The clock's wall time goes to isoTime, which formats it as milliseconds since 1970.
    nlohmann::json line = {{"time", isoTime(rt::Loop::instance().clock().wallTime())},
                           {"extension", extension},
                           {"function", function},
                           {"arguments", arguments}};
    // Neither a false return nor an exception reaches the caller, so a failed record is only
    // logged and the native call still gets its answer.
    try {
        if (!native::appendJsonLine(FILE_NAME, line))
            rt::logError(std::string("analytics record: cannot write ") + FILE_NAME + "; the call goes on unrecorded");
    } catch (const std::exception& e) {
        rt::logError(std::string("analytics record: cannot write ") + FILE_NAME + ": " + e.what());
    }
}

}  // namespace marbek
