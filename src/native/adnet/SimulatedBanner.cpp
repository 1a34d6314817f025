/*
 * Runs one banner's life. A request starts a one-shot loop timer whose delay comes from the
 * network's AdFill setting, and the answer decides between fill and failure. A loaded banner that
 * is still wanted is presented as a BannerView in the native-view layer, and its pixel frame is
 * recomputed from the anchor or from absolute points on every draw. Timer and view callbacks hold
 * the banner only weakly. Listener calls go through notify, which keeps the banner alive and logs
 * any exception.
 */
#include "native/adnet/SimulatedBanner.h"

#include <exception>

#include "native/adnet/AdFill.h"
#include "native/adnet/AdViews.h"
#include "rt/core/Function.h"
#include "rt/core/Trace.h"
#include "rt/render/NativeViewLayer.h"
#include "rt/system/Timer.h"
#include "rt/system/TimerEvent.h"

namespace marbek::adnet {

SimulatedBanner::SimulatedBanner(std::shared_ptr<SimulatedAdNetwork> network, AdSize size, AdListener listener)
    : network_(std::move(network)), size_(size), listener_(std::move(listener)) {}

SimulatedBanner::~SimulatedBanner() {
    // Stops any pending answer and takes the strip off the screen; no Dismissed is sent from here.
    if (timer_) timer_->stop();
    if (view_) rt::NativeViewLayer::instance().remove(view_.get());
}

namespace {

// A banner's size in pixels. One wider than the screen (a tablet's
// leaderboard on a phone) is scaled down to the screen's width, keeping its
// shape, as an ad view fitted to its window would be.
void sizeInPixels(AdSize size, double& width, double& height) {
    const double scale = SimulatedAdNetwork::pointScale();
    const double sw = SimulatedAdNetwork::screenWidth();
    width = size.width * scale;
    height = size.height * scale;
    // Example: a 728x90 banner at scale 2 is 1456x180 pixels, and on a 640-pixel screen it shrinks
    // to 640 wide and about 79 high.
    if (width > sw) {
        height *= sw / width;
        width = sw;
    }
}

}  // namespace

SimulatedBanner::Frame SimulatedBanner::anchorFrame(AdSize size, int anchor) {
    const double sw = SimulatedAdNetwork::screenWidth(), sh = SimulatedAdNetwork::screenHeight();
    Frame f;
    sizeInPixels(size, f.width, f.height);
    // An anchor outside 1..9 falls back to bottom centre.
    if (anchor < 1 || anchor > 9) anchor = static_cast<int>(BannerAnchor::BottomCenter);
    // Anchor 8 gives row 2 and column 1: centred horizontally and flush with the bottom edge.
    const int row = (anchor - 1) / 3, column = (anchor - 1) % 3;
    f.x = column == 0 ? 0 : column == 1 ? (sw - f.width) / 2 : sw - f.width;
    f.y = row == 0 ? 0 : row == 1 ? (sh - f.height) / 2 : sh - f.height;
    return f;
}

SimulatedBanner::Frame SimulatedBanner::frame() const {
    if (byAnchor_) return anchorFrame(size_, anchor_);
    const double scale = SimulatedAdNetwork::pointScale();
    // Absolute positions are points scaled to pixels; they are not clamped to the screen.
    Frame f{x_ * scale, y_ * scale, 0, 0};
    sizeInPixels(size_, f.width, f.height);
    return f;
}

void SimulatedBanner::load() {
    if (!loaded_) request();
}

void SimulatedBanner::showAtAnchor(int anchor) {
    byAnchor_ = true;
    anchor_ = anchor;
    // wanted_ records the request, so an answer that arrives later presents the banner. A loaded
    // banner is presented at once; otherwise a request starts or joins the one already pending.
    wanted_ = true;
    if (loaded_) present();
    else request();
}

void SimulatedBanner::showAt(double x, double y) {
    byAnchor_ = false;
    x_ = x;
    y_ = y;
    wanted_ = true;
    if (loaded_) present();
    else request();
}

void SimulatedBanner::hide() {
    wanted_ = false;
    // Hiding a banner that is not on screen only cancels the wish to show it and sends no event.
    if (!showing_) return;
    showing_ = false;
    if (view_) rt::NativeViewLayer::instance().remove(view_.get());
    view_.reset();
    notify(AdCallback::Dismissed, "");
}

bool SimulatedBanner::tapAd() {
    if (!showing_) return false;
    notify(AdCallback::LeftApplication, "");
    return true;
}

void SimulatedBanner::request() {
    if (timer_) return;  // an answer is already on its way
    const Fill fill = AdFill::forNetwork(network_->name());
    // The timer fires once, after 800 ms for fill or fail and after 8000 ms for slow.
    timer_ = rt::Timer::make(AdFill::answerDelayMs(fill), 1);
    std::weak_ptr<SimulatedBanner> weak = weak_from_this();
    timer_->addEventListener(rt::TimerEvent::TIMER, rt::fn([weak](const rt::Value&) {
                                 if (auto self = weak.lock()) self->answer();
                             }));
    timer_->start();
}

void SimulatedBanner::answer() {
    // Clearing the timer first lets a later show start a new request, for example after a failure.
    timer_.reset();
    // The setting is read again when the answer comes, so a change made during the wait decides
    // the outcome. Only Fail fails; Slow loads like Fill.
    if (AdFill::forNetwork(network_->name()) == Fill::Fail) {
        notify(AdCallback::FailedToLoad, "no fill");
        return;
    }
    loaded_ = true;
    // The detail is the size in points, such as "320_50", not the size in pixels.
    notify(AdCallback::Loaded, std::to_string(size_.width) + "_" + std::to_string(size_.height));
    // Hidden while it loaded: it stays loaded and appears at the next show.
    if (wanted_) present();
}

void SimulatedBanner::present() {
    // The view is built on demand and dropped by hide, so every show after a hide makes a new
    // view.
    if (!view_) {
        std::weak_ptr<SimulatedBanner> weak = weak_from_this();
        view_ = std::make_shared<BannerView>(
            network_->name(),
            [weak] {
                auto self = weak.lock();
                if (!self) return BannerView::Frame{};
                const Frame f = self->frame();
                return BannerView::Frame{f.x, f.y, f.width, f.height};
            },
            [weak] {
                if (auto self = weak.lock()) self->tapAd();
            });
    }
    // Added again, it comes to the top: a banner asked for last lies above the others.
    rt::NativeViewLayer::instance().add(view_);
    // Presented is sent only on the change from hidden to showing; showing again at a new position
    // just moves the strip.
    if (!showing_) {
        showing_ = true;
        notify(AdCallback::Presented, "");
    }
}

void SimulatedBanner::notify(AdCallback cb, const std::string& detail) {
    if (!listener_) return;
    // A strong reference is held for the call, so a listener that drops the last owner does not
    // destroy the banner partway through.
    auto keep = shared_from_this();
    try {
        listener_(cb, detail);
    } catch (const std::exception& e) {
        rt::logError("ad network " + network_->name() + ": banner listener failed on " + callbackName(cb) + ": " +
                     e.what());
    }
}

}  // namespace marbek::adnet
