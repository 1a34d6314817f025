#pragma once
// The native side of the game's own ad extension ("com.quarn.marbek.ANELib"):
// the extension and context initializers and finalizers, the 19 native
// functions of the protocol, the ad request with its targeting, and the
// extension-wide state the two ad controllers share. Its mobile-ads library is
// the simulated ad network (network "google"), whose ads are drawn in the
// runtime's native-view layer over the game.
//
// Beyond the plain protocol:
//  - every value read from an argument starts initialised (0, false, empty),
//    so an unreadable argument never leaves garbage behind;
//  - the context finalizer walks a copy of the banner ids while it removes them;
//  - only the current interstitial controller may empty the current slot: a
//    replaced controller that clears itself later leaves the new one alone;
//  - a controller queues no status event once its context was finalized or
//    replaced by a newer one;
//  - ad unit ids are never written to the log in the clear.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "native/admob/AdRequest.h"
#include "rt/extension/NativeExtension.h"

namespace marbek::admob {

class AdMobBanner;
class AdMobInterstitial;

constexpr const char* kExtensionId = "com.quarn.marbek.ANELib";

// The process-wide state of the extension (one context at a time).
struct AdMobState {
    FREContext mContext = nullptr;
    std::optional<std::map<std::string, std::shared_ptr<AdMobBanner>>> mBannersMap;
    std::shared_ptr<AdMobInterstitial> mInterstitialAd;
    bool mIsInterstitialLoaded = false;
    bool mProdMode = false;
    std::optional<std::string> mTestDeviceID;
    bool mVerbose = false;
    uint8_t mGender = 0;
    uint16_t mBirthYear = 0;
    uint8_t mBirthMonth = 0;
    uint8_t mBirthDay = 0;
    bool mIsCDT = false;
};
AdMobState& state();

// The verbose log: one line "TAG message" on the runtime's trace output while
// verbose logging is on.
void Log(const std::string& message);
// An ad unit id as the log may show it.
std::string maskedId(const std::string& id);

// Builds a new request from the targeting in force.
AdRequest getRequest();
// Called by an interstitial controller when it clears itself; empties the
// current slot only when that controller is the current one.
void clearInterstitialInstance(const AdMobInterstitial* controller);
// True when a status event may still be queued on ctx: it is the live context.
bool contextIsLive(FREContext ctx);


// The entry points, as the runtime finds them.
void AdMobAneExtInitializer(void** extDataToSet, FREContextInitializer* ctxInitializerToSet,
                            FREContextFinalizer* ctxFinalizerToSet);
void AdMobAneExtFinalizer(void* extData);
void AdMobAneContextInitializer(void* extData, const uint8_t* ctxType, FREContext ctx, uint32_t* numFunctionsToSet,
                                const FRENamedFunction** functionsToSet);
void AdMobAneContextFinalizer(FREContext ctx);

// Ad sizes in points (0 x 0 with flags for the smart sizes).
struct AdSize {
    double width = 320, height = 50;
    unsigned flags = 0;
};
AdSize adSizeForCode(uint32_t code);
// The width and height the library gives a size on a screen of W x H points.
std::pair<double, double> sizeOnScreen(const AdSize& size, double screenW, double screenH);

}  // namespace marbek::admob

namespace marbek::native {

// Registers the own ad extension's native side under its extension id.
void registerAdMobNative();

}  // namespace marbek::native
