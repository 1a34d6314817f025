/*
 * Builds a banner record, storing the position list in one of two forms according to the position
 * type.
 */
#include "services/admob/AdMobBanner.h"

#include "rt/core/Value.h"

namespace marbek {

AdMobBanner::AdMobBanner(int _adSize, int _adPositionType, const std::vector<double>& _adPosition,
                         std::string _bannerId, std::string _adMobId, bool _autoShow)
    : mBannerId(std::move(_bannerId)), mAdSize(_adSize), mAdPositionType(_adPositionType) {
    if (mAdPositionType == POS_RELATIVE) {
        // An empty list anchors at 0, and the first value is narrowed with rt::toInt32. A type
        // other than the two known ones stores neither field.
        mAdPosition = _adPosition.empty() ? 0 : rt::toInt32(_adPosition.front());
    } else if (mAdPositionType == POS_ABSOLUTE) {
        mAdPositionCoord = _adPosition;
    }
    mAdMobId = std::move(_adMobId);
    mAutoShow = _autoShow;
}

}  // namespace marbek
