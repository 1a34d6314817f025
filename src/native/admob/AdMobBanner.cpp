#include "native/admob/AdMobBanner.h"

#include <cmath>

#include "native/adnet/SimulatedBanner.h"
#include "rt/system/Loop.h"

namespace marbek::admob {

namespace {
std::shared_ptr<adnet::SimulatedAdNetwork> network() {
    static std::shared_ptr<adnet::SimulatedAdNetwork> net = adnet::SimulatedAdNetwork::make("google");
    return net;
}

// Truncated toward zero to 32 bits, then kept as its low 16 bits: an ad
// larger than the screen lands at 65536 minus the overhang.
uint16_t toUint16(double v) { return static_cast<uint16_t>(static_cast<int32_t>(std::trunc(v))); }
}  // namespace

double AdMobBanner::screenWidth() {
    return double(adnet::SimulatedAdNetwork::screenWidth()) / adnet::SimulatedAdNetwork::pointScale();
}
double AdMobBanner::screenHeight() {
    return double(adnet::SimulatedAdNetwork::screenHeight()) / adnet::SimulatedAdNetwork::pointScale();
}

AdMobBanner::~AdMobBanner() { Log("dealloc"); }

void AdMobBanner::create() {
    Log("Banner create");
    Log("bannerId: " + bannerId);
    Log("self.bannerId: " + bannerId);
    Log("positionType: " + std::to_string(positionType));
    Log("self.positionType: " + std::to_string(positionType));
    Log("relPosition: " + std::to_string(relPosition));
    Log("self.relPosition: " + std::to_string(relPosition));
    Log("absPositionX: " + std::to_string(absPositionX));
    Log("self.absPositionX: " + std::to_string(absPositionX));
    Log("absPositionY: " + std::to_string(absPositionY));
    Log("self.absPositionY: " + std::to_string(absPositionY));
    if (mBannerView) return;
    const Point corner = positionType == 1 ? getAbsolutePoint() : getRelativePoint();
    const auto [w, h] = sizeOnScreen(adMobSize, screenWidth(), screenHeight());
    viewFrame = {double(corner.x), double(corner.y), w, h};
    viewDidLoad();
    Log("Creation Completed");
}

void AdMobBanner::viewDidLoad() {
    Log("viewDidLoad");
    buildBanner();
}

AdMobBanner::Point AdMobBanner::getRelativePoint() const {
    const double W = screenWidth(), H = screenHeight();
    const auto [w, h] = sizeOnScreen(adMobSize, W, H);
    double x = 0, y = 0;
    switch (relPosition) {
        case 1: break;
        case 2: x = (W - w) / 2; break;
        case 3: x = W - w; break;
        case 4: y = (H - h) / 2; break;
        case 5: x = (W - w) / 2, y = (H - h) / 2; break;
        case 6: x = W - w, y = (H - h) / 2; break;
        case 7: y = H - h; break;
        case 8: x = (W - w) / 2, y = H - h; break;
        case 9: x = W - w, y = H - h; break;
        default: break;
    }
    const Point p{toUint16(x), toUint16(y)};
    Log("Relative Point Resolved = x:" + std::to_string(p.x) + " y:" + std::to_string(p.y) + " ");
    return p;
}

AdMobBanner::Point AdMobBanner::getAbsolutePoint() const {
    Log("Absolute Point = x:" + std::to_string(absPositionX) + " y:" + std::to_string(absPositionY) + " ");
    return {absPositionX, absPositionY};
}

void AdMobBanner::buildBanner() {
    Log("buildBanner");
    std::weak_ptr<AdMobBanner> weak = weak_from_this();
    adnet::AdSize size{static_cast<int>(viewFrame.width), static_cast<int>(viewFrame.height)};
    mBannerView = network()->createBanner(size, [weak](adnet::AdCallback cb, const std::string& detail) {
        if (auto self = weak.lock()) self->onAd(cb, detail);
    });
    // The load starts here, with the banner hidden: "onBannerLoaded" reaches
    // the script side before anyone shows it, and a banner created to show
    // itself is shown from there.
    mBannerView->load();
    hide();
}

void AdMobBanner::show() {
    Log("show");
    if (!mBannerView) return;
    Log("showing");
    shown_ = true;
    // Shown before its ad has come, the strip appears once it does.
    mBannerView->showAt(viewFrame.x, viewFrame.y);
}

void AdMobBanner::hide() {
    Log("hide");
    if (!mBannerView) return;
    Log("hiding");
    shown_ = false;
    mBannerView->hide();
}

void AdMobBanner::clearFields() {
    context = nullptr;
    adMobRequest = AdRequest{};
    bannerId.clear();
    adMobId.clear();
    adMobSize = AdSize{};
    positionType = 0;
    absPositionX = 0;
    absPositionY = 0;
}

void AdMobBanner::remove() {
    Log("remove");
    if (!mBannerView) return;
    Log("removing");
    shown_ = false;
    // Dropping the banner takes its strip off the screen; it may be the one
    // calling us, so it goes once the loop is back.
    auto banner = std::move(mBannerView);
    banner->hide();
    rt::Loop::instance().post([banner] {});
    clearFields();
}

void AdMobBanner::didReceiveMemoryWarning() { Log("didReceiveMemoryWarning"); }

void AdMobBanner::viewDidUnload() {
    Log("viewDidUnload");
    shown_ = false;
    // The notice comes from the app, never from the banner's own callbacks,
    // so the banner can go at once, its strip and pending answer with it.
    mBannerView.reset();
    clearFields();
}

void AdMobBanner::orientationChanged() {}

void AdMobBanner::queue(const char* code) {
    if (!context || !contextIsLive(context) || bannerId.empty()) return;
    FREDispatchStatusEventAsync(context, reinterpret_cast<const uint8_t*>(code),
                                reinterpret_cast<const uint8_t*>(bannerId.c_str()));
}

void AdMobBanner::onAd(adnet::AdCallback callback, const std::string& detail) {
    Log(std::string("Event ") + adnet::callbackName(callback));
    Log("Banner ID: " + bannerId);
    switch (callback) {
        case adnet::AdCallback::Loaded: queue("onBannerLoaded"); break;
        case adnet::AdCallback::FailedToLoad:
            Log("Error Details: " + detail);
            queue("onBannerFailedToLoad");
            break;
        case adnet::AdCallback::LeftApplication: queue("onBannerLeftApplication"); break;
        // The strip appearing and going are the banner's own show and hide,
        // not full-screen content of the ad: no status.
        case adnet::AdCallback::Presented:
        case adnet::AdCallback::Dismissed: break;
    }
}

}  // namespace marbek::admob
