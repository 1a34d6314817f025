#pragma once
// The native controller of one banner of the own ad extension: it fixes the
// banner's frame from an anchor or a point and starts loading its ad when
// created, keeps it hidden until asked to show it (also once it has loaded),
// and turns the network's answers into status events whose level is the
// banner id. Not the script side's record of the same name.
#include <memory>
#include <string>

#include "native/admob/AdMobAne.h"
#include "native/admob/AdRequest.h"
#include "native/adnet/SimulatedAdNetwork.h"
#include "rt/extension/NativeExtension.h"

namespace marbek::adnet {
class SimulatedBanner;
}

namespace marbek::admob {

class AdMobBanner : public std::enable_shared_from_this<AdMobBanner> {
public:
    struct Rect {
        double x = 0, y = 0, width = 0, height = 0;
    };
    struct Point {
        uint16_t x = 0, y = 0;
    };

    ~AdMobBanner();

    FREContext context = nullptr;
    Rect viewFrame;
    AdRequest adMobRequest;
    std::string bannerId;
    std::string adMobId;
    AdSize adMobSize;
    uint8_t positionType = 0;
    uint8_t relPosition = 0;
    uint16_t absPositionX = 0;
    uint16_t absPositionY = 0;

    void create();
    Point getRelativePoint() const;
    Point getAbsolutePoint() const;
    void show();
    void hide();
    void remove();

    // Notices of the app's views. The view's first load (viewDidLoad, from create) builds
    // the banner, hidden, and starts its ad's load. A memory warning frees nothing. Unloading the view
    // lets the banner go and clears what remove clears. A change of the
    // device's orientation leaves the banner where it is: the game stands in
    // portrait. The desktop sends only the first; the others are here for a
    // host that does.
    void didReceiveMemoryWarning();
    void viewDidUnload();
    void orientationChanged();

    bool created() const { return static_cast<bool>(mBannerView); }
    bool shown() const { return shown_; }
    std::shared_ptr<adnet::SimulatedBanner> ad() const { return mBannerView; }

    // The screen in points (the native-view layer's size over the pixels per point).
    static double screenWidth();
    static double screenHeight();

private:
    // Once, from create: what the view's first load does.
    void viewDidLoad();
    void buildBanner();
    void onAd(adnet::AdCallback callback, const std::string& detail);
    void queue(const char* code);
    void clearFields();

    std::shared_ptr<adnet::SimulatedBanner> mBannerView;
    bool shown_ = false;
};

}  // namespace marbek::admob
