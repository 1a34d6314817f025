#pragma once
// A banner of a simulated ad network (see SimulatedAdNetwork.h): a strip of
// the network's colour with its name, of the size it was created with.
//
//   load()            asks the network for an ad without showing anything:
//                     after the network's delay the listener hears Loaded (or
//                     FailedToLoad) while the banner stays hidden.
//   showAtAnchor(a)   places the banner by anchor (1..9, BannerAnchor) on the
//                     screen; showAt(x, y) at a point (points, top left corner).
//                     A show before any load loads the banner: after the network's
//                     delay the listener hears Loaded with "W_H" (points) and
//                     then Presented as the strip appears, or FailedToLoad and
//                     nothing appears (a later show asks again). Once loaded,
//                     a show only moves the strip (Presented when it was hidden).
//   hide()            takes the strip away (Dismissed when it was shown); it
//                     stays loaded, and the place asked last is kept.
//   tapAd()           what a tap on the strip does: LeftApplication.
//   frame()           where the strip is or would be, in screen pixels. A
//                     banner wider than the screen is scaled down to its width.
#include <memory>
#include <string>

#include "native/adnet/SimulatedAdNetwork.h"

namespace rt {
class NativeView;
class Timer;
}  // namespace rt

namespace marbek::adnet {

class SimulatedBanner : public std::enable_shared_from_this<SimulatedBanner> {
public:
    SimulatedBanner(std::shared_ptr<SimulatedAdNetwork> network, AdSize size, AdListener listener);
    ~SimulatedBanner();

    void load();
    void showAtAnchor(int anchor);
    void showAt(double x, double y);
    void hide();
    bool tapAd();

    AdSize size() const { return size_; }
    bool isLoaded() const { return loaded_; }
    bool isShowing() const { return showing_; }
    bool isLoading() const { return timer_ != nullptr; }
    // In screen pixels.
    struct Frame {
        double x = 0, y = 0, width = 0, height = 0;
    };
    Frame frame() const;

    std::shared_ptr<rt::NativeView> view() const { return view_; }

    // Where a banner of that size (points) sits for an anchor, in screen pixels
    // (anchors outside 1..9 count as bottom centre).
    static Frame anchorFrame(AdSize size, int anchor);

private:
    void request();
    void answer();
    void present();
    void notify(AdCallback cb, const std::string& detail);

    std::shared_ptr<SimulatedAdNetwork> network_;
    AdSize size_;
    AdListener listener_;
    bool wanted_ = false;  // a show is pending or in force
    bool loaded_ = false;
    bool showing_ = false;
    bool byAnchor_ = true;
    int anchor_ = static_cast<int>(BannerAnchor::BottomCenter);
    double x_ = 0, y_ = 0;  // points, when placed at a point
    std::shared_ptr<rt::Timer> timer_;
    std::shared_ptr<rt::NativeView> view_;
};

}  // namespace marbek::adnet
