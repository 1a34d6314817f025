#pragma once
// Small helpers shared by the display classes' by-name property tables.
#include <initializer_list>
#include <string>
#include <string_view>

#include "rt/core/Errors.h"

namespace rt {

inline bool nameIn(std::string_view name, std::initializer_list<std::string_view> names) {
    for (auto n : names)
        if (n == name) return true;
    return false;
}

// The error the runtime raises when a script writes a read-only property.
[[noreturn]] inline void throwReadOnly(std::string_view name, const std::string& className) {
    throw ReferenceError("Illegal write to read-only property " + std::string(name) + " on " + className + ".", 1074);
}

}  // namespace rt
