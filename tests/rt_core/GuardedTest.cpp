// guarded(): the work runs, whatever it throws is logged as one line naming
// where and what, and nothing escapes to the caller.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "rt/core/Errors.h"
#include "rt/core/Guarded.h"
#include "rt/core/Trace.h"

namespace {

// One table row holds a label for SCOPED_TRACE, the work to run, and the exact lines the sink
// should receive.
struct GuardedCase {
    const char* what;
    std::function<void()> work;
    std::vector<std::string> logged;
};

// Each line reads "Error in <where>: " followed by the kind and message for the runtime's error
// types, what() alone for other std exceptions, or "unknown exception" for anything else.
TEST(Guarded, LogsWhatTheWorkThrowsAndLetsNothingEscape) {
    const std::vector<GuardedCase> cases = {
        {"nothing thrown", [] {}, {}},
        {"a runtime error names its kind", [] { throw rt::RangeError("index 7 out of range"); },
         {"Error in render hook: RangeError: index 7 out of range"}},
        {"a subclass names its own kind", [] { throw rt::EOFError("end of file"); },
         {"Error in render hook: EOFError: end of file"}},
        {"another exception gives its message", [] { throw std::out_of_range("vector index"); },
         {"Error in render hook: vector index"}},
        {"anything else", [] { throw 42; }, {"Error in render hook: unknown exception"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines;
        auto old = rt::setTraceSink([&](const std::string& l) { lines.push_back(l); });
        bool after = false;
        // after becomes true only if guarded returns normally, so an escaping exception fails both
        // this check and the one below.
        EXPECT_NO_THROW({
            rt::guarded("render hook", c.work);
            after = true;
        });
        rt::setTraceSink(old);
        EXPECT_TRUE(after);
        // The first case's empty list means nothing is logged when the work does not throw.
        EXPECT_EQ(c.logged, lines);
    }
}

}  // namespace
