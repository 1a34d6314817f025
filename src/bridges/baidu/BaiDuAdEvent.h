#pragma once
// The Baidu bridge's event: the native status code as its type, and the
// status level as its data (a BaiDuSize for a received banner).
#include "bridges/common/AdStatusEvent.h"

namespace marbek {

class BaiDuAdEvent : public AdStatusEvent<BaiDuAdEvent> {
public:
    static constexpr const char* CLASS_NAME = "BaiDuAdEvent";
    static constexpr const char* onBannerDismiss = "onBannerDismiss";
    static constexpr const char* onBannerFailedReceive = "onBannerFailedReceive";
    static constexpr const char* onBannerLeaveApplication = "onBannerLeaveApplication";
    static constexpr const char* onBannerPresent = "onBannerPresent";
    static constexpr const char* onBannerReceive = "onBannerReceive";
    static constexpr const char* onInterstitialDismiss = "onInterstitialDismiss";
    static constexpr const char* onInterstitialFailedReceive = "onInterstitialFailedReceive";
    static constexpr const char* onInterstitialLeaveApplication = "onInterstitialLeaveApplication";
    static constexpr const char* onInterstitialPresent = "onInterstitialPresent";
    static constexpr const char* onInterstitialReceive = "onInterstitialReceive";
    static constexpr const char* onPointsChanged = "onPointsChanged";

    using AdStatusEvent::AdStatusEvent;
};

}  // namespace marbek
