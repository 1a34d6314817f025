#pragma once
// The script side of the game's own ad extension ("com.quarn.marbek.ANELib"):
// one shared manager that owns the extension context, keeps a record of every
// banner it created and the flags of its one interstitial, forwards targeting
// settings, writes English log lines and turns the native status events into
// AdMobEvents on `dispatcher()`.
//
// Misuse and unsupported platforms are answered with a log line only: nothing
// is thrown, nothing reaches the native side. Texts that may be absent are
// std::optional (absent and empty differ where the protocol says so).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rt/core/EventDispatcher.h"
#include "rt/core/Function.h"
#include "rt/extension/ExtensionContext.h"
#include "services/admob/AdMobBanner.h"

namespace rt {
class StatusEvent;
}

namespace marbek {

class AdMobManager : public rt::EventDispatcher {
public:
    using OptString = std::optional<std::string>;

    static constexpr bool TEST_MODE = false;
    static constexpr bool PROD_MODE = true;
    static constexpr int GENDER_UNDEFINED = 0;
    static constexpr int GENDER_MALE = 1;
    static constexpr int GENDER_FEMALE = 2;
    static constexpr const char* IOS = "iOS";
    static constexpr const char* ANDROID = "Android";
    static constexpr const char* LOG_TAG = "MarbekAds";

    // Called with every log line: (tag, [message]).
    static rt::FunctionPtr mtestFunction;
    // Called with the code of the four interstitial status events.
    static rt::FunctionPtr mEventCall;

    AdMobManager();
    ~AdMobManager() override;
    std::string className() const override { return "AdMobManager"; }

    // The shared instance, kept in the bridges' slot: made on first use, and
    // again after dispose or a reset of the runtime.
    static std::shared_ptr<AdMobManager> manager();

    std::shared_ptr<rt::EventDispatcher> dispatcher();
    std::shared_ptr<rt::ExtensionContext> ctx() const { return mCtx; }

    OptString bannersAdMobId() const { return mBannersAdMobId; }
    void bannersAdMobId(OptString v) { mBannersAdMobId = std::move(v); }
    OptString interstitialAdMobId() const { return mInterstitialAdMobId; }
    void interstitialAdMobId(OptString v) { mInterstitialAdMobId = std::move(v); }

    bool operationMode() const { return mOperationMode; }
    void operationMode(bool value);
    bool verbose() const { return mVerbose; }
    void verbose(bool value);
    OptString testDeviceID() const { return mTestDeviceID; }
    void testDeviceID(const OptString& value);
    int gender() const { return mGender; }
    void gender(int value);
    int birthYear() const { return mBirthYear; }
    void birthYear(int value);
    int birthMonth() const { return mBirthMonth; }
    void birthMonth(int value);
    int birthDay() const { return mBirthDay; }
    void birthDay(int value);
    bool isCDT() const { return mIsCDT; }
    void isCDT(bool value);

    bool isSupported();
    // "iOS", "Android" or empty, from the device's manufacturer text.
    std::string device();

    int bannersQuantity() const { return static_cast<int>(mBannersDic.size()); }
    std::vector<std::string> bannersNames() const;
    const AdMobBanner* banner(const std::string& id) const;
    bool isInterstitialCreated() const { return mIsInterstitialCreated; }
    bool interstitialAutoShow() const { return mInterstitialAutoShow; }

    void dispose();

    void createBanner(int adSize, int adPosition, const OptString& bannerId = std::nullopt,
                      const OptString& adMobId = std::nullopt, bool autoShow = false);
    void createBannerAbsolute(int adSize, double posX, double posY, const OptString& bannerId = std::nullopt,
                              const OptString& adMobId = std::nullopt, bool autoShow = false);
    void showBanner(const OptString& bannerId);
    void hideBanner(const OptString& bannerId);
    void removeBanner(const OptString& bannerId);
    void showAllBanner();
    void hideAllBanner();
    void removeAllBanner();

    void createInterstitial(const OptString& adMobId = std::nullopt, bool autoShow = false);
    void removeInterstitial();
    void cacheInterstitial(const OptString& adMobId = std::nullopt);
    bool isInterstitialLoaded();
    void showInterstitial();

    // An id that no record uses, and one random id ("BannerID" + 0..1000000).
    std::string getBannerId() const;
    static std::string generateBannerId();

private:
    // Opens the extension context and listens to its status events.
    void connect();
    void onStatus(rt::StatusEvent& event);
    struct SettingText;
    template <class T>
    void applySetting(const SettingText& text, bool acceptable, T& kept, const T& value, const rt::Value& sent);
    void validateTestMode();
    OptString newBannerId(const OptString& bannerId) const;
    static OptString idOrCommon(const OptString& given, const OptString& common);
    static int randomRange(int minNum, int maxNum);
    void log(const std::string& message) const;
    rt::Value call(const char* name, const rt::Args& args = {});
    enum class BannerVerb { Show, Hide, Remove };
    void bannerOperation(BannerVerb verb, const OptString& bannerId);
    void everyBanner(BannerVerb verb);

    std::shared_ptr<rt::ExtensionContext> mCtx;
    rt::FunctionPtr mStatusHandler;
    std::shared_ptr<rt::EventDispatcher> mDispatcher;
    OptString mBannersAdMobId;
    OptString mInterstitialAdMobId;
    OptString mTestDeviceID;
    bool mOperationMode = TEST_MODE;
    bool mVerbose = false;
    std::string mDevice;
    std::map<std::string, AdMobBanner> mBannersDic;
    bool mIsInterstitialCreated = false;
    bool mInterstitialAutoShow = false;
    int mGender = 0;
    int mBirthYear = 0;
    int mBirthMonth = 0;
    int mBirthDay = 0;
    bool mIsCDT = false;
};

}  // namespace marbek
