#pragma once
// Random numbers over the runtime's uniform generator (rt::Math::random, whose
// source tests can script).
//
// The character and colour operations share a small range language: a
// comma-separated list of pieces, each a range "a-b" (both ends included) or a
// single value. For characters the ends are characters (their codes), for
// colour channels decimal numbers. A reversed range ("z-a") means the same as
// the ordered one.
#include <cstdint>
#include <string>
#include <vector>

#include "rt/core/Value.h"

namespace marbek {

class Random {
public:
    Random() = delete;  // static operations only

    // true when the generator gives a number below 0.5.
    static bool boolean();
    // 1 or -1.
    static int wave();
    // A uniform number in [0, value).
    static double number(double value);
    // floor(number(value)): for a positive whole value, 0 .. value - 1.
    static int integer(double value);
    // number(value2 - value1) + value1, taken down to an integer when isInt.
    static double range(double value1, double value2, bool isInt = true);
    // A random integer from half-open ranges given as pairs of numbers. A first
    // argument that is a Boolean says whether the result stays whole (true) or
    // gets a random fraction added (false); otherwise it is the first number.
    static double ranges(const rt::Args& args);
    // One random character from those the restriction names.
    static std::string string(const std::string& restrict = "0-9,A-Z,a-z");
    // value random characters; empty for a value below 1.
    static std::string bit(int value, const std::string& restrict = "0-9,A-Z,a-z");
    // 0xRRGGBB with each channel drawn from its restriction.
    static uint32_t color(const std::string& red = "0-255", const std::string& green = "0-255",
                          const std::string& blue = "0-255");

private:
    static std::string transform(uint32_t value);
    static std::vector<double> explain(const std::string& restrict, bool isCodeAt = true);
    static double randomRange(const std::vector<double>& restrictList);
};

}  // namespace marbek
