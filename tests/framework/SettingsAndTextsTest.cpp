// Game settings and language texts: field readers, the settings table, the
// texts table and alert messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/data/DataFileFields.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/JGameConfig.h"
#include "framework/data/JLanguageDatas.h"
#include "rt/core/Trace.h"
#include "rt/system/Loop.h"
#include "support/TraceCapture.h"

using namespace marbek;

namespace {

// Each test starts and ends with a loop reset, so stored data files, parsed settings and the built
// texts table never leak between tests.
struct SettingsAndTexts : ::testing::Test {
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // Texts, settings and the text table start afresh.
    static void reset() { rt::Loop::instance().resetForTests(); }
    // Wraps the given elements in one config record, stores it and parses it at once, so the
    // settings getters reflect it right after the call.
    static void settings(const std::string& fields) {
        JEmbedClassPbjData::store("OBJ_GAMECONFIG", "<gameconfig><config>" + fields + "</config></gameconfig>");
        JGameConfig::initData();
    }
    // Only stores the texts. The table is built from them on a later lookup, as the
    // unparsable-texts test shows.
    static void texts(const std::string& records) {
        JEmbedClassPbjData::store("OBJ_LANGUAGE", "<language>" + records + "</language>");
    }
    // Converts each entry with toString, so a null entry, such as a message's absent second
    // button, comes out as the text null.
    static std::vector<std::string> strings(const std::shared_ptr<rt::Array>& a) {
        std::vector<std::string> out;
        for (size_t i = 0; i < a->length(); ++i) out.push_back(a->getIndex(i).toString());
        return out;
    }
};

// The cases show integer truncating toward zero (1.9 gives 1, -1.9 gives -1), ignoring surrounding
// blanks, and giving 0 for any text that is not one number, 101,201 included. A missing or empty
// element gives 0 and a list of one empty string, never an empty list.
TEST_F(SettingsAndTexts, FieldReadersFollowTheDataFileRules) {
    struct Case {
        const char* element;  // the field's element, or "" for a missing one
        int integer;
        std::vector<std::string> list;
    };
    // list trims the whole text but not its items: "a, b," splits at each comma into a, a
    // blank-led b and a trailing empty item.
    const std::vector<Case> cases = {
        {"<f>12</f>", 12, {"12"}},
        {"<f> -7 </f>", -7, {"-7"}},
        {"<f>1.9</f>", 1, {"1.9"}},
        {"<f>-1.9</f>", -1, {"-1.9"}},
        {"<f>abc</f>", 0, {"abc"}},
        {"<f></f>", 0, {""}},
        {"", 0, {""}},
        {"<f>101,201</f>", 0, {"101", "201"}},
        {"<f>a, b,</f>", 0, {"a", " b", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        // Stored under the OBJ_ prefixed name and fetched by the bare one. The extra g element
        // checks that reading f leaves its sibling readable.
        JEmbedClassPbjData::store("OBJ_T", std::string("<root><r>") + c.element + "<g>x</g></r></root>");
        auto root = JEmbedClassPbjData::getEmbedData("T");
        auto r = DataFileFields::record(root, 0);
        EXPECT_EQ(DataFileFields::integer(r, "f"), c.integer);
        EXPECT_EQ(DataFileFields::list(r, "f"), c.list);
        EXPECT_EQ(DataFileFields::text(r, "g"), "x");
        EXPECT_EQ(DataFileFields::recordCount(root), 1u);
        EXPECT_EQ(DataFileFields::record(root, 1), nullptr);
    }
}

// Only the first config record is read, so the second record's gameid 9 never shows.
TEST_F(SettingsAndTexts, SettingsAreReadFromTheFirstRecord) {
    JEmbedClassPbjData::store("OBJ_GAMECONFIG",
                              "<gameconfig><config><gameid>1006</gameid><gameName>Marbek</gameName>"
                              "<initmoney>500</initmoney><initclothes>101,201</initclothes><fullEdition>0</fullEdition>"
                              "<adcoins>30</adcoins><freecoins>50</freecoins><logincoins>100</logincoins>"
                              "<flurryId>F</flurryId><weichatId>W</weichatId><appStoreId>42</appStoreId>"
                              "<moregames>M</moregames><language>en</language><weichatLink>L1</weichatLink>"
                              "<weiboLink>L2</weiboLink><fackbookLink>L3</fackbookLink><twitterLink>L4</twitterLink>"
                              "<weichatMSG>T1</weichatMSG><weiboMSG>T2</weiboMSG><fackbookMSG>T3</fackbookMSG>"
                              "<twitterMSG>T4</twitterMSG></config><config><gameid>9</gameid></config></gameconfig>");
    EXPECT_EQ(JGameConfig::GAME_ID(), 0);  // empty until parsed
    JGameConfig::initData();
    EXPECT_EQ(JGameConfig::GAME_ID(), 1006);
    EXPECT_EQ(JGameConfig::GAME_NAME(), "Marbek");
    EXPECT_EQ(JGameConfig::INITMONEY(), 500);
    EXPECT_EQ(JGameConfig::INITCLOTHES(), (std::vector<std::string>{"101", "201"}));
    EXPECT_FALSE(JGameConfig::FULLEDITION());
    EXPECT_EQ(JGameConfig::ADCOINS(), 30);
    EXPECT_EQ(JGameConfig::FREECOINS(), 50);
    EXPECT_EQ(JGameConfig::LOGINCOINS(), 100);
    EXPECT_EQ(JGameConfig::FLURRY_ID(), "F");
    EXPECT_EQ(JGameConfig::WEICHAT_ID(), "W");
    EXPECT_EQ(JGameConfig::APPSTORE_ID(), 42);
    EXPECT_EQ(JGameConfig::MORE_GAMES(), "M");
    EXPECT_EQ(JGameConfig::GAME_LANGUAGE(), "en");
    EXPECT_EQ(JGameConfig::WEICHAT_LINK() + JGameConfig::WEIBO_LINK() + JGameConfig::FACKBOOK_LINK() +
                  JGameConfig::TWITTER_LINK(),
              "L1L2L3L4");
    EXPECT_EQ(JGameConfig::WEICHAT_INFO() + JGameConfig::WEIBO_INFO() + JGameConfig::FACKBOOK_INFO() +
                  JGameConfig::TWITTER_INFO(),
              "T1T2T3T4");

    struct Case {
        const char* element;
        bool full;
    };
    // fullEdition counts as true for any nonzero integer, 2 and -1 included, and as false when it
    // is 0 or missing.
    for (const auto& c : std::vector<Case>{{"<fullEdition>0</fullEdition>", false},
                                           {"<fullEdition>1</fullEdition>", true},
                                           {"<fullEdition>2</fullEdition>", true},
                                           {"<fullEdition>-1</fullEdition>", true},
                                           {"", false}}) {
        settings(c.element);
        EXPECT_EQ(JGameConfig::FULLEDITION(), c.full) << c.element;
    }
    settings("<initclothes></initclothes>");
    EXPECT_EQ(JGameConfig::INITCLOTHES(), std::vector<std::string>{""});

    // A settings file with no config record at all makes initData throw.
    JEmbedClassPbjData::store("OBJ_GAMECONFIG", "<gameconfig/>");
    EXPECT_THROW(JGameConfig::initData(), rt::Error);
}

// Texts are grouped into records by their type element, and only the record matching the
// configured language answers.
TEST_F(SettingsAndTexts, OnlyTheConfiguredLanguageIsServed) {
    texts("<r><type>zh-CN</type><notification_2>金币</notification_2><freeCoins>免费</freeCoins></r>"
          "<r><type>en</type><notification_2>Coins</notification_2></r>");
    settings("<language>en</language>");
    EXPECT_EQ(JLanguageDatas::getLanguage("notification_2"), rt::Value("Coins"));
    EXPECT_EQ(JLanguageDatas::getLanguage("freeCoins"), rt::Value(""));  // missing element: empty text
    // Here a key that no record carries gives null, unlike freeCoins, which the zh-CN record has
    // but the en record lacks.
    EXPECT_TRUE(JLanguageDatas::getLanguage("nothing_like_it").isNull());
    // clear drops the built table, so the next lookup builds it again under the language set just
    // after.
    JLanguageDatas::clear();
    settings("<language>zh-CN</language>");
    EXPECT_EQ(JLanguageDatas::getLanguage("notification_2"), rt::Value("金币"));
}

// A message is cut into title, body, first button and second button at the {t}, {m}, {y} and {n}
// markers, and its numbered placeholders are filled from the caller's values.
TEST_F(SettingsAndTexts, MessagesAreCutAtTheirMarkersAndFilledFromTheEnd) {
    texts(
        "<r><type>en</type>"
        "<message_1>{t}Bonus{m}You got {1} coins on day {2}{y}OK</message_1>"
        "<message_2>{t}Free{m}{1} and {1} again{y}OK</message_2>"
        "<message_5>{t}Reset{m}Sure?{y}Yes{n}No</message_5></r>");
    settings("<language>en</language>");
    struct Case {
        const char* key;
        std::shared_ptr<rt::Array> values;
        std::vector<std::string> parts;
        bool secondButton;
    };
    // With 50 and 3, {1} becomes 50 and {2} becomes 3. A single value fills only the first {1} of
    // message_2, and null or empty values leave every placeholder as written.
    const std::vector<Case> cases = {
        {"message_1", rt::Array::make({50, 3}), {"Bonus", "You got 50 coins on day 3", "OK", "null"}, false},
        {"message_2", rt::Array::make({"a"}), {"Free", "a and {1} again", "OK", "null"}, false},
        {"message_1", nullptr, {"Bonus", "You got {1} coins on day {2}", "OK", "null"}, false},
        {"message_1", rt::Array::make(), {"Bonus", "You got {1} coins on day {2}", "OK", "null"}, false},
        {"message_5", nullptr, {"Reset", "Sure?", "Yes", "No"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto m = JLanguageDatas::getMessage(c.key, c.values);
        ASSERT_EQ(m->length(), 4u);
        EXPECT_EQ(strings(m), c.parts);
        // The fourth entry is null exactly when the text has no {n} marker.
        EXPECT_EQ(m->getIndex(3).isNull(), !c.secondButton);
        if (c.values) {
            EXPECT_EQ(c.values->length(), 0u);  // the caller's values are used up
        }
    }
}

// Unparsable texts make the first lookup throw rt::Error, yet they leave behind an empty table
// that later lookups use.
TEST_F(SettingsAndTexts, TextsThatDoNotParseLeaveTheTableEmptyForTheRun) {
    JEmbedClassPbjData::store("OBJ_LANGUAGE", "<language><r>");
    settings("<language>en</language>");
    EXPECT_THROW(JLanguageDatas::getLanguage("message_1"), rt::Error);
    texts("<r><type>en</type><message_1>x</message_1></r>");  // too late: the table is built
    // The texts stored after that are ignored because the table is not built again, so the key
    // reads as null.
    EXPECT_TRUE(JLanguageDatas::getLanguage("message_1").isNull());
    marbek::testing::TraceCapture trace;
    // For a missing text getMessage still returns four entries and writes a trace line, which
    // TraceCapture collects.
    auto m = JLanguageDatas::getMessage("message_1", rt::Array::make({1}));
    EXPECT_EQ(m->length(), 4u);
    EXPECT_FALSE(trace.lines().empty()) << "a missing text is not reported";
}

// The data files shipped beside the program: every setting and every text.
TEST_F(SettingsAndTexts, ShippedDataFilesHoldEverySettingAndText) {
    // MARBEK_SOURCE_ASSETS must be defined when the test is built. It names the directory that
    // holds xml/.
    const std::string assets = MARBEK_SOURCE_ASSETS;
    // EXPECT_TRUE rather than ASSERT_TRUE, because gtest's ASSERT macros need a void function and
    // this lambda returns a string.
    auto read = [&](const std::string& name) {
        // Binary mode hands the bytes to the parser exactly as stored, line endings and multibyte
        // text included.
        std::ifstream in(assets + "/xml/" + name, std::ios::binary);
        EXPECT_TRUE(in) << "cannot read " << name;
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    JEmbedClassPbjData::store("OBJ_GAMECONFIG", read("gameconfig.xml"));
    JEmbedClassPbjData::store("OBJ_LANGUAGE", read("language.xml"));
    JGameConfig::initData();
    auto r = DataFileFields::record(JEmbedClassPbjData::getEmbedData("GAMECONFIG"), 0);
    // Every field must be present as an element in the first record, even those whose values are
    // not checked below.
    for (const char* field : {"gameid", "gameName", "initmoney", "initclothes", "fullEdition", "adcoins", "freecoins",
                              "logincoins", "flurryId", "weichatId", "appStoreId", "moregames", "language",
                              "weichatLink", "weiboLink", "fackbookLink", "twitterLink", "weichatMSG", "weiboMSG",
                              "fackbookMSG", "twitterMSG"})
        EXPECT_TRUE(r->child(field)) << "gameconfig.xml lacks " << field;
    EXPECT_EQ(JGameConfig::GAME_LANGUAGE(), "zh-CN");
    EXPECT_FALSE(JGameConfig::FULLEDITION());
    // The model starts wearing these, so the bag must own them from the start.
    JEmbedClassPbjData::store("OBJ_INITCLOTHING", read("initclothing.xml"));
    // Collects every clothesId across all initclothing records, then requires each starting
    // clothes id to be among them.
    auto initial = JEmbedClassPbjData::getEmbedData("INITCLOTHING");
    std::vector<std::string> owned;
    for (size_t i = 0; i < DataFileFields::recordCount(initial); ++i)
        for (const auto& id : DataFileFields::list(DataFileFields::record(initial, i), "clothesId")) owned.push_back(id);
    for (const auto& id : JGameConfig::INITCLOTHES())
        EXPECT_NE(std::find(owned.begin(), owned.end(), id), owned.end()) << "initial clothes " << id << " are not owned";
    EXPECT_GT(JGameConfig::INITMONEY(), 0);
    // Each social link and the more-games address must contain the same expected host text.
    for (const auto* link : {&JGameConfig::WEICHAT_LINK(), &JGameConfig::WEIBO_LINK(), &JGameConfig::FACKBOOK_LINK(),
                             &JGameConfig::TWITTER_LINK(), &JGameConfig::MORE_GAMES()})
        EXPECT_NE(link->find("marbek.example"), std::string::npos) << *link;

    auto root = JEmbedClassPbjData::getEmbedData("LANGUAGE");
    std::vector<std::string> languages;
    // Every language record needs non-empty text for each key. The failure message names the
    // record's type and the key.
    for (size_t i = 0; i < DataFileFields::recordCount(root); ++i) {
        auto rec = DataFileFields::record(root, i);
        languages.push_back(DataFileFields::text(rec, "type"));
        for (const char* key : {"message_1", "message_2", "message_3", "message_4", "message_5", "message_6",
                                "message_7", "notification_1", "notification_2", "freeCoins"}) {
            const std::string text = DataFileFields::text(rec, key);
            EXPECT_FALSE(text.empty()) << languages.back() << " lacks " << key;
            // Only keys starting with message_ get the marker checks: each needs {t}, {m} and {y},
            // and {n} appears in message_5 alone.
            if (std::string(key).rfind("message_", 0) == 0) {
                for (const char* marker : {"{t}", "{m}", "{y}"})
                    EXPECT_NE(text.find(marker), std::string::npos) << languages.back() << " " << key;
                EXPECT_EQ(text.find("{n}") != std::string::npos, std::string(key) == "message_5")
                    << languages.back() << " " << key;
                // This compares strings, so it picks message_1 to message_3 only while message
                // numbers stay single digits; message_10 would sort before message_3.
                EXPECT_EQ(text.find("{1}") != std::string::npos,
                          std::string(key) <= "message_3")  // the three coin messages carry their amount
                    << languages.back() << " " << key;
            }
        }
    }
    // The file must hold exactly two language records, zh-CN first and en second.
    EXPECT_EQ(languages, (std::vector<std::string>{"zh-CN", "en"}));
    // Under the shipped language zh-CN, the login-coins amount passed in must appear in the body
    // of message_1.
    auto m = JLanguageDatas::getMessage("message_1", rt::Array::make({JGameConfig::LOGINCOINS()}));
    EXPECT_NE(m->getIndex(1).toString().find(std::to_string(JGameConfig::LOGINCOINS())), std::string::npos);
}

}  // namespace
