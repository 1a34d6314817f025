/*
 * Holds the ad configuration read from an XML list as one Record per platform, in a static map
 * that is filled once per run and cleared by the loop's reset. read parses the XML into a separate
 * Read. initData installs that Read into _datas only if nothing is installed yet, and can trace
 * each record's placements. Every getter looks up the current platform's record, "ios" or
 * "android", and answers an empty string, 0 or an empty list when nothing is loaded or the field
 * is missing.
 */
#include "services/ad/JADDatas.h"

#include "framework/data/DataFileFields.h"
#include "framework/system/JConfig.h"
#include "framework/system/JDocument.h"
#include "framework/data/JURLDatas.h"
#include "framework/utils/SecretText.h"
#include "rt/system/Capabilities.h"
#include "rt/system/ResetStatic.h"

namespace marbek {

// Null means not loaded; an installed map counts as loaded even when empty.
std::unique_ptr<std::map<std::string, JADDatas::Record>> JADDatas::_datas;

namespace {

// A fresh start of the system has no ad configuration until the list arrives again.
const rt::ResetStatic resetsConfiguration{&JADDatas::clear};

}  // namespace

namespace {

// The fields of a record by the way they are read; "platform" keys the record.
const char* const kTextFields[] = {
    "platform",           "mainAd",          "startAd",          "sceneAd",
    "autoAdType",         "adCenter_cn",     "complement_cn",    "adCenter_other",
    "complement_other",   "google_banner_key", "google_banner_size", "google_banner_position",
    "google_interstitial_key", "baidu_banner_key", "baidu_banner_size", "baidu_banner_position",
    "baidu_interstitial_key", "gdt_appId",    "gdt_banner_key",   "gdt_banner_size",
    "gdt_banner_position", "gdt_interstitial_key",
};
const char* const kIntFields[] = {"reviewMode", "pushAd", "autoAd", "autoAdTimer", "adCenter_freq"};

}  // namespace

// The output of read, built without touching _datas, so it can exist before initData decides
// whether to install it.
struct JADDatas::Read {
    std::map<std::string, Record> byPlatform;
    // Each record's three placements, in file order, for the trace console
    // (drawn on the loop's thread only).
    std::vector<std::vector<std::string>> placements;
};

// A null XML gives an empty Read, which initData still installs as a loaded, empty configuration.
std::shared_ptr<JADDatas::Read> JADDatas::read(const std::shared_ptr<rt::XML>& t_xml) {
    auto out = std::make_shared<Read>();
    if (!t_xml) return out;
    for (const auto& node : t_xml->elements()) {
        Record record;
        // Every listed field gets an entry, so each record has the same keys whatever the node
        // held.
        for (const char* field : kTextFields) record.texts[field] = DataFileFields::text(node, field);
        for (const char* field : kIntFields) record.ints[field] = DataFileFields::integer(node, field);
        record.alternate = DataFileFields::list(node, "alternate");
        // A row is pushed for every node, including records later replaced, so the trace shows
        // each node.
        out->placements.push_back({record.texts["mainAd"], record.texts["startAd"], record.texts["sceneAd"]});
        const std::string platform = record.texts["platform"];
        out->byPlatform[platform] = std::move(record);  // a later record of a platform replaces the earlier
    }
    return out;
}

void JADDatas::initData(const std::shared_ptr<rt::XML>& t_xml) {
    if (_datas) return;  // parsed once per run
    initData(read(t_xml));
}

void JADDatas::initData(std::shared_ptr<Read> t_read) {
    if (_datas) return;
    // The map is created before the null check, so even a null Read marks the data as loaded and
    // stops later calls.
    _datas = std::make_unique<std::map<std::string, Record>>();
    if (!t_read) return;
    *_datas = std::move(t_read->byPlatform);
    if (!JDocument::traceText()) return;  // no console: nothing to draw, and no line made per record
    // Each row was pushed with exactly three entries, so the indices 0 to 2 are in range.
    for (const auto& ads : t_read->placements) JDocument::myTrace("这里:", ads[0], ads[1], ads[2]);
}

const JADDatas::Record& JADDatas::adData() {
    // Returned when nothing is loaded or the platform has no record; its maps are empty, so
    // lookups fall back to their defaults.
    static const Record empty;
    if (!_datas) return empty;
    auto it = _datas->find(platformKey());
    return it == _datas->end() ? empty : it->second;
}

// Any manufacturer other than iOS reads the "android" record.
std::string JADDatas::platformKey() { return JConfig::MANUFACTURER == JConfig::MANUFACTURER_IOS ? "ios" : "android"; }

bool JADDatas::loaded() { return static_cast<bool>(_datas); }

bool JADDatas::hasPlatformRecord() { return _datas && _datas->count(platformKey()) > 0; }

bool JADDatas::isChineseDevice() {
    const std::string language = rt::Capabilities::language();
    // Only these two exact tags count; "zh" alone does not.
    return language == "zh-CN" || language == "zh-TW";
}

std::string JADDatas::text(const std::string& field) {
    const auto& texts = adData().texts;
    auto it = texts.find(field);
    return it == texts.end() ? std::string() : it->second;
}

int JADDatas::integer(const std::string& field) {
    const auto& ints = adData().ints;
    auto it = ints.find(field);
    return it == ints.end() ? 0 : it->second;
}

std::string JADDatas::named(const std::string& field) { return text(field); }

bool JADDatas::REVIEWMODE() { return integer("reviewMode") != 0; }

std::vector<std::string> JADDatas::ALTERNATE() {
    const auto& list = adData().alternate;
    // A list whose first entry is empty counts as no list.
    if (list.empty() || list.front().empty()) return {};
    return list;
}

std::string JADDatas::INDECENCY_MAINAD() { return text("mainAd"); }
std::string JADDatas::INDECENCY_STARTAD() { return text("startAd"); }
std::string JADDatas::INDECENCY_SCENEAD() { return text("sceneAd"); }
bool JADDatas::AD_PUSH() { return integer("pushAd") != 0; }
bool JADDatas::AD_AUTO() { return integer("autoAd") != 0; }
std::string JADDatas::AD_AUTO_TYPE() { return text("autoAdType"); }
int JADDatas::AD_AUTO_TIMER() { return integer("autoAdTimer"); }
// Device language picks the field: zh-CN or zh-TW read the _cn field, any other language reads the
// _other field.
std::string JADDatas::AD_CENTER() { return text(isChineseDevice() ? "adCenter_cn" : "adCenter_other"); }
std::string JADDatas::AD_COMPLEMENT() { return text(isChineseDevice() ? "complement_cn" : "complement_other"); }
int JADDatas::AD_CENTER_FREQ() { return integer("adCenter_freq"); }

std::string JADDatas::URL() {
    return (isChineseDevice() ? JURLDatas::URL_XML_ADCONFIG : JURLDatas::URL_XML_ADCONFIG2) + "xml/";
}

std::string JADDatas::FALLBACK_URL() { return JURLDatas::URL_XML_ADCONFIG + "/xml/"; }

// The field name is built from the center, so a center "x" reads "x_banner_key".
std::string JADDatas::getBannerKey(const std::string& t_center) { return named(t_center + "_banner_key"); }
std::string JADDatas::getBannerSize(const std::string& t_center) { return named(t_center + "_banner_size"); }
std::string JADDatas::getBannerPosition(const std::string& t_center) { return named(t_center + "_banner_position"); }
std::string JADDatas::getInterstitialKey(const std::string& t_center) { return named(t_center + "_interstitial_key"); }
std::string JADDatas::getAppId(const std::string& t_center) { return named(t_center + "_appId"); }

// Maps a getter's name to its value; any other name gives an empty string.
std::string JADDatas::placement(const std::string& getterName) {
    if (getterName == "INDECENCY_STARTAD") return INDECENCY_STARTAD();
    if (getterName == "INDECENCY_MAINAD") return INDECENCY_MAINAD();
    if (getterName == "INDECENCY_SCENEAD") return INDECENCY_SCENEAD();
    return {};
}

// An empty key shows as "(none)". Otherwise only the head from secretHead and the length appear;
// for example, a 20-character key ends in "(20 chars)".
std::string JADDatas::maskKey(const std::string& key) {
    if (key.empty()) return "(none)";
    return secretHead(key, 3) + "…(" + std::to_string(secretLength(key)) + " chars)";
}

// Run by the loop's reset; dropping the map lets the next initData install data again.
void JADDatas::clear() { _datas.reset(); }

}  // namespace marbek
