// Random numbers with a scripted generator.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/utils/Random.h"
#include "rt/system/Math.h"

using namespace marbek;

namespace {

// Installs scripted generator values for one scope.
struct Script {
    // The generator that was installed before this scope; setRandomSource hands it back and the
    // destructor puts it back, so nested Scripts restore in reverse order.
    rt::RandomSource previous;
    explicit Script(std::vector<double> values) : previous(rt::setRandomSource(rt::scriptedRandom(std::move(values)))) {}
    ~Script() { rt::setRandomSource(previous); }
};

// Each case scripts one draw r. The expectations fit integer(n) as floor(r*n), so 0.99999*10000
// gives 9999, and range(5, 10) as 5 plus floor(r*5), so 0.9999 gives 9 and never 10.
TEST(Random, NumbersFromTheGenerator) {
    struct Case {
        const char* what;
        double r;
        std::function<double()> draw;
        double expected;
    };
    // The expected 21 fits a pool of the four integers 10, 11, 20, 21 indexed by floor(0.75*4) =
    // 3. wave gives 1 below 0.5 and -1 from 0.5 up.
    const std::vector<Case> cases = {
        {"integer(1) is always 0", 0.9999, [] { return Random::integer(1); }, 0},
        {"integer(10000) top", 0.99999, [] { return Random::integer(10000); }, 9999},
        {"integer(10000) bottom", 0, [] { return Random::integer(10000); }, 0},
        {"range(5, 10) bottom", 0, [] { return Random::range(5, 10); }, 5},
        {"range(5, 10) top", 0.9999, [] { return Random::range(5, 10); }, 9},
        {"range(5, 10, false)", 0.5, [] { return Random::range(5, 10, false); }, 7.5},
        {"ranges(true, 1, 3) low", 0.2, [] { return Random::ranges({true, 1, 3}); }, 1},
        {"ranges(true, 1, 3) high", 0.9, [] { return Random::ranges({true, 1, 3}); }, 2},
        {"ranges(1, 3)", 0.9, [] { return Random::ranges({1, 3}); }, 2},
        {"ranges over two pairs", 0.75, [] { return Random::ranges({true, 10, 12, 20, 22}); }, 21},
        {"wave below one half", 0.3, [] { return double(Random::wave()); }, 1},
        {"wave from one half", 0.5, [] { return double(Random::wave()); }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Script for each case, so every draw sees its own r.
        Script s({c.r});
        EXPECT_DOUBLE_EQ(c.draw(), c.expected);
    }
    Script s({0.5, 0.25});  // position in the pool, then the fraction
    EXPECT_DOUBLE_EQ(Random::ranges({false, 1, 3}), 2.25);
}

// These fit a pool of every listed character indexed by floor(r*size): A-Z at 0.5 gives index 13,
// N, and the 62 characters at 0.99 give index 61, z.
TEST(Random, CharactersFromRestrictions) {
    struct Case {
        const char* restrict;
        double r;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"a-c", 0, "a"},       {"a-c", 0.5, "b"},       {"a-c", 0.99, "c"},
        {"x", 0.7, "x"},       {"0-9,A-Z,a-z", 0, "0"}, {"0-9,A-Z,a-z", 0.99, "z"},
        {"c-a", 0, "a"},       {"c-a", 0.99, "c"},  // a reversed range keeps both ends
        {"Z-A,0", 0.999, "0"}, {"A-Z", 0.5, "N"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.restrict) + " @ " + std::to_string(c.r));
        Script s({c.r});
        EXPECT_EQ(Random::string(c.restrict), c.expected);
    }
    Script s({0});
    EXPECT_EQ(Random::bit(3, "q"), "qqq");
    EXPECT_EQ(Random::bit(0), "");
}

TEST(Random, ColoursAndBadRestrictions) {
    {
        Script s({0.3});
        EXPECT_EQ(Random::color("255", "0", "16"), 0xff0010u);
        EXPECT_EQ(Random::color("5", "171", "0"), 0x05ab00u);
    }
    {
        // One draw per channel, red first: 0 gives 0x00, 0.999 gives floor(255.7) = 0xff and 0.5
        // gives 128 = 0x80.
        Script s({0, 0.999, 0.5});
        EXPECT_EQ(Random::color("0-255", "0-255", "0-255"), 0x00ff80u);
    }
    // A list with no pair, or with a value left without its partner, is refused.
    EXPECT_THROW(Random::ranges({true}), rt::Error);
    EXPECT_THROW(Random::ranges({1, 2, 3}), rt::Error);
}

}  // namespace
