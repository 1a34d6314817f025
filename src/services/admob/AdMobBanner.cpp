#include "services/admob/AdMobBanner.h"

#include "rt/core/Value.h"

namespace marbek {

AdMobBanner::AdMobBanner(int adSize, int adPositionType, const std::vector<double>& adPosition, std::string bannerId,
                         std::string adMobId, bool autoShow)
    : mBannerId(std::move(bannerId)), mAdSize(adSize), mAdPositionType(adPositionType) {
    if (mAdPositionType == POS_RELATIVE) {
        mAdPosition = adPosition.empty() ? 0 : rt::toInt32(adPosition.front());
    } else if (mAdPositionType == POS_ABSOLUTE) {
        mAdPositionCoord = adPosition;
    }
    mAdMobId = std::move(adMobId);
    mAutoShow = autoShow;
}

}  // namespace marbek
