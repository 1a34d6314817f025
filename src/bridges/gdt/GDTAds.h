#pragma once
// The script side of the GDT ads extension: interstitials, banners by anchor
// or at a point, the screen size and (Android) a more-apps page; the native
// status events come back as GDTEvents (type = status code, data = level, or
// a GDTSize for "onBannerReceive").
//
// Every operation first asks supportDevice (iOS or Android with the
// extension) and sends nothing without it. The interstitial is initialised
// once per bridge with the keys of that moment; a banner again only on a new
// size. After dispose() the object has no context and getInstance() makes a
// fresh bridge.
#include <memory>
#include <string>

#include "bridges/gdt/GDTSize.h"
#include "rt/core/EventDispatcher.h"
#include "rt/display/Rectangle.h"
#include "rt/extension/ExtensionContext.h"

namespace marbek {

class GDTAds : public rt::EventDispatcher {
public:
    static constexpr const char* EXTENSION_ID = "so.vemb.platform.gdt";

    static const GDTSizePtr BANNER;                  // 320 x 50
    static const GDTSizePtr BANNER_468x60;           // 468 x 60
    static const GDTSizePtr BANNER_728x90;           // 728 x 90
    static const GDTSizePtr ANDROID_BANNER_220X120;  // 220 x 120
    static const GDTSizePtr ANDROID_SMART_BANNER;    // 0 x 0: as wide as the screen
    // The size constant of that name ("BANNER_728x90"), or null.
    static GDTSizePtr sizeByName(const std::string& name);

    static std::shared_ptr<GDTAds> getInstance();

    std::string className() const override { return "GDTAds"; }

    bool enableTrace = true;

    bool supportDevice() const;
    // A null interstitialKey uses bannerKey for interstitials too.
    void setKeys(const rt::Value& appID, const rt::Value& bannerKey, const rt::Value& interstitialKey = nullptr);
    void cacheInterstitial();
    bool isInterstitialReady();
    void showInterstitial();
    void showBanner(const GDTSizePtr& adSize, int position);
    void showBannerAbsolute(const GDTSizePtr& adSize, double x, double y);
    void hideBanner();
    void showMoreApp(const rt::Value& posKey);
    // A new rectangle (0, 0, width, height) of the screen, fetched once; an
    // empty one when unsupported; null when the native answer is no text
    // (it is asked again next time).
    std::shared_ptr<rt::Rectangle> getScreenSize();
    void dispose();

    GDTSizePtr lastBannerSize() const { return lastBannerSize_; }
    const rt::Value& interstitialKey() const { return interstitialKey_; }
    const rt::Value& bannerKey() const { return bannerKey_; }

    GDTAds();  // use getInstance()

protected:
    void initBanner(const GDTSizePtr& adSize);

private:
    void connect();
    void onAdHandler(const rt::Value& event);
    void logTrace(const std::string& msg) const;
    rt::Value send(const char* function, const rt::Args& args);

    rt::ExtensionContextPtr extensionContext;
    rt::Value bannerKey_ = nullptr;
    rt::Value interstitialKey_ = nullptr;
    rt::Value appID = nullptr;
    bool hasInterstitialInited = false;
    GDTSizePtr lastBannerSize_;
    std::string testDevice;
    std::shared_ptr<rt::Rectangle> screen;
};

}  // namespace marbek
