#pragma once
// Banner size codes; the native side turns each into a size in points.
namespace marbek {

struct AdMobSize {
    static constexpr int BANNER = 0;
    static constexpr int MEDIUM_RECTANGLE = 1;
    static constexpr int FULL_BANNER = 2;
    static constexpr int LEADERBOARD = 3;
    static constexpr int WIDE_SKYSCRAPER = 4;
    static constexpr int SMART_BANNER = 5;
    static constexpr int SMART_BANNER_PORT = 6;
    static constexpr int SMART_BANNER_LAND = 7;
};

}  // namespace marbek
