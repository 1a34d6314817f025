#pragma once
// Text identifiers of the form XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX (upper-case
// hexadecimal): random digits but for positions 24 to 31, which are the eight
// lowest hexadecimal digits of the current time in milliseconds, so two
// identifiers made in the same millisecond share them.
#include <string>

namespace marbek {

class UUID {
public:
    static std::string createUID();
    // The same at a given time (milliseconds since 1970).
    static std::string createUID(double timeMs);

    UUID() = delete;
};

}  // namespace marbek
