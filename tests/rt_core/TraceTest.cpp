// trace(): one line of the arguments' texts, captured through a sink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rt/core/Trace.h"
#include "rt/core/Value.h"

TEST(Trace, WritesNumbersAndBooleansAsTheRuntimeDoes) {
    std::vector<std::string> lines;
    auto old = rt::setTraceSink([&](const std::string& l) { lines.push_back(l); });
    // The arguments of each call are joined by single spaces into one line.
    rt::trace("coins", 1500000.0);
    rt::trace(true, false);
    // Doubles print with the shortest digits that read back exactly, exponent form starts at 1e21,
    // and negative zero prints as 0.
    rt::trace(0.1 + 0.2, 1e21, -0.0, 42, "x");
    rt::trace(rt::Value(2.5), rt::Value(true));
    rt::setTraceSink(old);
    EXPECT_EQ((std::vector<std::string>{"coins 1500000", "true false", "0.30000000000000004 1e+21 0 42 x",
                                        "2.5 true"}),
              lines);
}
