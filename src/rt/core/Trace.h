#pragma once
// trace(): the runtime's diagnostic output, standard error by default.
// Tests can capture it by installing a sink.
#include <functional>
#include <sstream>
#include <string>
#include <type_traits>

namespace rt {

using TraceSink = std::function<void(const std::string& line)>;

// Writes one line to the current sink (standard error unless replaced).
void traceLine(const std::string& line);
// Replaces the sink; an empty function restores standard error. Returns the previous sink.
TraceSink setTraceSink(TraceSink sink);

std::string numberToString(double d);  // Value.h

namespace detail {
// Numbers and Booleans are written as the runtime writes them ("true",
// "1500000", "0.1"), not as the stream would ("1", "1.5e+06").
template <class T>
void traceText(std::ostringstream& os, const T& part) {
    if constexpr (std::is_same_v<T, bool>) os << (part ? "true" : "false");
    else if constexpr (std::is_floating_point_v<T>) os << numberToString(static_cast<double>(part));
    else os << part;
}
}  // namespace detail

// trace(a, b, c): the arguments' texts joined by spaces, as one line.
template <class... T>
void trace(const T&... parts) {
    std::ostringstream os;
    bool first = true;
    ((os << (first ? "" : " "), detail::traceText(os, parts), first = false), ...);
    traceLine(os.str());
}

// Logs an error line (always standard error, and the trace sink when one is set).
void logError(const std::string& line);

}  // namespace rt
