/*
 * Random helpers built on rt::Math::random. A restriction string such as "a-c,x" is turned by
 * explain into flat pairs of half-open bounds [low, high + 1). randomRange then draws uniformly
 * over the pooled widths of all pairs. string turns the drawn number into one UTF-8 character, and
 * color draws each channel and joins their two-digit hex forms into one value.
 */
#include "framework/utils/Random.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "rt/core/Errors.h"
#include "rt/system/Math.h"

namespace marbek {

namespace {

// Empty pieces are kept: "a,,b" gives "a", "", "b", and an empty string gives one empty piece.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t pos = s.find(sep, start);
        parts.push_back(s.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
        if (pos == std::string::npos) break;
        start = pos + 1;
    }
    return parts;
}

// Code point of the first character of a UTF-8 text; NaN for the empty text.
double firstCharCode(const std::string& s) {
    if (s.empty()) return std::numeric_limits<double>::quiet_NaN();
    const auto c = static_cast<unsigned char>(s[0]);
    int extra = 0;
    uint32_t cp = c;
    // The lead byte decides how many continuation bytes follow; a byte below 0xC0 is taken as it
    // is.
    if (c >= 0xF0) { cp = c & 0x07; extra = 3; }
    else if (c >= 0xE0) { cp = c & 0x0F; extra = 2; }
    else if (c >= 0xC0) { cp = c & 0x1F; extra = 1; }
    // Stops at the end of a truncated sequence rather than reading past the string.
    for (int i = 1; i <= extra && i < static_cast<int>(s.size()); ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return cp;
}

std::string fromCharCode(uint32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

}  // namespace

bool Random::boolean() { return rt::Math::random() < 0.5; }

int Random::wave() { return boolean() ? 1 : -1; }

double Random::number(double value) { return rt::Math::random() * value; }

// A floor over [0, value): integer(6) gives 0 to 5.
int Random::integer(double value) { return rt::toInt32(std::floor(number(value))); }

double Random::range(double value1, double value2, bool isInt) {
    const double n = number(value2 - value1) + value1;
    // value2 itself is never reached: range(1, 6, true) gives 1 to 5.
    return isInt ? std::floor(n) : n;
}

double Random::ranges(const rt::Args& args) {
    // With no arguments randomRange throws.
    if (args.empty()) return randomRange({});
    std::vector<double> pairs;
    bool whole = true;
    size_t first = 0;
    // A leading boolean chooses whole numbers; false adds a fraction in [0, 1). Example: (1, 3,
    // 10, 12) picks from 1, 2, 10 and 11.
    if (args[0].isBool()) {
        whole = args[0].boolValue();
        first = 1;
    }
    for (size_t i = first; i < args.size(); ++i) pairs.push_back(args[i].toNumber());
    double n = randomRange(pairs);
    if (!whole) n += rt::Math::random();
    return n;
}

std::string Random::string(const std::string& restrict) {
    // Example: "a-c" becomes [97, 100], so the code is 97, 98 or 99.
    const double code = randomRange(explain(restrict, true));
    return fromCharCode(rt::toUint32(code));
}

std::string Random::bit(int value, const std::string& restrict) {
    std::string out;
    for (int i = 0; i < value; ++i) out += string(restrict);
    return out;
}

uint32_t Random::color(const std::string& red, const std::string& green, const std::string& blue) {
    std::string hex;
    for (const auto* channel : {&red, &green, &blue})
        hex += transform(rt::toUint32(randomRange(explain(*channel, false))));
    return rt::toUint32(rt::parseInt(hex, 16));
}

std::string Random::transform(uint32_t value) {
    std::string hex = rt::numberToString(value, 16);
    // Pads a single digit only: 10 becomes "a" and then "0a".
    if (hex.size() != 2) hex = "0" + hex;
    return hex;
}

std::vector<double> Random::explain(const std::string& restrict, bool isCodeAt) {
    auto valueOf = [isCodeAt](const std::string& part) {
        return isCodeAt ? firstCharCode(part) : rt::stringToNumber(part);
    };
    std::vector<double> list;
    for (const auto& piece : split(restrict, ',')) {
        const auto ends = split(piece, '-');
        // A piece with two or more dashes matches neither branch and adds nothing.
        if (ends.size() == 2) {
            // A range written high to low names the same characters as the
            // ordered one; taken as written it would lose both of its ends.
            double a = valueOf(ends[0]);
            double b = valueOf(ends[1]);
            if (b < a) std::swap(a, b);
            list.push_back(a);
            // The +1 makes the written high end inclusive: "a-c" gives 97 and 100.
            list.push_back(b + 1);
        } else if (ends.size() == 1) {
            const double a = valueOf(ends[0]);
            list.push_back(a);
            list.push_back(a + 1);
        }
    }
    return list;
}

double Random::randomRange(const std::vector<double>& restrictList) {
    // An empty or odd-length list has an unpaired bound and throws.
    if (restrictList.empty() || restrictList.size() % 2 != 0)
        throw rt::Error("Random: the restriction names no whole range", 0);
    // The values of all pairs, in list order, form one pool (overlaps count
    // twice); pick a position in it without building it.
    long long total = 0;
    for (size_t i = 0; i < restrictList.size(); i += 2) {
        const int a = rt::toInt32(restrictList[i]);
        const int b = rt::toInt32(restrictList[i + 1]);
        // The widths are summed as long long, so many wide ranges cannot overflow an int.
        total += std::max(a, b) - static_cast<long long>(std::min(a, b));
    }
    // Every pair empty: nothing to pick from, so NaN.
    if (total == 0) return std::numeric_limits<double>::quiet_NaN();
    // k is uniform in [0, total). Example: [1, 3, 10, 12] has widths 2 and 2, total 4; k = 3
    // passes the first pair with k = 1 and returns 10 + 1 = 11.
    long long k = integer(static_cast<double>(total));
    for (size_t i = 0; i < restrictList.size(); i += 2) {
        const int a = rt::toInt32(restrictList[i]);
        const int b = rt::toInt32(restrictList[i + 1]);
        const long long lo = std::min(a, b);
        const long long size = std::max(a, b) - lo;
        if (k < size) return static_cast<double>(lo + k);
        k -= size;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace marbek
