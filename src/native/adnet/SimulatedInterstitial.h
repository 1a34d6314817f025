#pragma once
// A full-screen interstitial of a simulated ad network (see
// SimulatedAdNetwork.h for the whole picture). One object serves one load:
//
//   load()      asks the network; after the network's delay the listener hears
//               Loaded or FailedToLoad. A load while one is pending, loaded or
//               shown does nothing (answers false).
//   show()      when loaded and not yet shown: puts the full-screen view (the
//               network's own picture and name, a close button at the top
//               right) over the game and sends Presented. False otherwise.
//   close()     what the close button does: takes the view away and sends
//               Dismissed. The ad is used up: isLoaded() is false afterwards.
//   tapAd()     what a tap on the picture does: sends LeftApplication (the
//               view stays, as the advertiser's page would open over it).
#include <memory>
#include <string>

#include "native/adnet/SimulatedAdNetwork.h"

namespace rt {
class NativeView;
class Timer;
}  // namespace rt

namespace marbek::adnet {

class SimulatedInterstitial : public std::enable_shared_from_this<SimulatedInterstitial> {
public:
    enum class State { Idle, Loading, Loaded, Failed, Showing, Closed };

    SimulatedInterstitial(std::shared_ptr<SimulatedAdNetwork> network, AdListener listener);
    ~SimulatedInterstitial();

    bool load();
    bool isLoaded() const { return state_ == State::Loaded; }
    bool show();
    bool isShowing() const { return state_ == State::Showing; }
    bool close();
    bool tapAd();
    State state() const { return state_; }

    // The view while shown (null otherwise): the test seam for taps and pictures.
    std::shared_ptr<rt::NativeView> view() const { return view_; }
    const SimulatedAdNetwork& network() const { return *network_; }

private:
    void answer();
    void notify(AdCallback cb, const std::string& detail);

    std::shared_ptr<SimulatedAdNetwork> network_;
    AdListener listener_;
    State state_ = State::Idle;
    std::shared_ptr<rt::Timer> timer_;
    std::shared_ptr<rt::NativeView> view_;
};

}  // namespace marbek::adnet
