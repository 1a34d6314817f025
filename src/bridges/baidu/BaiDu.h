#pragma once
// The script side of the Baidu ads extension: interstitials, banners by
// anchor or at a point, the offer wall and a points balance, each one or two
// named native calls; the native status events come back as BaiDuAdEvents
// (type = status code, data = level, or a BaiDuSize for "onBannerReceive").
//
//  - The interstitial is initialised once, with the keys as they are at the
//    first cacheInterstitial(); later keys never reach it.
//  - A banner is initialised again only when a different size is asked for,
//    and only once an app id is set; the show call is sent in any case.
//  - The operations do not look at supportDevice (the ad adapter does). When
//    the extension is missing, a call is not made: one debug line, and the
//    answer of an unsupported device (false, 0, nothing).
#include <memory>
#include <string>

#include "bridges/baidu/BaiDuSize.h"
#include "rt/core/EventDispatcher.h"
#include "rt/extension/ExtensionContext.h"

namespace marbek {

class BaiDu : public rt::EventDispatcher {
public:
    static constexpr const char* EXTENSION_ID = "so.vemb.platform.baidu";

    static const BaiDuSizePtr BANNER;           // 320 x 50
    static const BaiDuSizePtr IAB_MRECT;        // 300 x 250
    static const BaiDuSizePtr IAB_MRECT_BIG;    // 600 x 500
    static const BaiDuSizePtr IAB_BANNER;       // 468 x 60
    static const BaiDuSizePtr IAB_LEADERBOARD;  // 728 x 90
    // The size constant of that name ("IAB_BANNER"), or null.
    static BaiDuSizePtr sizeByName(const std::string& name);

    static std::shared_ptr<BaiDu> getInstance();

    std::string className() const override { return "BaiDu"; }

    bool enableTrace() const { return _enableTrace; }
    void setEnableTrace(bool v) { _enableTrace = v; }
    // iOS 6 or later, or Android, with the extension present.
    bool supportDevice() const;
    void setKeys(const rt::Value& appID, const rt::Value& key = nullptr);
    void cacheInterstitial(int interstitialType = 0);
    void showInterstitial();
    bool isInterstitialReady();
    void showBanner(const BaiDuSizePtr& adSize, int position);
    void showBannerAbsolute(const BaiDuSizePtr& adSize, double x, double y);
    void hideBanner();
    void showOffers(const rt::Value& appSID, const rt::Value& appSec);
    int32_t getPoints();
    bool addPoints(int32_t changeValue);

    BaiDuSizePtr lastBannerSize() const { return lastBannerSize_; }

    BaiDu();  // use getInstance()

protected:
    void onAdHandler(const rt::Value& event);
    void initBanner(const BaiDuSizePtr& adSize);

private:
    void init();
    rt::Value send(const char* function, const rt::Args& args);

    rt::ExtensionContextPtr extensionContext;
    rt::Value appID = nullptr;
    rt::Value appKey = nullptr;
    bool hasInterstitialInited = false;
    BaiDuSizePtr lastBannerSize_;
    bool _enableTrace = true;
};

}  // namespace marbek
