#pragma once
// Anchor codes of a banner: a 3 x 3 grid, row by row from the top.
namespace marbek {

struct AdMobPosition {
    static constexpr int TOP_LEFT = 1;
    static constexpr int TOP_CENTER = 2;
    static constexpr int TOP_RIGHT = 3;
    static constexpr int MIDDLE_LEFT = 4;
    static constexpr int MIDDLE_CENTER = 5;
    static constexpr int MIDDLE_RIGHT = 6;
    static constexpr int BOTTOM_LEFT = 7;
    static constexpr int BOTTOM_CENTER = 8;
    static constexpr int BOTTOM_RIGHT = 9;
};

}  // namespace marbek
