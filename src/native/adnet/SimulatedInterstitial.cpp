/*
 * Runs one interstitial ad through its states. load starts a timer set to the network's answer
 * delay, and when it fires the ad becomes Loaded or Failed according to the network's fill
 * setting. show puts a full-screen view on the shared view layer, and that view's close and tap
 * buttons lead back into close and tapAd. Every state change is reported to the listener through
 * notify. Timer and view callbacks reach the ad only through weak pointers, so the object must be
 * owned by a std::shared_ptr, and a callback that fires after the ad is gone does nothing.
 */
#include "native/adnet/SimulatedInterstitial.h"

#include <exception>

#include "native/adnet/AdFill.h"
#include "native/adnet/AdViews.h"
#include "rt/core/Function.h"
#include "rt/core/Trace.h"
#include "rt/render/NativeViewLayer.h"
#include "rt/system/Timer.h"
#include "rt/system/TimerEvent.h"

namespace marbek::adnet {

SimulatedInterstitial::SimulatedInterstitial(std::shared_ptr<SimulatedAdNetwork> network, AdListener listener)
    : network_(std::move(network)), listener_(std::move(listener)) {}

// Stops a pending answer and takes a shown view off the layer, so neither outlives the ad.
SimulatedInterstitial::~SimulatedInterstitial() {
    if (timer_) timer_->stop();
    if (view_) rt::NativeViewLayer::instance().remove(view_.get());
}

bool SimulatedInterstitial::load() {
    // Failed counts like Idle, so a failed load can be asked again; Closed does not, so a used ad
    // never loads a second time.
    if (state_ != State::Idle && state_ != State::Failed) return false;
    state_ = State::Loading;
    const Fill fill = AdFill::forNetwork(network_->name());
    timer_ = rt::Timer::make(AdFill::answerDelayMs(fill), 1);
    std::weak_ptr<SimulatedInterstitial> weak = weak_from_this();
    timer_->addEventListener(rt::TimerEvent::TIMER, rt::fn([weak](const rt::Value&) {
                                 if (auto self = weak.lock()) self->answer();
                             }));
    timer_->start();
    return true;
}

void SimulatedInterstitial::answer() {
    timer_.reset();
    // Only a pending load is answered; any other state leaves the ad as it is.
    if (state_ != State::Loading) return;
    // The setting is read again at the answer, so a test or a player who
    // switches a network to failing sees it on requests already on their way.
    if (AdFill::forNetwork(network_->name()) == Fill::Fail) {
        state_ = State::Failed;
        notify(AdCallback::FailedToLoad, "no fill");
    } else {
        state_ = State::Loaded;
        notify(AdCallback::Loaded, "");
    }
}

bool SimulatedInterstitial::show() {
    if (state_ != State::Loaded) return false;
    state_ = State::Showing;
    std::weak_ptr<SimulatedInterstitial> weak = weak_from_this();
    // The buttons hold the ad weakly: the ad owns the view, so strong references from its
    // callbacks would keep both alive for good.
    view_ = std::make_shared<InterstitialView>(
        network_->name(), SimulatedAdNetwork::screenWidth(), SimulatedAdNetwork::screenHeight(),
        [weak] {
            if (auto self = weak.lock()) self->close();
        },
        [weak] {
            if (auto self = weak.lock()) self->tapAd();
        });
    rt::NativeViewLayer::instance().add(view_);
    notify(AdCallback::Presented, "");
    return true;
}

bool SimulatedInterstitial::close() {
    if (state_ != State::Showing) return false;
    // Closed is final: load, show and tapAd all refuse it.
    state_ = State::Closed;
    if (view_) rt::NativeViewLayer::instance().remove(view_.get());
    view_.reset();
    notify(AdCallback::Dismissed, "");
    return true;
}

bool SimulatedInterstitial::tapAd() {
    if (state_ != State::Showing) return false;
    notify(AdCallback::LeftApplication, "");
    return true;
}

void SimulatedInterstitial::notify(AdCallback cb, const std::string& detail) {
    if (!listener_) return;
    // Keep this ad alive through its listener: the native side may drop it
    // from inside (a dismissed ad is usually let go at once).
    auto keep = shared_from_this();
    try {
        listener_(cb, detail);
    } catch (const std::exception& e) {
        rt::logError("ad network " + network_->name() + ": interstitial listener failed on " +
                     callbackName(cb) + ": " + e.what());
    }
}

}  // namespace marbek::adnet
