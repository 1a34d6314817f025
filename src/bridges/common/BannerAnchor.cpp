/*
 * Finds the anchor value of a configuration name by its place in a table ordered like the
 * constants.
 */
#include "bridges/common/BannerAnchor.h"

namespace marbek {

std::optional<int32_t> BannerAnchor::byName(const std::string& name) {
    static const char* const kNames[] = {"TOP_LEFT",    "TOP_CENTER",    "TOP_RIGHT",
                                         "MIDDLE_LEFT", "MIDDLE_CENTER", "MIDDLE_RIGHT",
                                         "BOTTOM_LEFT", "BOTTOM_CENTER", "BOTTOM_RIGHT"};
    // Values start at 1, so "TOP_LEFT" at index 0 gives 1; the match is exact and case-sensitive.
    for (int32_t i = 0; i < 9; ++i)
        if (name == kNames[i]) return i + 1;
    return std::nullopt;
}

}  // namespace marbek
