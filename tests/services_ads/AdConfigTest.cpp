// The ad configuration: field conversions, the record in force by platform,
// the language split, the server URLs and the state before loading.
#include "AdFixture.h"

namespace marbek::testing {
namespace {

class AdConfig : public AdTest {};

TEST_F(AdConfig, FieldConversionsTable) {
    struct Case {
        const char* field;
        const char* text;  // nullptr: element missing
        // read turns the parsed value into text, so one table covers fields of different types.
        std::function<std::string()> read;
        std::string want;
    };
    auto alt = [] {
        std::string s;
        // Brackets around each entry make empty entries visible: "google," gives "[google][]".
        for (const auto& e : JADDatas::ALTERNATE()) s += "[" + e + "]";
        return s;
    };
    auto review = [] { return std::string(JADDatas::REVIEWMODE() ? "on" : "off"); };
    auto timer = [] { return std::to_string(JADDatas::AD_AUTO_TIMER()); };
    // The table pins down three fields. alternate splits on commas without trimming spaces, and
    // text starting with a comma yields nothing. reviewMode is on for any nonzero number and off
    // for empty, missing or non-numeric text. autoAdTimer truncates toward zero and reads
    // non-numeric text as 0.
    const std::vector<Case> cases = {
        {"alternate", "google,baidu", alt, "[google][baidu]"},
        {"alternate", "", alt, ""},
        {"alternate", nullptr, alt, ""},
        {"alternate", "google,", alt, "[google][]"},
        {"alternate", ",google", alt, ""},
        {"alternate", "google, baidu", alt, "[google][ baidu]"},
        {"reviewMode", "1", review, "on"},
        {"reviewMode", "2", review, "on"},
        {"reviewMode", "0", review, "off"},
        {"reviewMode", "", review, "off"},
        {"reviewMode", nullptr, review, "off"},
        {"reviewMode", "true", review, "off"},
        {"autoAdTimer", "30", timer, "30"},
        {"autoAdTimer", "2.9", timer, "2"},
        {"autoAdTimer", "-2.9", timer, "-2"},
        {"autoAdTimer", "soon", timer, "0"},
    };
    for (const auto& c : cases) {
        // clear is needed before each load, because once the configuration is parsed a second load
        // changes nothing.
        JADDatas::clear();
        Fields f;
        // With a null text the field is left out of the record altogether, which differs from an
        // element that is present but empty.
        if (c.text) f[c.field] = c.text;
        loadConfig({record("ios", f)});
        EXPECT_EQ(c.read(), c.want) << c.field << " = " << (c.text ? c.text : "(missing)");
    }
}

TEST_F(AdConfig, RecordInForceFollowsThePlatformAndTheLaterDuplicateWins) {
    // Two iOS records are given, and the later one is in force for an iOS device.
    loadConfig({record("ios", {{"mainAd", "first"}}), record("android", {{"mainAd", "droid"}}),
                record("ios", {{"mainAd", "second"}})});
    EXPECT_EQ(JADDatas::INDECENCY_MAINAD(), "second");
    useDevice("android", "zh-CN");
    EXPECT_EQ(JADDatas::INDECENCY_MAINAD(), "droid");
    useDevice("desktop", "zh-CN");
    // A desktop device reads the android record as well.
    EXPECT_EQ(JADDatas::INDECENCY_MAINAD(), "droid");
}

TEST_F(AdConfig, ParsedOnceASecondFileChangesNothing) {
    loadConfig({record("ios", {{"adCenter_freq", "3"}})});
    loadConfig({record("ios", {{"adCenter_freq", "9"}})});
    // The first value, 3, stays in force; a second file is ignored until clear.
    EXPECT_EQ(JADDatas::AD_CENTER_FREQ(), 3);
}

TEST_F(AdConfig, CentreAndServerByExactChineseTag) {
    loadConfig({record("ios", {{"adCenter_cn", "baidu"}, {"complement_cn", "gdt"}, {"adCenter_other", "google"},
                               {"complement_other", "baidu"}})});
    JURLDatas::useRemote("http://host");
    struct Case {
        const char* language;
        const char* centre;
        const char* complement;
    };
    // Only the exact tags zh-CN and zh-TW count as Chinese. zh-Hant and bare zh take the other
    // settings, like en.
    for (const Case c : {Case{"zh-CN", "baidu", "gdt"}, Case{"zh-TW", "baidu", "gdt"}, Case{"zh-Hant", "google", "baidu"},
                         Case{"zh", "google", "baidu"}, Case{"en", "google", "baidu"}}) {
        useDevice("ios", c.language);
        EXPECT_EQ(JADDatas::AD_CENTER(), c.centre) << c.language;
        EXPECT_EQ(JADDatas::AD_COMPLEMENT(), c.complement) << c.language;
    }
    // With no remote host, the base URL depends on the language: the promotion server for Chinese,
    // the ad-config server otherwise.
    JURLDatas::useRemote("");
    useDevice("ios", "zh-CN");
    const std::string chinese = JADDatas::URL();
    useDevice("ios", "zh-Hant");
    const std::string other = JADDatas::URL();
    EXPECT_NE(chinese, other);
    EXPECT_EQ(chinese, std::string(JURLDatas::DEFAULT_PROMOTION_SERVER) + "/mob/xml/");
    EXPECT_EQ(other, std::string(JURLDatas::DEFAULT_ADCONFIG_SERVER) + "/mob/xml/");
    // The fallback URL is the promotion server followed by "/mob//xml/", the same path
    // AdControlTest expects for the retry request.
    EXPECT_EQ(JADDatas::FALLBACK_URL(), std::string(JURLDatas::DEFAULT_PROMOTION_SERVER) + "/mob//xml/");
}

TEST_F(AdConfig, NameBuiltGettersAndDefaultsBeforeLoading) {
    // Before any load the getters return empty text, zero and false, and loaded is false.
    EXPECT_EQ(JADDatas::AD_CENTER(), "");
    EXPECT_EQ(JADDatas::AD_CENTER_FREQ(), 0);
    EXPECT_FALSE(JADDatas::REVIEWMODE());
    EXPECT_FALSE(JADDatas::loaded());
    loadConfig({record("ios", {{"gdt_appId", "app"}, {"gdt_banner_key", "bk"}, {"baidu_banner_size", "IAB_MRECT"},
                               {"gdt_banner_position", "TOP_LEFT"}, {"google_interstitial_key", "gik"}})});
    // These getters read a field named by the network plus the kind, such as gdt_appId. A field
    // absent from the record, or an unknown network, gives "".
    EXPECT_EQ(JADDatas::getAppId("gdt"), "app");
    EXPECT_EQ(JADDatas::getAppId("google"), "");  // no such field
    EXPECT_EQ(JADDatas::getBannerKey("gdt"), "bk");
    EXPECT_EQ(JADDatas::getBannerSize("baidu"), "IAB_MRECT");
    EXPECT_EQ(JADDatas::getBannerPosition("gdt"), "TOP_LEFT");
    EXPECT_EQ(JADDatas::getInterstitialKey("google"), "gik");
    EXPECT_EQ(JADDatas::getBannerKey("nosuch"), "");
}

TEST_F(AdConfig, MissingPlatformRecordIsVisibleAndKeysAreMaskedForLogs) {
    loadConfig({record("android", {{"mainAd", "google"}})});
    EXPECT_TRUE(JADDatas::loaded());
    // A file without a record for the current platform still counts as loaded, but
    // hasPlatformRecord is false and every field reads empty.
    EXPECT_FALSE(JADDatas::hasPlatformRecord());
    EXPECT_EQ(JADDatas::INDECENCY_MAINAD(), "");
    const std::string key = "ca-app-pub-1234567890/0987654321";
    const std::string masked = JADDatas::maskKey(key);
    EXPECT_EQ(masked.find("1234567890"), std::string::npos);
    // maskKey keeps the first three characters and appends the total length, 32 here, so the
    // digits never appear.
    EXPECT_EQ(masked, "ca-…(32 chars)");
    EXPECT_NE(masked, JADDatas::maskKey("ca-other-key"));  // lengths still tell keys apart
    EXPECT_EQ(JADDatas::maskKey(""), "(none)");
    EXPECT_EQ(JADDatas::maskKey("abc"), "…(3 chars)");  // a key as short as the head shows none of it
    EXPECT_EQ(JADDatas::maskKey("广告钥匙甲"), "广告钥…(5 chars)");  // cut between characters, never inside one
}

}  // namespace
}  // namespace marbek::testing
