#pragma once
// A native side that records every call (function name and arguments as
// JSON, converted as the analytics stand-in converts them: native::toJson),
// answers what a test sets per function, and sends status events on demand.
// Registered under any extension id with any function names.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "rt/io/NativeExtension.h"

namespace testutil {

struct Call {
    std::string function;
    nlohmann::json arguments;  // an array
};

// What a function answers: nothing (undefined), a value, or a failure.
struct Answer {
    enum Kind { Nothing, Bool, Number, Text, Fail } kind = Nothing;
    bool b = false;
    double n = 0;
    std::string text;
    static Answer of(bool v) { Answer a; a.kind = Bool; a.b = v; return a; }
    static Answer of(double v) { Answer a; a.kind = Number; a.n = v; return a; }
    static Answer of(const char* v) { Answer a; a.kind = Text; a.text = v; return a; }
    static Answer fail() { Answer a; a.kind = Fail; return a; }
};

class RecordingNative {
public:
    // Registers the id (shutting every native side down first) with these functions.
    static void install(const std::string& extensionID, const std::vector<std::string>& functions);
    static std::vector<Call>& calls();
    static std::map<std::string, Answer>& answers();
    // The calls of one function, in order.
    static std::vector<nlohmann::json> argumentsOf(const std::string& function);
    static std::vector<std::string> functionNames();
    // Queues a status event on the last context made.
    static void sendStatus(const std::string& code, const std::string& level);
    static void reset();
};

}  // namespace testutil
