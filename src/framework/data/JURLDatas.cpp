/*
 * Gives the server URLs their built-in values, the same ones useRemote("") sets; the list URLs add
 * their paths to the promotion server, and the reset below restores these hosts.
 */
#include "framework/data/JURLDatas.h"

#include "rt/system/ResetStatic.h"

namespace marbek {

std::string JURLDatas::URL_PROMOTION = DEFAULT_PROMOTION_SERVER;
std::string JURLDatas::URL_COUNTER_DAU = DEFAULT_COUNTER_DAU;
std::string JURLDatas::URL_COUNTER_INTERSTITIAL = DEFAULT_COUNTER_INTERSTITIAL;
std::string JURLDatas::URL_COUNTER_BANNER = DEFAULT_COUNTER_BANNER;
std::string JURLDatas::URL_XML_CAMPAIGN = std::string(DEFAULT_PROMOTION_SERVER) + "/mob/xml/campaign/";
std::string JURLDatas::URL_XML_MOREGAME = std::string(DEFAULT_PROMOTION_SERVER) + "/mob/xml/moregame/";
std::string JURLDatas::URL_XML_ADCONFIG = std::string(DEFAULT_PROMOTION_SERVER) + "/mob/";
// The only URL built on the second ad-configuration server.
std::string JURLDatas::URL_XML_ADCONFIG2 = std::string(DEFAULT_ADCONFIG_SERVER) + "/mob/";

namespace {

// A fresh start of the system asks the built-in hosts until told otherwise.
const rt::ResetStatic resetsServers{[] { JURLDatas::useRemote(""); }};

}  // namespace

}  // namespace marbek
