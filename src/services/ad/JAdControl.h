#pragma once
// The game's one entry point for interstitial ads.
//
// At start (initAd) it fetches the remote ad configuration. Until that has
// been applied the controller is inactive: requests are queued (normalAd only
// counts) and replayed newest first once it arrives. Then it builds one
// adapter per network ("google", "baidu", "gdt"), dispatches "AD_READY" on the
// bus, and serves requests by centre name, by "alternate" (the configured
// rotation), by frequency (normalAd) and by placement ("start", "main",
// "scene"); timed ads run when configured. A disabled network's requests go
// to the complement network.
//
// Robustness beyond the plain protocol:
//  - A failed configuration request (an I/O or security error, or a text that
//    is not well-formed XML) is retried on the fallback server after a delay that
//    starts at 2 s and doubles up to 5 minutes, so an offline game never spins.
//  - A configuration without a record for this platform leaves the controller
//    inactive, with one line on standard error.
//  - A complement network that keeps failing is asked again after the same
//    growing delay, and left alone after five failures in a row until the
//    game asks for an ad again.
//  - normalAd shows at the first call where its counter has reached the
//    frequency (a counter that passed it before the configuration arrived
//    does not silence the run); a frequency of 0 or less shows none.
//  - Empty rotation entries are skipped; a request that finds no adapter ends
//    quietly with one trace line. A timed-ad interval under 1 s turns timed
//    ads off.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/system/JAbsControl.h"
#include "rt/files/Xml.h"
#include "services/ad/JADDatas.h"

namespace marbek {

class HTTP;
class JAbsAdControl;

class JAdControl : public JAbsControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl", JAdControl)

public:
    // The configuration retry delays, in milliseconds.
    static constexpr double FIRST_RETRY_DELAY = 2000;
    static constexpr double MAX_RETRY_DELAY = 300000;
    // A failing complement network is retried at most this many times in a row.
    static constexpr int MAX_COMPLEMENT_FAILURES = 5;

    void init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view,
              const std::shared_ptr<JControlManager>& t_ctrl) override;

    void initAd();
    void showAd_Banner(const std::string& t_type);
    void showAd_Indecency(const std::string& t_type);
    void normalAd(const std::string& t_type);
    void showAd_Interstitial(const std::string& t_type, bool t_indecency = false);
    void cacheInterstitial(const std::string& t_type);
    bool isInterstitialLoaded(const std::string& t_type);
    bool adActive() const { return _adActive; }
    std::shared_ptr<JAbsAdControl> adCenterMinor() const { return _adCenterMinor; }

    // Called by an adapter whose network failed to load an interstitial,
    // after it disabled itself: hands the load to the complement network.
    void networkFailed(const std::shared_ptr<JAbsAdControl>& failed);
    // Called by an adapter whose network loaded an interstitial: a working
    // network ends any run of complement failures.
    void networkLoaded(const std::shared_ptr<JAbsAdControl>& loaded);

    // The adapter of a centre name, or null.
    std::shared_ptr<JAbsAdControl> adapter(const std::string& centre) const;
    // The adapter that serves a centre's interstitials: its own network's, or
    // the complement's once its own network has given up; null when neither
    // can (an unknown centre is traced, naming the request, when one is given).
    std::shared_ptr<JAbsAdControl> servingAdapter(const std::string& centre, const char* request = nullptr) const;
    // Queued requests (tests and diagnostics).
    size_t queuedRequests() const { return _fun.size(); }

    // Which adapter a centre name gets when the configuration is applied; the
    // three networks' adapters by default. Tests install fakes.
    using AdapterFactory = std::function<std::shared_ptr<JAbsAdControl>(const std::string& centre)>;
    static AdapterFactory setAdapterFactory(AdapterFactory factory);

private:
    enum class Op { Interstitial, Cache, Indecency, Banner };

    void xml_loadHD();
    // Asks for the configuration at base (the main or the fallback server).
    void request(const std::string& base);
    void loadError();
    void loadComplete(const std::string& text);
    // The configuration parsed and read on the background worker (null with
    // the parser's message when it is not well-formed).
    void configLoaded(const std::shared_ptr<JADDatas::Read>& config, const std::string& error);
    void retryLater();
    void retryNow();
    void createAdCenter();
    void autoAD();
    void startAutoAd();
    void cacheAdapter(const std::string& t_type);
    void retryComplement();
    void requestFromGame();

    bool _adActive = false;
    int _alternateIndex = 0;
    int _adFreq = 0;
    // The configuration request, over the same HTTP road as every remote text.
    std::shared_ptr<HTTP> _adRequest;
    std::shared_ptr<JAbsAdControl> _adCenterMinor;
    std::map<std::string, std::shared_ptr<JAbsAdControl>> _adDic;
    std::vector<std::pair<Op, std::string>> _fun;

    double _retryDelay = FIRST_RETRY_DELAY;
    bool _gaveUp = false;          // the configuration cannot serve this platform
    int _complementFailures = 0;   // failures of the complement network in a row
    bool _complementRetryPending = false;

    static AdapterFactory adapterFactory_;
};

}  // namespace marbek
