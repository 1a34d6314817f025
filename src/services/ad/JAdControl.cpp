/*
 * Fetches the ad configuration, parses it on the background worker, builds one adapter per network
 * and routes the game's ad requests to them. Until the configuration is in force each request is
 * stored in _fun and replayed in configLoaded; failed fetches go to the fallback server after a
 * doubling delay. A request's centre name, the rotation or a placement picks an adapter, and
 * servingAdapter swaps a disabled network for the complement. Adapters report back through
 * networkFailed and networkLoaded, which drive the complement's own retries.
 */
#include "services/ad/JAdControl.h"

#include <algorithm>
#include <exception>

#include "framework/utils/CountTime.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JEvent.h"
#include "framework/data/JGameConfig.h"
#include "framework/utils/HTTP.h"
#include "rt/core/Trace.h"
#include "rt/system/BackgroundWork.h"
#include "rt/files/Xml.h"
#include "rt/system/ResetStatic.h"
#include "services/ad/JADDatas.h"
#include "services/ad/JAbsAdControl.h"
#include "services/ad/JAdBaidu.h"
#include "services/ad/JAdGdt.h"
#include "services/ad/JAdGoogle.h"

namespace marbek {

std::shared_ptr<JAdControl> JControlManager::AdControl() { return getObject<JAdControl>(); }

namespace {

std::shared_ptr<JAbsAdControl> makeNetworkAdapter(const std::string& centre) {
    if (centre == JADDatas::AD_CENTER_GOOGLE) return std::make_shared<JAdGoogle>();
    if (centre == JADDatas::AD_CENTER_BAIDU) return std::make_shared<JAdBaidu>();
    if (centre == JADDatas::AD_CENTER_GDT) return std::make_shared<JAdGdt>();
    return nullptr;
}

// With a game id of 42 this gives "42/NewAdConfig.xml", appended to the main or the fallback base
// URL.
std::string configPath() { return std::to_string(JGameConfig::GAME_ID()) + "/NewAdConfig.xml"; }

// A fresh start of the system makes the real network adapters again.
const rt::ResetStatic resetsAdapterFactory{[] { JAdControl::setAdapterFactory(nullptr); }};

}  // namespace

JAdControl::AdapterFactory JAdControl::adapterFactory_;

// Returns the factory it replaces, so a test can put it back afterwards.
JAdControl::AdapterFactory JAdControl::setAdapterFactory(AdapterFactory factory) {
    auto previous = std::move(adapterFactory_);
    adapterFactory_ = std::move(factory);
    return previous;
}

void JAdControl::init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view,
                      const std::shared_ptr<JControlManager>& t_ctrl) {
    JAbsControl::init(t_data, t_view, t_ctrl);
    // A fresh init starts with no adapters and no queued requests.
    _adDic.clear();
    _fun.clear();
}

void JAdControl::initAd() { xml_loadHD(); }

void JAdControl::xml_loadHD() {
    _adRequest = HTTP::make("text", "get");
    // The callbacks hold only a weak pointer, so a pending request does not keep the controller
    // alive and an answer for a destroyed controller is dropped.
    std::weak_ptr<JAdControl> weak = std::static_pointer_cast<JAdControl>(shared_from_this());
    _adRequest->onComplete = rt::fn([weak](rt::Value data) {
        // A null answer becomes empty text and goes on to the parse like any other answer.
        if (auto self = weak.lock()) self->loadComplete(data.isNullish() ? std::string() : data.toString());
    });
    // A security error ends the request as an I/O error does: both are a failed load.
    _adRequest->onError = rt::fn([weak] {
        if (auto self = weak.lock()) self->loadError();
    });
    // Only this first request goes to the main server; every retry goes to the fallback.
    request(JADDatas::URL());
}

void JAdControl::request(const std::string& base) {
    const std::string url = base + configPath();
    myTrace("加载配置文件", url);
    _adRequest->load(url);
}

void JAdControl::loadError() {
    myTrace("ioError");
    retryLater();
}

// Offline, every request fails at once; asking again at once would keep the
// game busy requesting forever. The delay doubles up to a ceiling instead.
void JAdControl::retryLater() {
    // The wait used now is the current delay; from 2000 ms the waits run 2, 4, 8, … 128, 256 s and
    // then stay at 300 s.
    const double delay = _retryDelay;
    _retryDelay = std::min(_retryDelay * 2, MAX_RETRY_DELAY);
    CountTime(delay, RT_METHOD(JAdControl, retryNow));
}

void JAdControl::retryNow() {
    // The timer may fire after the configuration was applied or refused; then nothing is asked.
    if (_adActive || _gaveUp || !_adRequest) return;
    request(JADDatas::FALLBACK_URL());
}

void JAdControl::loadComplete(const std::string& answer) {
    // An answer arriving after the configuration is in force, or after it was refused, is ignored.
    if (_adActive || _gaveUp) return;
    myTrace("广告配置文件加载成功");
    // The answer may be as long as the answer limit allows: it is parsed on
    // the background worker, and the ads are set up when that is done.
    auto text = std::make_shared<std::string>(answer);
    std::weak_ptr<JAdControl> weak = std::static_pointer_cast<JAdControl>(shared_from_this());
    rt::background::run(configPath() + " (parsing)", [weak, text]() -> rt::background::Answer {
        std::shared_ptr<JADDatas::Read> config;
        std::string error;
        // A parse error is caught on the worker and carried back as the message with a null
        // result, so configLoaded treats it as a failed load.
        try {
            config = JADDatas::read(rt::XML::parse(*text));
        } catch (const std::exception& e) {
            error = e.what();
        }
        // This closure is the answer handed back from the worker; it too holds only a weak
        // pointer.
        return [weak, config, error] {
            if (auto self = weak.lock()) self->configLoaded(config, error);
        };
    });
}

void JAdControl::configLoaded(const std::shared_ptr<JADDatas::Read>& config, const std::string& error) {
    if (_adActive || _gaveUp) return;
    if (!config) {
        // A damaged answer (a proxy's page, a cut-off file) is a failed load:
        // the next try may bring the real file.
        rt::logError("Ad configuration is not well-formed XML, will retry: " + error);
        retryLater();
        return;
    }
    JADDatas::initData(config);
    // Without a record every getter answers its default, so there is nothing to serve.
    if (!JADDatas::hasPlatformRecord()) {
        rt::logError("Ad configuration has no record for platform \"" + JADDatas::platformKey() +
                     "\": ads stay off for this run");
        _gaveUp = true;
        return;
    }
    // Adapters are built before _adActive is set, so the replayed requests below find them and are
    // not queued again.
    createAdCenter();
    _adActive = true;
    dispatcherJEvent(JEvent::AD_READY);
    if (JADDatas::REVIEWMODE()) {
        // In review mode one Google interstitial is shown; the queued requests and the timed ads
        // are left untouched.
        showAd_Interstitial(JADDatas::AD_CENTER_GOOGLE, false);
        return;
    }
    // Newest first: each round serves the last stored request and then removes it.
    while (!_fun.empty()) {
        const auto [op, arg] = _fun.back();
        switch (op) {
            case Op::Interstitial: showAd_Interstitial(arg, false); break;
            case Op::Cache: cacheInterstitial(arg); break;
            case Op::Indecency: showAd_Indecency(arg); break;
            case Op::Banner: showAd_Banner(arg); break;
        }
        if (!_fun.empty()) _fun.pop_back();
    }
    startAutoAd();
}

void JAdControl::createAdCenter() {
    myTrace(JADDatas::AD_CENTER());
    const AdapterFactory& make = adapterFactory_ ? adapterFactory_ : AdapterFactory(makeNetworkAdapter);
    // Every centre is in the map before any adapter is initialized; a centre the factory gives
    // null for is left out.
    const char* centres[] = {JADDatas::AD_CENTER_GOOGLE, JADDatas::AD_CENTER_BAIDU, JADDatas::AD_CENTER_GDT};
    for (const char* centre : centres) {
        if (auto a = make(centre)) _adDic[centre] = a;
    }
    for (const char* centre : centres) {
        if (auto a = adapter(centre)) a->init(_data.get(), _view.get(), _crtl.get());
    }
    // Null when the complement names no built adapter; networkFailed then only traces.
    _adCenterMinor = adapter(JADDatas::AD_COMPLEMENT());
}

void JAdControl::startAutoAd() {
    if (!JADDatas::AD_AUTO()) return;
    // The interval is read afresh each round; a value of 90 gives a wait of 90000 ms.
    if (JADDatas::AD_AUTO_TIMER() < 1) {
        // An interval of no time would show ad after ad.
        rt::trace("Timed ads are off: their interval is under one second");
        return;
    }
    CountTime(JADDatas::AD_AUTO_TIMER() * 1000.0, RT_METHOD(JAdControl, autoAD));
}

void JAdControl::autoAD() {
    showAd_Interstitial(JADDatas::AD_AUTO_TYPE(), false);
    // Each timed ad schedules the next, so timed ads go on for the rest of the run.
    startAutoAd();
}

std::shared_ptr<JAbsAdControl> JAdControl::adapter(const std::string& centre) const {
    auto it = _adDic.find(centre);
    return it == _adDic.end() ? nullptr : it->second;
}

std::shared_ptr<JAbsAdControl> JAdControl::servingAdapter(const std::string& centre, const char* request) const {
    auto ad = adapter(centre);
    if (!ad) {
        if (request) rt::trace(std::string(request) + " for \"" + centre + "\" finds no ad network");
        return nullptr;
    }
    // The complement is returned as it is, even when it is null or disabled too.
    return ad->disablement() ? _adCenterMinor : ad;
}

// Any request from the game re-arms the complement's retries.
void JAdControl::requestFromGame() { _complementFailures = 0; }

void JAdControl::showAd_Interstitial(const std::string& t_type_in, bool t_indecency) {
    if (t_type_in.empty()) return;
    if (!_adActive) {
        _fun.emplace_back(Op::Interstitial, t_type_in);
        return;
    }
    requestFromGame();
    std::string t_type = t_type_in;
    if (t_type == JADDatas::AD_CENTER_ALTERNATE) {
        const auto list = JADDatas::ALTERNATE();
        // Empty entries ("google,,baidu") are skipped, not taken as a centre.
        for (size_t tries = 0; tries < list.size(); ++tries) {
            // The rotation may have shrunk since the last call, so an index past its end restarts
            // at 0.
            if (_alternateIndex >= static_cast<int>(list.size())) _alternateIndex = 0;
            const std::string entry = list[_alternateIndex];
            _alternateIndex = (_alternateIndex + 1) % static_cast<int>(list.size());
            if (!entry.empty()) {
                t_type = entry;
                break;
            }
        }
    }
    if (auto ad = servingAdapter(t_type, "Ad request")) ad->showInterstitial();
}

void JAdControl::normalAd(const std::string& t_type) {
    // Counted even before the configuration arrives, when the frequency reads 0 and nothing is
    // shown. With a frequency of 3, calls 1 and 2 only count and call 3 shows and resets; after 5
    // calls made before the configuration arrived, the next call shows at once.
    ++_adFreq;
    const int freq = JADDatas::AD_CENTER_FREQ();
    // "At least": calls counted before the configuration arrived must not
    // carry the counter past the frequency for the rest of the run.
    if (freq > 0 && _adFreq >= freq) {
        _adFreq = 0;
        showAd_Interstitial(t_type, false);
    }
}

void JAdControl::showAd_Indecency(const std::string& t_type) {
    if (!_adActive) {
        _fun.emplace_back(Op::Indecency, t_type);
        return;
    }
    std::string upper = t_type;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    // "start" becomes "INDECENCY_STARTAD"; a placement naming no centre shows nothing.
    const std::string centre = JADDatas::placement("INDECENCY_" + upper + "AD");
    if (centre.empty()) return;
    myTrace("显示流氓广告", centre);
    showAd_Interstitial(centre, true);
}

void JAdControl::cacheInterstitial(const std::string& t_type) {
    if (!_adActive) {
        _fun.emplace_back(Op::Cache, t_type);
        return;
    }
    requestFromGame();
    cacheAdapter(t_type);
}

void JAdControl::cacheAdapter(const std::string& t_type) {
    if (auto ad = servingAdapter(t_type, "Ad load request")) ad->cacheInterstitial();
}

bool JAdControl::isInterstitialLoaded(const std::string& t_type) {
    // Not queued: while inactive the answer is simply false.
    if (!_adActive) return false;
    auto ad = servingAdapter(t_type);
    return ad && ad->isInterstitialLoaded();
}

void JAdControl::showAd_Banner(const std::string& t_type) {
    if (!_adActive) {
        _fun.emplace_back(Op::Banner, t_type);
        return;
    }
    // Banners go to the centre's own adapter, not through servingAdapter, so a disabled network
    // still gets them.
    auto ad = adapter(t_type);
    if (!ad) {
        rt::trace("Banner request for \"" + t_type + "\" finds no ad network");
        return;
    }
    ad->showBanner();
}

void JAdControl::networkFailed(const std::shared_ptr<JAbsAdControl>& failed) {
    if (!_adActive) return;
    if (!_adCenterMinor) {
        rt::trace("An ad network failed and no complement network is configured");
        return;
    }
    if (failed != _adCenterMinor) {
        // A main network gave up: the complement takes over at once.
        cacheAdapter(JADDatas::AD_COMPLEMENT());
        return;
    }
    // The complement itself failed: ask it again later, and not forever.
    ++_complementFailures;
    // Failures keep counting while a retry is pending, but only one retry timer runs at a time.
    if (_complementFailures >= MAX_COMPLEMENT_FAILURES || _complementRetryPending) return;
    _complementRetryPending = true;
    // The first failure waits 2000 ms, the second 4000, the fourth 16000; the fifth stops the
    // retries until the game asks again.
    const double delay = std::min(FIRST_RETRY_DELAY * double(1 << (_complementFailures - 1)), MAX_RETRY_DELAY);
    CountTime(delay, RT_METHOD(JAdControl, retryComplement));
}

void JAdControl::retryComplement() {
    _complementRetryPending = false;
    // The counter may have reached the limit while the timer ran.
    if (_complementFailures >= MAX_COMPLEMENT_FAILURES || !_adCenterMinor) return;
    _adCenterMinor->cacheInterstitial();
}

void JAdControl::networkLoaded(const std::shared_ptr<JAbsAdControl>& loaded) {
    // Only the complement's own load ends its failure run; a main network's load leaves the
    // counter as it is.
    if (loaded && loaded == _adCenterMinor) _complementFailures = 0;
}

}  // namespace marbek
