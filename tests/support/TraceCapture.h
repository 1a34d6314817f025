#pragma once
// Captures the runtime's trace lines (trace() and logError()) for as long as
// it lives, then puts the previous sink back. Error lines still reach
// standard error as well; plain trace lines go only to the capture.
//
//   TraceCapture trace;
//   doSomething();
//   EXPECT_TRUE(trace.contains("cannot read"));
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "rt/core/Trace.h"

namespace marbek::testing {

class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // Lines that contain `part`, and whether there is one.
    size_t count(std::string_view part) const;
    bool contains(std::string_view part) const { return count(part) > 0; }
    // Every line, one a line (for failure messages).
    std::string text() const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    rt::TraceSink previous_;
};

}  // namespace marbek::testing
