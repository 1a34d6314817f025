/*
 * Names the parameter keys of an analytics hit as compile-time string constants, grouped in one
 * struct so that code sets fields by name rather than by literal. Each key except APP_UID and
 * USE_SECURE carries the leading "&" used for Measurement Protocol parameter names. Those two have
 * no "&", so they are not parameter names of a hit.
 */
#pragma once
// The field keys of a web-style analytics hit (Measurement Protocol parameter
// names behind "&"). Trackers write some of them; callers use the rest as
// extra hit parameters or tracker fields. DESCRIPTION and SCREEN_NAME are
// one key.
namespace marbek {

// The struct holds no state. Every member is a static constexpr pointer to a string literal, which
// is implicitly inline since C++17, so no source file has to define them.
struct GAFields {
    // Has no "&", unlike the hit parameters below.
    static constexpr const char* APP_UID = "AppUID";
    static constexpr const char* ANONYMIZE_IP = "&aip";
    static constexpr const char* APP_ID = "&aid";
    static constexpr const char* APP_INSTALLER_ID = "&aiid";
    static constexpr const char* APP_NAME = "&an";
    static constexpr const char* APP_VERSION = "&av";
    static constexpr const char* CAMPAIGN_CONTENT = "&cc";
    static constexpr const char* CAMPAIGN_ID = "&ci";
    static constexpr const char* CAMPAIGN_KEYWORD = "&ck";
    static constexpr const char* CAMPAIGN_MEDIUM = "&cm";
    static constexpr const char* CAMPAIGN_NAME = "&cn";
    static constexpr const char* CAMPAIGN_SOURCE = "&cs";
    static constexpr const char* CLIENT_ID = "&cid";
    static constexpr const char* CURRENCY_CODE = "&cu";
    // Compare keys by their text, not by pointer: two equal literals need not share an address. In
    // a map keyed by this text, DESCRIPTION and SCREEN_NAME fall on one entry, so the value set
    // last wins.
    static constexpr const char* DESCRIPTION = "&cd";
    static constexpr const char* ENCODING = "&de";
    static constexpr const char* EVENT_ACTION = "&ea";
    static constexpr const char* EVENT_CATEGORY = "&ec";
    static constexpr const char* EVENT_LABEL = "&el";
    static constexpr const char* EVENT_VALUE = "&ev";
    static constexpr const char* EX_DESCRIPTION = "&exd";
    static constexpr const char* EX_FATAL = "&exf";
    static constexpr const char* FLASH_VERSION = "&fl";
    // Takes the hit type, such as screenview or event, which decides which of the other keys the
    // hit uses.
    static constexpr const char* HIT_TYPE = "&t";
    static constexpr const char* HOSTNAME = "&dh";
    static constexpr const char* ITEM_CATEGORY = "&iv";
    static constexpr const char* ITEM_NAME = "&in";
    static constexpr const char* ITEM_PRICE = "&ip";
    static constexpr const char* ITEM_QUANTITY = "&iq";
    static constexpr const char* ITEM_SKU = "&ic";
    static constexpr const char* JAVA_ENABLED = "&je";
    static constexpr const char* LANGUAGE = "&ul";
    static constexpr const char* LOCATION = "&dl";
    static constexpr const char* NON_INTERACTION = "&ni";
    static constexpr const char* PAGE = "&dp";
    static constexpr const char* REFERRER = "&dr";
    static constexpr const char* SAMPLE_RATE = "&sf";
    static constexpr const char* SCREEN_COLORS = "&sd";
    static constexpr const char* SCREEN_NAME = "&cd";
    static constexpr const char* SCREEN_RESOLUTION = "&sr";
    static constexpr const char* SESSION_CONTROL = "&sc";
    static constexpr const char* SOCIAL_ACTION = "&sa";
    static constexpr const char* SOCIAL_NETWORK = "&sn";
    static constexpr const char* SOCIAL_TARGET = "&st";
    static constexpr const char* TIMING_CATEGORY = "&utc";
    static constexpr const char* TIMING_LABEL = "&utl";
    static constexpr const char* TIMING_VALUE = "&utt";
    static constexpr const char* TIMING_VAR = "&utv";
    static constexpr const char* TITLE = "&dt";
    static constexpr const char* TRACKING_ID = "&tid";
    static constexpr const char* TRANSACTION_AFFILIATION = "&ta";
    static constexpr const char* TRANSACTION_ID = "&ti";
    static constexpr const char* TRANSACTION_REVENUE = "&tr";
    static constexpr const char* TRANSACTION_SHIPPING = "&ts";
    static constexpr const char* TRANSACTION_TAX = "&tt";
    // Has no "&", unlike the hit parameters around it.
    static constexpr const char* USE_SECURE = "useSecure";
    static constexpr const char* VIEWPORT_SIZE = "&vp";
    static constexpr const char* USER_ID = "&uid";
};

}  // namespace marbek
