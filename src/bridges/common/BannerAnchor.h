#pragma once
// Anchors of a banner on the screen, rows top to bottom, columns left to
// right, as the ad networks' extensions number them. The ad configuration
// names them; byName finds the value.
#include <cstdint>
#include <optional>
#include <string>

namespace marbek {

struct BannerAnchor {
    static constexpr int32_t TOP_LEFT = 1;
    static constexpr int32_t TOP_CENTER = 2;
    static constexpr int32_t TOP_RIGHT = 3;
    static constexpr int32_t MIDDLE_LEFT = 4;
    static constexpr int32_t MIDDLE_CENTER = 5;
    static constexpr int32_t MIDDLE_RIGHT = 6;
    static constexpr int32_t BOTTOM_LEFT = 7;
    static constexpr int32_t BOTTOM_CENTER = 8;
    static constexpr int32_t BOTTOM_RIGHT = 9;

    // "BOTTOM_CENTER" -> 8; nothing for a name that is not a constant.
    static std::optional<int32_t> byName(const std::string& name);
};

}  // namespace marbek
