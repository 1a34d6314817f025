#include "bridges/common/UUID.h"

#include <cmath>

#include "rt/system/Date.h"
#include "rt/system/Math.h"

namespace marbek {

namespace {

constexpr char ALPHA_CHAR_CODES[16] = {'0', '1', '2', '3', '4', '5', '6', '7',
                                       '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

char randomDigit() {
    const double r = rt::Math::random();
    int i = static_cast<int>(std::floor(r * 16));
    if (i < 0) i = 0;
    if (i > 15) i = 15;  // a source that answers 1 must not read past the table
    return ALPHA_CHAR_CODES[i];
}

}  // namespace

std::string UUID::createUID() { return createUID(rt::Date::now()); }

std::string UUID::createUID(double timeMs) {
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 8; ++i) out += randomDigit();
    out += '-';
    for (int g = 0; g < 3; ++g) {
        for (int i = 0; i < 4; ++i) out += randomDigit();
        out += '-';
    }
    // The low 32 bits of the time, as eight digits: what "0000000" + hex, cut
    // to its last eight characters, gives for any time.
    const double t = std::floor(std::fabs(timeMs));
    const uint32_t low = static_cast<uint32_t>(std::fmod(t, 4294967296.0));
    for (int shift = 28; shift >= 0; shift -= 4) out += ALPHA_CHAR_CODES[(low >> shift) & 0xF];
    for (int i = 0; i < 4; ++i) out += randomDigit();
    return out;
}

}  // namespace marbek
