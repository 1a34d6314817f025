#pragma once
// trace(): the runtime's diagnostic output, standard error by default.
// Tests can capture it by installing a sink.
#include <functional>
#include <sstream>
#include <string>

namespace rt {

using TraceSink = std::function<void(const std::string& line)>;

// Writes one line to the current sink (standard error unless replaced).
void traceLine(const std::string& line);
// Replaces the sink; an empty function restores standard error. Returns the previous sink.
TraceSink setTraceSink(TraceSink sink);

// trace(a, b, c): the arguments' texts joined by spaces, as one line.
template <class... T>
void trace(const T&... parts) {
    std::ostringstream os;
    bool first = true;
    ((os << (first ? "" : " ") << parts, first = false), ...);
    traceLine(os.str());
}

// Logs an error line (always standard error, and the trace sink when one is set).
void logError(const std::string& line);

}  // namespace rt
