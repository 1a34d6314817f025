#pragma once
// The script side's record of one created banner of the own ad extension.
#include <string>
#include <vector>

namespace marbek {

class AdMobBanner {
public:
    static constexpr int POS_RELATIVE = 0;  // placed at an anchor
    static constexpr int POS_ABSOLUTE = 1;  // placed at x, y

    // For POS_RELATIVE the anchor is the list's first element; for
    // POS_ABSOLUTE the list is the point [x, y].
    AdMobBanner(int _adSize, int _adPositionType, const std::vector<double>& _adPosition, std::string _bannerId,
                std::string _adMobId, bool _autoShow);

    const std::string& bannerId() const { return mBannerId; }
    int adPositionType() const { return mAdPositionType; }
    int adPosition() const { return mAdPosition; }
    // The point of an absolute banner; empty for a relative one.
    const std::vector<double>& adPositionCoord() const { return mAdPositionCoord; }
    bool autoShow() const { return mAutoShow; }

private:
    std::string mBannerId;
    int mAdSize = 0;
    int mAdPositionType = POS_RELATIVE;
    int mAdPosition = 0;
    std::vector<double> mAdPositionCoord;
    std::string mAdMobId;
    bool mAutoShow = false;
};

}  // namespace marbek
