#pragma once
// The remote ad configuration ("NewAdConfig.xml"): one record per platform,
// the record of the running platform in force. Which network serves which
// request, how often an interstitial is shown, the placements, timed ads, the
// campaign switch, review mode and the networks' keys.
//
// Used only through its class-level members. Every getter reads the record in
// force at the moment of the call; before a configuration is parsed (and when
// the parsed file has no record for this platform) they answer the defaults:
// false, 0 and the empty text. The empty text stands for "none" throughout.
//
// The keys read here are secrets of the maker's ad accounts: nothing writes
// them to a log in the clear (see maskKey).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rt/files/Xml.h"

namespace marbek {

class JADDatas {
public:
    JADDatas() = delete;

    static constexpr const char* AD_CENTER_GOOGLE = "google";
    static constexpr const char* AD_CENTER_BAIDU = "baidu";
    static constexpr const char* AD_CENTER_GDT = "gdt";
    // Names "the next centre of the rotation" in every request field.
    static constexpr const char* AD_CENTER_ALTERNATE = "alternate";

    // Parses the whole file once per run; later calls change nothing.
    static void initData(const std::shared_ptr<rt::XML>& t_xml);

    // The records of a parsed file, read but not yet in force. An answer may
    // hold thousands of them (as many as its size limit allows): the ad
    // controller reads them on the background worker with the parse, and the
    // frame only takes them over.
    struct Read;
    // Touches nothing but the tree; none for a null tree.
    static std::shared_ptr<Read> read(const std::shared_ptr<rt::XML>& t_xml);
    // Puts records read by read() in force, once per run, as initData does.
    static void initData(std::shared_ptr<Read> t_read);

    static bool REVIEWMODE();
    // The rotation; empty when its first entry is empty. Later empty entries stay.
    static std::vector<std::string> ALTERNATE();
    static std::string INDECENCY_MAINAD();
    static std::string INDECENCY_STARTAD();
    static std::string INDECENCY_SCENEAD();
    static bool AD_PUSH();
    static bool AD_AUTO();
    static std::string AD_AUTO_TYPE();
    static int AD_AUTO_TIMER();
    static std::string AD_CENTER();      // by device language
    static std::string AD_COMPLEMENT();  // by device language
    static int AD_CENTER_FREQ();
    // Base URL of the configuration server for the device language ("/mob/xml/").
    static std::string URL();
    // Base URL of the fallback server, the same for every language ("/mob//xml/").
    static std::string FALLBACK_URL();

    static std::string getBannerKey(const std::string& t_center);
    static std::string getBannerSize(const std::string& t_center);
    static std::string getBannerPosition(const std::string& t_center);
    static std::string getInterstitialKey(const std::string& t_center);
    static std::string getAppId(const std::string& t_center);

    // A placement getter by its name ("INDECENCY_STARTAD", ...); empty for any other name.
    static std::string placement(const std::string& getterName);

    // True once a file has been parsed.
    static bool loaded();
    // True when the parsed file holds a record for the running platform.
    static bool hasPlatformRecord();
    // The platform key of this run: "ios" on iOS, "android" everywhere else.
    static std::string platformKey();
    // True for the two exact Chinese language tags the servers are split by.
    static bool isChineseDevice();

    // A key fit for a log line: its first three characters and its length
    // only ("ca-…(32 chars)"), cut by the shared mask (SecretText.h).
    static std::string maskKey(const std::string& key);

    // Forgets the parsed file (a fresh start of the system; tests).
    static void clear();

private:
    struct Record {
        std::map<std::string, std::string> texts;  // the text fields by name
        std::map<std::string, int> ints;            // the int fields by name
        std::vector<std::string> alternate;
    };
    static const Record& adData();
    static std::string text(const std::string& field);
    static int integer(const std::string& field);
    static std::string named(const std::string& field);

    static std::unique_ptr<std::map<std::string, Record>> _datas;
};

}  // namespace marbek
