/*
 * Script side of the ad extension. getInstance keeps the bridge before it connects. setKeys stores
 * the app and ad keys that later init calls send. Interstitials are initialised once, before the
 * first cache. Banners are re-initialised only when the size changes. Status events from the
 * native side are turned into GDTEvent objects and dispatched from this bridge. dispose
 * disconnects and frees the slot so the next getInstance builds a fresh bridge.
 */
#include "bridges/gdt/GDTAds.h"

#include <cmath>

#include "bridges/common/BridgeCall.h"
#include "bridges/common/BridgeSlot.h"
#include "bridges/gdt/GDTEvent.h"
#include "bridges/gdt/GDTFunNames.h"
#include "rt/core/Trace.h"
#include "rt/system/Loop.h"
#include "rt/system/StatusEvent.h"

namespace marbek {

// Shared size objects; callers pass these and initBanner compares sizes with equals.
const GDTSizePtr GDTAds::BANNER = GDTSize::make(320, 50);
const GDTSizePtr GDTAds::BANNER_468x60 = GDTSize::make(468, 60);
const GDTSizePtr GDTAds::BANNER_728x90 = GDTSize::make(728, 90);
const GDTSizePtr GDTAds::ANDROID_BANNER_220X120 = GDTSize::make(220, 120);
// Smart banner is sent as 0 by 0.
const GDTSizePtr GDTAds::ANDROID_SMART_BANNER = GDTSize::make(0, 0);

GDTSizePtr GDTAds::sizeByName(const std::string& name) {
    if (name == "BANNER") return BANNER;
    if (name == "BANNER_468x60") return BANNER_468x60;
    if (name == "BANNER_728x90") return BANNER_728x90;
    if (name == "ANDROID_BANNER_220X120") return ANDROID_BANNER_220X120;
    if (name == "ANDROID_SMART_BANNER") return ANDROID_SMART_BANNER;
    // An unknown name gives null, and initBanner then does nothing.
    return nullptr;
}

std::shared_ptr<GDTAds> GDTAds::getInstance() {
    // Kept before it connects: whatever connecting sets off finds this bridge.
    return bridgeInstance<GDTAds>(&GDTAds::connect, KeepMade::BeforeSetUp);
}

GDTAds::GDTAds() = default;

void GDTAds::connect() {
    extensionContext = rt::ExtensionContext::createExtensionContext(EXTENSION_ID, rt::Value(nullptr));
    if (extensionContext)
        extensionContext->addEventListener(rt::StatusEvent::STATUS, RT_METHOD(GDTAds, onAdHandler));
}

bool GDTAds::supportDevice() const {
    return mobileContextUsable(extensionContext);
}

void GDTAds::setKeys(const rt::Value& appID, const rt::Value& bannerKey, const rt::Value& interstitialKey) {
    // Undefined keys are stored as null; initBanner refuses a null banner key.
    this->appID = appID.isUndefined() ? rt::Value(nullptr) : appID;
    bannerKey_ = bannerKey.isUndefined() ? rt::Value(nullptr) : bannerKey;
    // With no interstitial key, the banner key is used for interstitials too.
    interstitialKey_ = interstitialKey.isNullish() ? bannerKey_ : interstitialKey;
}

rt::Value GDTAds::send(const char* function, const rt::Args& args) {
    rt::Value answer;
    callContext(extensionContext, "GDTAds", function, args, answer);
    return answer;
}

void GDTAds::cacheInterstitial() {
    if (!supportDevice()) return;
    if (!hasInterstitialInited) {
        // The flag is set even though the answer is not checked, so init is sent once per bridge.
        send(GDTFunNames::initInterstitial, {appID, interstitialKey_});
        hasInterstitialInited = true;
    }
    send(GDTFunNames::cacheInterstitial, {rt::Value("")});
}

bool GDTAds::isInterstitialReady() {
    // Before any cacheInterstitial it answers false without asking the native side.
    if (!supportDevice() || !hasInterstitialInited) return false;
    return send(GDTFunNames::isInterstitialReady, {}).toBoolean();
}

void GDTAds::showInterstitial() {
    if (!supportDevice()) return;
    send(GDTFunNames::showInterstitial, {});
}

void GDTAds::initBanner(const GDTSizePtr& adSize) {
    if (!supportDevice() || bannerKey_.isNull() || !adSize) return;
    // Showing the same size twice sends initBanner once; a new size, say 468 by 60 after 320 by
    // 50, sends it again.
    if (adSize->equals(lastBannerSize_)) return;
    lastBannerSize_ = adSize;
    // Width and height first, then the app and banner keys.
    send(GDTFunNames::initBanner, {rt::Value(adSize->width()), rt::Value(adSize->height()), appID, bannerKey_});
}

void GDTAds::showBanner(const GDTSizePtr& adSize, int position) {
    if (!supportDevice()) return;
    initBanner(adSize);
    send(GDTFunNames::showBanner, {rt::Value(position), rt::Value("")});
}

void GDTAds::showBannerAbsolute(const GDTSizePtr& adSize, double x, double y) {
    if (!supportDevice()) return;
    initBanner(adSize);
    send(GDTFunNames::showBannerAbsolute, {rt::Value(x), rt::Value(y), rt::Value("")});
}

void GDTAds::hideBanner() {
    if (!supportDevice()) return;
    send(GDTFunNames::hideBanner, {});
}

void GDTAds::showMoreApp(const rt::Value& posKey) {
    // Android only; on iOS nothing is sent.
    if (!supportDevice() || !manufacturerHas("Android")) return;
    send(GDTFunNames::showMoreApp, {appID, posKey});
}

std::shared_ptr<rt::Rectangle> GDTAds::getScreenSize() {
    // An unsupported device gets an empty rectangle rather than null.
    if (!supportDevice()) return rt::Rectangle::make(0, 0, 0, 0);
    if (!screen) {
        const rt::Value answer = send(GDTFunNames::getScreenSize, {});
        if (!answer.isString()) {
            // Nothing to read a size from: no rectangle rather than a made-up
            // one; the next call asks again.
            logTrace("gdt getScreenSize: the answer is no text: " + answer.toString());
            return nullptr;
        }
        // The first text answer is split into width and height and kept, so later calls make no
        // native call.
        const auto [w, h] = splitSize(answer.stringValue());
        screen = rt::Rectangle::make(0, 0, w, h);
    }
    // A new rectangle each time, so a caller's change does not reach the kept size.
    return rt::Rectangle::make(0, 0, screen->width, screen->height);
}

void GDTAds::dispose() {
    if (extensionContext) {
        extensionContext->removeEventListener(rt::StatusEvent::STATUS, RT_METHOD(GDTAds, onAdHandler));
        extensionContext->dispose();
        extensionContext = nullptr;
    }
    // Frees the slot only if it still holds this bridge, so the next getInstance makes a fresh
    // one.
    releaseBridge(this);
}

void GDTAds::logTrace(const std::string& msg) const {
    if (enableTrace) rt::trace(msg);
}

void GDTAds::onAdHandler(const rt::Value& event) {
    auto status = event.as<rt::StatusEvent>();
    if (!status) return;
    logTrace("gdt ane log:" + status->type() + "  code:" + status->code + "   level:" + status->level);
    if (status->code == GDTEvent::onBannerFailedReceive || status->code == GDTEvent::onInterstitialFailedReceive)
        logTrace("error detail: sb gdt show not detail ");
    // Every event carries the level text as its data, except a received banner, whose level
    // becomes a GDTSize.
    rt::Value data = rt::Value(status->level);
    if (status->code == GDTEvent::onBannerReceive) {
        const auto [w, h] = splitSize(status->level);
        data = rt::Value(GDTSize::make(w, h));
    }
    dispatchEvent(std::make_shared<GDTEvent>(status->code, data));
}

}  // namespace marbek
