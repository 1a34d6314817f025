#pragma once
// The desktop stand-in of both analytics extensions (the web-style one and
// the event one): nothing leaves the machine. Every call (hit, event,
// session start and end, setting) is appended as one JSON line to
// "analytics.jsonl" in the storage folder:
//
//   {"time":"2026-12-14T09:30:00.000Z","extension":"so.vemb.platform.Flurry",
//    "function":"flurry_logEvent","arguments":["StartGame"]}
//
// Keys, ids and tokens among the arguments (tracking ids, the session's
// application key, user ids, id-like tracker fields) are written masked (see
// SecretText.h). A hit's JSON text is written as the object it holds. A
// record that cannot be written is reported on standard error once per
// failure and the call goes on.
//
// The web-style side answers its two switches (opt-out, dry run) from what
// was last set, and leaves "ffiGetReferrer" unregistered (no referrer on a
// desktop); the event side answers its library version.
#include <string>

#include <nlohmann/json.hpp>

namespace marbek {

class AnalyticsRecorder {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    static constexpr const char* AGENT_VERSION = "desktop-recorder-1.0";

    // Appends one record; the path is that of the storage folder at the time.
    static void record(const std::string& extension, const std::string& function, const nlohmann::json& arguments);
};

namespace native {

// Registers the native sides of both analytics extension ids.
void registerAnalyticsNative();

}  // namespace native

}  // namespace marbek
