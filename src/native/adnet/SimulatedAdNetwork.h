#pragma once
// A simulated ad network: what the desktop native sides use in place of a
// vendor's mobile-ads library. Nothing leaves the machine; the ads are
// pictures of the network's own, drawn in the runtime's native-view layer
// above the stage, so they show in the window and in screenshots and take
// taps before the game does.
//
// Usage, from a native side (all on the runtime's thread):
//
//   auto net = adnet::SimulatedAdNetwork::make("baidu");      // name shown on its ads
//   auto ad = net->createInterstitial([](adnet::AdCallback cb, const std::string& detail) {...});
//   ad->load();        // later, on the loop's clock: Loaded, or FailedToLoad
//   ad->show();        // when loaded: a full-screen view and Presented;
//                      // its close button removes it and sends Dismissed
//   auto banner = net->createBanner({320, 50}, listener);
//   banner->showAtAnchor(8);   // bottom centre; loads first: Loaded ("320_50"),
//                              // then the strip appears and Presented is sent
//   banner->hide();            // the strip goes, Dismissed is sent
//
// Whether a network fills, fails or answers slowly is its AdFill setting
// (AdFill.h), read at each request. Answers are never given inside the call
// that asked: they come from a timer of the loop (rt::Loop), so headless runs
// and tests move them on with the virtual clock.
//
// Units. Sizes and positions are in points, as the vendors' constants are; a
// point is pointScale() pixels of the screen (2 on the usual 640-wide
// screens), so a 320 x 50 banner spans a 640-wide screen as it would a phone's.
//
// Ownership. The network, its interstitials and banners live in shared_ptrs
// held by their native side; their timers and views hold them only weakly, so
// dropping an ad cancels its pending answer and takes its view off the screen.
// Listener calls happen on the loop; a listener that throws is logged and the
// ad goes on.
#include <functional>
#include <memory>
#include <string>

namespace marbek::adnet {

class SimulatedInterstitial;
class SimulatedBanner;

struct AdSize {
    int width = 320;   // points
    int height = 50;   // points
};

// What an ad reports, as a mobile-ads library's delegate callbacks would.
enum class AdCallback {
    Loaded,           // detail: "" for an interstitial, "W_H" (points) for a banner
    FailedToLoad,     // detail: the reason ("no fill")
    Presented,        // the ad is on the screen
    Dismissed,        // the ad left the screen (closed, hidden)
    LeftApplication,  // the player tapped the ad itself: the advertiser's page would open
};
const char* callbackName(AdCallback cb);

using AdListener = std::function<void(AdCallback callback, const std::string& detail)>;

// Anchors of a banner on the screen, rows top to bottom, columns left to
// right (the values the ad networks' position constants use).
enum class BannerAnchor : int {
    TopLeft = 1, TopCenter, TopRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    BottomLeft, BottomCenter, BottomRight,
};

class SimulatedAdNetwork : public std::enable_shared_from_this<SimulatedAdNetwork> {
public:
    static std::shared_ptr<SimulatedAdNetwork> make(std::string name);
    explicit SimulatedAdNetwork(std::string name);

    // The name shown on the network's ads and used for its AdFill setting.
    const std::string& name() const { return name_; }

    // One interstitial for one load (make a new one for the next ad).
    std::shared_ptr<SimulatedInterstitial> createInterstitial(AdListener listener);
    // One banner of the given size (points); it loads when first shown.
    std::shared_ptr<SimulatedBanner> createBanner(AdSize size, AdListener listener);

    // Screen size in pixels (the native-view layer's), and pixels per point.
    static int screenWidth();
    static int screenHeight();
    static int pointScale();

private:
    std::string name_;
};

}  // namespace marbek::adnet
