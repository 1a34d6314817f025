#pragma once
// Base URLs of the remote lists: the cross-promotion server (campaigns, more
// games, ad configuration, the share thumbnails) and a second ad-configuration
// server; and the three statistics counter files, each on a host of its own.
//
// The built-in hosts sit under the reserved ".invalid" domain, so a plain run
// never reaches anybody's server and the game takes its "remote list missing"
// road. The program's --remote option points both servers at one base address
// instead (useRemote, called once at start-up before any request is made);
// a reset of the loop gives the built-in hosts back.
#include <string>
#include <string_view>

namespace marbek {

class JURLDatas {
public:
    JURLDatas() = delete;  // a static table, never made

    static constexpr const char* DEFAULT_PROMOTION_SERVER = "http://promo.marbek.invalid";
    static constexpr const char* DEFAULT_ADCONFIG_SERVER = "http://adconfig.marbek.invalid";

    // The cross-promotion server itself (the share thumbnails live under "/mob//img/").
    static std::string URL_PROMOTION;
    // The statistics counter files, pinged with a random query.
    static constexpr const char* DEFAULT_COUNTER_DAU = "http://dau.count.marbek.invalid/dau.xml";
    static constexpr const char* DEFAULT_COUNTER_INTERSTITIAL = "http://interstitial.count.marbek.invalid/interstitial.xml";
    static constexpr const char* DEFAULT_COUNTER_BANNER = "http://banner.count.marbek.invalid/banner.xml";
    static std::string URL_COUNTER_DAU;
    static std::string URL_COUNTER_INTERSTITIAL;
    static std::string URL_COUNTER_BANNER;

    // The campaign list request appends "android/" on Android.
    static std::string URL_XML_CAMPAIGN;
    // The more-games request appends the game id and "/".
    static std::string URL_XML_MOREGAME;
    static std::string URL_XML_ADCONFIG;
    static std::string URL_XML_ADCONFIG2;

    // Serves both servers, and the counters under "/stats/", from `base`
    // ("http://127.0.0.1:8080", a trailing "/" allowed); an empty base
    // restores the built-in hosts.
    static void useRemote(std::string_view base) {
        std::string promo(base.empty() ? std::string_view(DEFAULT_PROMOTION_SERVER) : base);
        std::string ads(base.empty() ? std::string_view(DEFAULT_ADCONFIG_SERVER) : base);
        while (!promo.empty() && promo.back() == '/') promo.pop_back();
        while (!ads.empty() && ads.back() == '/') ads.pop_back();
        URL_XML_CAMPAIGN = promo + "/mob/xml/campaign/";
        URL_XML_MOREGAME = promo + "/mob/xml/moregame/";
        URL_XML_ADCONFIG = promo + "/mob/";
        URL_XML_ADCONFIG2 = ads + "/mob/";
        URL_PROMOTION = promo;
        if (base.empty()) {
            URL_COUNTER_DAU = DEFAULT_COUNTER_DAU;
            URL_COUNTER_INTERSTITIAL = DEFAULT_COUNTER_INTERSTITIAL;
            URL_COUNTER_BANNER = DEFAULT_COUNTER_BANNER;
        } else {
            URL_COUNTER_DAU = promo + "/stats/dau.xml";
            URL_COUNTER_INTERSTITIAL = promo + "/stats/interstitial.xml";
            URL_COUNTER_BANNER = promo + "/stats/banner.xml";
        }
    }
};

}  // namespace marbek
