/*
 * Forwards the Baidu ad operations to the native extension and turns its status events back into
 * BaiDuAdEvents. Every native call goes through send() and callContext. init() opens the context
 * and listens for status events, which onAdHandler reshapes, reading a received banner's size from
 * its level text. The interstitial's init flag and the last banner size are kept here, so the
 * native init calls are made only when they are needed.
 */
#include "bridges/baidu/BaiDu.h"

#include <cmath>

#include "bridges/baidu/BaiDuAdEvent.h"
#include "bridges/baidu/BaiDuSize.h"
#include "bridges/common/BridgeCall.h"
#include "bridges/common/BridgeSlot.h"
#include "rt/core/Trace.h"
#include "rt/system/Capabilities.h"
#include "rt/system/Loop.h"
#include "rt/system/StatusEvent.h"

namespace marbek {

namespace {

// "320.000000_50.000000" -> 320 x 50; a part that is no number gives 0.
BaiDuSizePtr sizeFromLevel(const std::string& level) {
    // The integer read drops the fraction rather than rounding it: "320.9_50" gives 320 and 50.
    const auto [w, h] = splitSize(level);
    return BaiDuSize::make(w, h);
}

}  // namespace

const BaiDuSizePtr BaiDu::BANNER = BaiDuSize::make(320, 50);
const BaiDuSizePtr BaiDu::IAB_MRECT = BaiDuSize::make(300, 250);
const BaiDuSizePtr BaiDu::IAB_MRECT_BIG = BaiDuSize::make(600, 500);
const BaiDuSizePtr BaiDu::IAB_BANNER = BaiDuSize::make(468, 60);
const BaiDuSizePtr BaiDu::IAB_LEADERBOARD = BaiDuSize::make(728, 90);

BaiDuSizePtr BaiDu::sizeByName(const std::string& name) {
    // Exact, case-sensitive match; "banner" gives null.
    if (name == "BANNER") return BANNER;
    if (name == "IAB_MRECT") return IAB_MRECT;
    if (name == "IAB_MRECT_BIG") return IAB_MRECT_BIG;
    if (name == "IAB_BANNER") return IAB_BANNER;
    if (name == "IAB_LEADERBOARD") return IAB_LEADERBOARD;
    return nullptr;
}

std::shared_ptr<BaiDu> BaiDu::getInstance() {
    return bridgeInstance<BaiDu>(&BaiDu::init);
}

BaiDu::BaiDu() = default;

void BaiDu::init() {
    // The listener is added only when a context was made; without one no status event ever
    // arrives.
    extensionContext = rt::ExtensionContext::createExtensionContext(EXTENSION_ID, rt::Value(nullptr));
    if (extensionContext)
        extensionContext->addEventListener(rt::StatusEvent::STATUS, RT_METHOD(BaiDu, onAdHandler));
}

bool BaiDu::supportDevice() const {
    // The network's library needs iOS 6: read the version after "os " in the
    // system name ("iPhone OS 8.1 iPhone7,2" -> 8.1).
    const std::string os = rt::asciiLower(rt::Capabilities::os());
    // Stays NaN when the name has no "os ", and NaN < 6 is false, so such a system is never
    // rejected by the version test.
    double version = NAN;
    if (const size_t at = os.find("os "); at != std::string::npos) {
        const size_t start = at + 3;
        // The number is read from the text up to a second "os ", if there is one.
        const size_t end = os.find("os ", start);
        version = rt::parseFloat(os.substr(start, end == std::string::npos ? std::string::npos : end - start));
    }
    if (manufacturerHas("iOS") && version < 6) {
        rt::trace("baidu ane support ios high than 6");
        return false;
    }
    return mobileContextUsable(extensionContext);
}

void BaiDu::setKeys(const rt::Value& appID, const rt::Value& key) {
    // Undefined keys are stored as null, so initBanner's null check treats them as unset.
    this->appID = appID.isUndefined() ? rt::Value(nullptr) : appID;
    appKey = key.isUndefined() ? rt::Value(nullptr) : key;
}

rt::Value BaiDu::send(const char* function, const rt::Args& args) {
    rt::Value answer;
    callContext(extensionContext, "BaiDu", function, args, answer);
    return answer;
}

void BaiDu::cacheInterstitial(int interstitialType) {
    if (!hasInterstitialInited) {
        send("baiduInitInterstitial", {appID, appKey});
        hasInterstitialInited = true;
    }
    send("baiduCacheInterstitial", {rt::Value(interstitialType)});
}

void BaiDu::showInterstitial() { send("baiduShowInterstitial", {}); }

bool BaiDu::isInterstitialReady() { return send("baiduIsInterstitialReady", {}).toBoolean(); }

void BaiDu::initBanner(const BaiDuSizePtr& adSize) {
    // A null size also returns here, before any native call.
    if (appID.isNull() || !adSize) return;
    // equals() is false for a null last size, so the first banner always initialises; asking for
    // 320 x 50 twice initialises once.
    if (adSize->equals(lastBannerSize_)) return;
    // Recorded before the native call, so the next identical size is skipped whatever that call
    // did.
    lastBannerSize_ = adSize;
    send("baiduInitBanner", {rt::Value(adSize->width()), rt::Value(adSize->height()), appID, appKey});
}

void BaiDu::showBanner(const BaiDuSizePtr& adSize, int position) {
    initBanner(adSize);
    send("baiduShowBanner", {rt::Value(position)});
}

void BaiDu::showBannerAbsolute(const BaiDuSizePtr& adSize, double x, double y) {
    initBanner(adSize);
    send("baiduShowBannerAbsolute", {rt::Value(x), rt::Value(y)});
}

void BaiDu::hideBanner() { send("baiduHideBanner", {}); }

void BaiDu::showOffers(const rt::Value& appSID, const rt::Value& appSec) {
    send("baiduShowOffers", {appSID, appSec});
}

int32_t BaiDu::getPoints() {
    const rt::Value answer = send("baiduGetPoints", {});
    // An int answer is returned as it is; a double only when it is whole and in 32-bit range: 12.0
    // gives 12, while 12.5, 3e9 and any other answer give 0.
    if (answer.isInt()) return answer.intValue();
    if (answer.isDouble()) {
        const double d = answer.doubleValue();
        if (d == std::floor(d) && d >= -2147483648.0 && d <= 2147483647.0) return static_cast<int32_t>(d);
    }
    return 0;
}

bool BaiDu::addPoints(int32_t changeValue) {
    const rt::Value answer = send("baiduAddPoints", {rt::Value(changeValue)});
    // Only a Boolean true counts as success; any other answer is false.
    return answer.isBool() && answer.boolValue();
}

void BaiDu::onAdHandler(const rt::Value& event) {
    auto status = event.as<rt::StatusEvent>();
    if (!status) return;
    // Traces code and level for every status event while tracing is on, which is the default.
    if (_enableTrace) rt::trace(status->code, status->level);
    rt::Value data = rt::Value(status->level);
    // Only this code gets a size object; every other event carries the level text as its data.
    if (status->code == BaiDuAdEvent::onBannerReceive) data = rt::Value(sizeFromLevel(status->level));
    dispatchEvent(std::make_shared<BaiDuAdEvent>(status->code, data));
}

}  // namespace marbek
