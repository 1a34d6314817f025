// The clothing, initial-clothing, task and campaign tables read from small
// data files, and the remote base addresses.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/data/JCampaignDatas.h"
#include "framework/data/JClothingDatas.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/JTaskDatas.h"
#include "framework/data/JURLDatas.h"
#include "framework/data/RecordTable.h"
#include "framework/data/XMLAsset.h"
#include "rt/core/Errors.h"
#include "rt/system/Loop.h"

using namespace marbek;
using rt::Value;

namespace {

// Reads a whole fixture as raw bytes from the folder named by MARBEK_DATA_FIXTURES. A file that
// cannot be opened throws a runtime_error naming it, so a missing fixture fails the test loudly
// instead of feeding an empty text to the tables.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(MARBEK_DATA_FIXTURES) + "/" + name, std::ios::binary);
    if (!in) throw std::runtime_error("missing fixture " + name);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Joins the array's elements, each turned to text, with "|" between them, so ["1","","2"] gives
// "1||2". A value that is no array gives a marker text that no expected list equals, so the
// comparison fails visibly.
std::string joined(const Value& list) {
    auto a = list.asArray();
    if (!a) return "<not an array>";
    std::string s;
    for (size_t i = 0; i < a->length(); ++i) s += (i ? "|" : "") + a->getIndex(i).toString();
    return s;
}

struct DataTables : ::testing::Test {
    // The data texts and every table built from them start afresh.
    void SetUp() override { rt::Loop::instance().resetForTests(); }
    void TearDown() override { rt::Loop::instance().resetForTests(); }
    // Stores the text under the key made from the type name. The tables take their text from that
    // store only at their first lookup, so a put must come before it.
    static void put(const char* type, const std::string& text) {
        JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf(type), text);
    }
};

}  // namespace

TEST_F(DataTables, ClothingByIdAndByType) {
    put(JEmbedClassPbjData::TYPE_CLOTHING, fixture("clothing.xml"));
    put(JEmbedClassPbjData::TYPE_INITCLOTHING, fixture("initclothing.xml"));

    // Types 1, 2 and 5 are three types, whatever their numbers.
    EXPECT_EQ(JClothingDatas::MAX_CLOTHINGTYPE(), 3);

    // A repeated id: the later record answers by id, both stay in their type, in file order.
    auto byId = JClothingDatas::getClothingById(102);
    // ASSERT rather than EXPECT, because the lines after it dereference the record.
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->get("name").toString(), "second 102");
    auto type1 = JClothingDatas::getClothingByType(1);
    ASSERT_TRUE(type1);
    ASSERT_EQ(type1->length(), 3u);
    EXPECT_EQ(type1->getIndex(0).get("name").toString(), "红裙");
    EXPECT_EQ(type1->getIndex(1).get("name").toString(), "first 102");
    // Checks identity, not equality: the last type-1 entry is the very object the id lookup
    // returned.
    EXPECT_EQ(type1->getIndex(2).object().get(), byId.get());
    EXPECT_EQ(JClothingDatas::getClothingByType(1).get(), type1.get()) << "the table's own array";
    ASSERT_TRUE(JClothingDatas::getClothingByType(5));
    EXPECT_EQ(JClothingDatas::getClothingByType(5)->length(), 1u);

    // 0 and 3 fall below and between the types present and 999 lies beyond them; no id of these
    // values exists either.
    for (int unknown : {0, 3, 999}) {
        EXPECT_FALSE(JClothingDatas::getClothingByType(unknown)) << unknown;
        EXPECT_FALSE(JClothingDatas::getClothingById(unknown)) << unknown;
    }
}

TEST_F(DataTables, ClothingFieldsFollowTheReadingRules) {
    put(JEmbedClassPbjData::TYPE_CLOTHING, fixture("clothing.xml"));
    put(JEmbedClassPbjData::TYPE_INITCLOTHING, fixture("initclothing.xml"));
    struct Case {
        int id;
        const char* field;
        Value expected;
    };
    // strictEquals also compares types, so an integer field read as the text "7" fails where 7 is
    // expected.
    const Case cases[] = {
        {101, "name", "红裙"},      {101, "type", 1},          {101, "clothesId", 7},   {101, "money", 120},
        {101, "describe", "A red dress"}, {101, "frame", 2},   {101, "icon", "Icon_101"}, {101, "buy", 1},
        // Integers: white space allowed, fractions cut toward zero, a sign kept.
        {201, "clothesId", 8},      {201, "frame", 4},         {201, "money", -15},     {201, "buy", 2},
        {201, "describe", ""},
        // Missing or non-numeric: 0 and the empty text.
        {501, "clothesId", 0},      {501, "money", 0},         {501, "buy", 0},         {501, "describe", ""},
        {501, "icon", ""},
    };
    for (const auto& c : cases) {
        auto rec = JClothingDatas::getClothingById(c.id);
        ASSERT_TRUE(rec) << c.id;
        EXPECT_TRUE(rec->get(c.field).strictEquals(c.expected))
            << c.id << "." << c.field << " = " << rec->get(c.field).typeOf() << " " << rec->get(c.field);
    }
    // Lists split at every comma, pieces untrimmed; empty or missing gives one empty text.
    EXPECT_EQ(joined(JClothingDatas::getClothingById(101)->get("conflict")), "201|301");
    // " 102 " keeps its spaces, and the trailing comma leaves an empty last piece.
    EXPECT_EQ(joined(JClothingDatas::getClothingById(201)->get("conflict")), "101| 102 |");
    EXPECT_EQ(JClothingDatas::getClothingById(501)->get("conflict").asArray()->length(), 1u);
    EXPECT_EQ(JClothingDatas::getClothingById(501)->get("conflict").at(0).toString(), "");
    // The keys come in this fixed order.
    EXPECT_EQ(JClothingDatas::getClothingById(101)->keys(),
              (std::vector<std::string>{"id", "name", "type", "conflict", "clothesId", "money", "describe", "frame",
                                        "icon", "buy"}));
}

TEST_F(DataTables, InitialClothingIsSortedAsTextWithoutLeadingNonIds) {
    struct Case {
        const char* what;
        std::string text;
        const char* expected;
    };
    // As texts, "1001" sorts before "101": at the third character '0' comes before '1'.
    const Case cases[] = {
        {"fixture: 1001 sorts before 101, the empty list and 0 are dropped", fixture("initclothing.xml"),
         "1001|101|201"},
        {"only zeros and empties end empty", "<d><r><type>1</type><clothesId>0,,0</clothesId></r></d>", ""},
        {"no record at all", "<d/>", ""},
        {"a negative id is an id", "<d><r><type>1</type><clothesId>-3,,7</clothesId></r></d>", "-3|7"},
    };
    for (const auto& c : cases) {
        // Each table is built once, so without this reset every case after the first would see the
        // first case's table.
        rt::Loop::instance().resetForTests();
        // The clothing table gets a document with no records, so only the initial-clothing text
        // changes from case to case.
        put(JEmbedClassPbjData::TYPE_CLOTHING, "<d/>");
        put(JEmbedClassPbjData::TYPE_INITCLOTHING, c.text);
        auto first = JClothingDatas::getInitClothing();
        ASSERT_TRUE(first) << c.what;
        EXPECT_EQ(joined(Value(first)), c.expected) << c.what;
        // Every id is handed out as a text, even though it was read from a number.
        for (const auto& v : first->toVector()) EXPECT_TRUE(v.isString()) << c.what;
        // Each call hands out a new array.
        first->push(Value("999"));
        EXPECT_EQ(joined(Value(JClothingDatas::getInitClothing())), c.expected) << c.what;
    }
}

TEST_F(DataTables, TasksCountEveryRecordAndAnswerById) {
    put(JEmbedClassPbjData::TYPE_TASK, fixture("task.xml"));
    // The count stays 0 until a lookup parses the text.
    EXPECT_EQ(JTaskDatas::TASK_MAX_NUM, 0) << "nothing parsed before the first lookup";
    auto first = JTaskDatas::getTaskById(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(JTaskDatas::TASK_MAX_NUM, 3) << "a repeated id is counted again";
    EXPECT_TRUE(first->get("money").strictEquals(Value(50)));
    EXPECT_TRUE(first->get("star").strictEquals(Value("3"))) << "star stays a text";
    EXPECT_TRUE(first->get("clothesIdMax").strictEquals(Value(199)));
    EXPECT_EQ(first->get("describe3").toString(), "three");
    EXPECT_EQ(JTaskDatas::getTaskById(2)->get("taskName").toString(), "Beach again");
    EXPECT_TRUE(JTaskDatas::getTaskById(2)->get("scoreMax").strictEquals(Value(0)));
    // The count is 3, but id 3 finds nothing, because the count counts records and the fixture
    // repeats an id.
    EXPECT_FALSE(JTaskDatas::getTaskById(3));
    EXPECT_FALSE(JTaskDatas::getTaskById(0));
    EXPECT_EQ(JTaskDatas::TASK_MAX_NUM, 3) << "parsed once";
}

TEST_F(DataTables, CampaignCountStartsAtMinusOne) {
    put(JEmbedClassPbjData::TYPE_CAMPAIGN, fixture("campaign.xml"));
    // The count keeps its start value of -1 until the first lookup parses the list.
    EXPECT_EQ(JCampaignDatas::CAMPAIGN_MAX_NUM, -1);
    auto second = JCampaignDatas::getCampaignById(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(JCampaignDatas::CAMPAIGN_MAX_NUM, 2);
    EXPECT_TRUE(second->get("width").strictEquals(Value(300)));
    EXPECT_TRUE(second->get("fullView").strictEquals(Value(0)));
    EXPECT_EQ(second->get("touchUrl").toString(), "http://127.0.0.1/b");
    // After parsing the count is 2, and 3 finds nothing.
    EXPECT_FALSE(JCampaignDatas::getCampaignById(3));

    rt::Loop::instance().resetForTests();
    // A list with no entries: the lookup finds nothing and the count stays at -1.
    put(JEmbedClassPbjData::TYPE_CAMPAIGN, "<campaigns/>");
    EXPECT_FALSE(JCampaignDatas::getCampaignById(0));
    EXPECT_EQ(JCampaignDatas::CAMPAIGN_MAX_NUM, -1);
}

// A text that is missing or not XML fails the first lookup with the parse
// error; the table is already marked as built, so it stays empty and quiet,
// even when a good text is stored afterwards.
TEST_F(DataTables, ABadTextFailsOnceAndLeavesTheTableEmpty) {
    // The first <data> element is never closed, so the text is not well-formed XML.
    const std::string broken = "<datas><data><id>1</id></datas>";
    struct Case {
        const char* what;
        std::function<void()> store;
        std::function<bool()> lookupFinds;  // true when the lookup found something
        std::function<void()> afterwards;
    };
    const Case cases[] = {
        {"clothing not XML",
         [&] {
             put(JEmbedClassPbjData::TYPE_CLOTHING, broken);
             put(JEmbedClassPbjData::TYPE_INITCLOTHING, fixture("initclothing.xml"));
         },
         [] { return JClothingDatas::getClothingById(101) != nullptr; },
         [] {
             EXPECT_EQ(JClothingDatas::MAX_CLOTHINGTYPE(), 0);
             // The initial clothing has a guard of its own and still parses.
             EXPECT_EQ(joined(Value(JClothingDatas::getInitClothing())), "1001|101|201");
         }},
        {"tasks not XML", [&] { put(JEmbedClassPbjData::TYPE_TASK, broken); },
         [] { return JTaskDatas::getTaskById(1) != nullptr; }, [] { EXPECT_EQ(JTaskDatas::TASK_MAX_NUM, 0); }},
        {"campaign list never arrived", [] {}, [] { return JCampaignDatas::getCampaignById(0) != nullptr; },
         [] { EXPECT_EQ(JCampaignDatas::CAMPAIGN_MAX_NUM, -1); }},
    };
    for (const auto& c : cases) {
        rt::Loop::instance().resetForTests();
        // In the campaign case this stores nothing, so the text the table asks for is missing.
        c.store();
        try {
            // The lookup must throw. If it returns, whatever it found, the case fails.
            c.lookupFinds();
            ADD_FAILURE() << c.what << ": the first lookup did not fail";
        } catch (const rt::Error& e) {
            // rfind at position 0 checks that the message begins with the INVALID prefix.
            EXPECT_EQ(std::string(e.what()).rfind(XMLAsset::INVALID, 0), 0u) << c.what << ": " << e.what();
        }
        // Good texts are now stored. The tables are already marked as built, so they must not read
        // these texts.
        put(JEmbedClassPbjData::TYPE_CLOTHING, fixture("clothing.xml"));
        put(JEmbedClassPbjData::TYPE_TASK, fixture("task.xml"));
        put(JEmbedClassPbjData::TYPE_CAMPAIGN, fixture("campaign.xml"));
        // found starts true, so a lookup that throws here also fails the EXPECT_FALSE below.
        bool found = true;
        EXPECT_NO_THROW(found = c.lookupFinds()) << c.what;
        EXPECT_FALSE(found) << c.what;
        c.afterwards();
    }
}

// A plain TEST with no reset. It ends with useRemote("") so that later tests see the built-in
// hosts again.
TEST(RemoteAddresses, OneBaseServesBothServersAndEmptyRestoresTheBuiltInHosts) {
    const std::string builtIn = JURLDatas::URL_XML_CAMPAIGN;
    EXPECT_EQ(builtIn.rfind("http://", 0), 0u);
    EXPECT_NE(builtIn.find(".invalid/"), std::string::npos) << "the built-in hosts must never resolve";

    // The base ends in two slashes, yet every address below has a single slash before "mob".
    JURLDatas::useRemote("http://127.0.0.1:8080//");
    EXPECT_EQ(JURLDatas::URL_XML_CAMPAIGN, "http://127.0.0.1:8080/mob/xml/campaign/");
    EXPECT_EQ(JURLDatas::URL_XML_MOREGAME, "http://127.0.0.1:8080/mob/xml/moregame/");
    EXPECT_EQ(JURLDatas::URL_XML_ADCONFIG, "http://127.0.0.1:8080/mob/");
    EXPECT_EQ(JURLDatas::URL_XML_ADCONFIG2, "http://127.0.0.1:8080/mob/");

    JURLDatas::useRemote("");
    EXPECT_EQ(JURLDatas::URL_XML_CAMPAIGN, builtIn);
    EXPECT_EQ(JURLDatas::URL_XML_ADCONFIG2, std::string(JURLDatas::DEFAULT_ADCONFIG_SERVER) + "/mob/");
    EXPECT_NE(JURLDatas::URL_XML_ADCONFIG, JURLDatas::URL_XML_ADCONFIG2) << "two servers by default";
}

// The record reader the tables share, as a new table would use it.
TEST_F(DataTables, RecordTableReadsFieldsInTheOrderGivenAndRefusesAMissingFile) {
    // Data for a table type no shipped table uses. The second record gives its fields in another
    // order and a non-numeric id, and the comment between the records must be skipped.
    put("ACHIEVEMENT",
        "<datas><data><id>3</id><name>A</name><ids>1,,2</ids></data>\n<!-- note -->"
        "<data><name>B</name><id>x</id></data></datas>");
    using R = RecordTable;
    // The field descriptions decide which keys a record gets and in what order, whatever order the
    // file uses. A field the file lacks still appears, here "missing" with the value 0.
    auto recs = R::read("ACHIEVEMENT", {R::text("name"), R::integer("id"), R::list("ids"), R::integer("missing")});
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0]->keys(), (std::vector<std::string>{"name", "id", "ids", "missing"}));
    EXPECT_EQ(recs[0]->get("id"), Value(3));
    EXPECT_EQ(joined(recs[0]->get("ids")), "1||2");
    EXPECT_EQ(recs[0]->get("missing"), Value(0));
    EXPECT_EQ(recs[1]->get("name"), Value("B"));
    // "x" is not a number, so it reads as 0.
    EXPECT_EQ(recs[1]->get("id"), Value(0));
    auto absent = recs[1]->get("ids").asArray();
    ASSERT_TRUE(absent);
    EXPECT_EQ(absent->length(), 1u) << "an absent list field is one empty text";
    // No text was ever stored for this type, so reading it throws.
    EXPECT_ANY_THROW(R::read("NOTSTORED", {R::integer("id")}));
}

// Every refusal of a data text says what is wrong and where, so that a person
// can find the fault in the file; a document 200,000 levels deep is refused at
// its first element too deep, without a deep walk of its own.
TEST_F(DataTables, DamagedTextsAreRefusedSayingWhereTheFaultLies) {
    // Builds the given number of nested elements on a single line: each opening tag "<a>" is three
    // bytes long.
    const auto nested = [](size_t levels) {
        std::string s;
        for (size_t i = 0; i < levels; ++i) s += "<a>";
        for (size_t i = 0; i < levels; ++i) s += "</a>";
        return s;
    };
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> said;  // empty: the text is accepted
    };
    const Case cases[] = {
        {"empty", "", {"The text is empty"}},
        {"white space only", " \r\n\t", {"only white space"}},
        {"UTF-16 with its mark", std::string("\xFF\xFE<\0d\0/\0>\0", 10), {"UTF-16", "line 1, byte 0"}},
        {"UTF-16 without a mark", std::string("<\0d\0/\0>\0", 8), {"NUL byte", "line 1, byte 1"}},
        {"cut short on line 3", "<d>\n<r>\n<id>1</id>", {"XML parser failure", "(line 3)"}},
        {"as deep as a data file may be", nested(XMLAsset::MAX_DEPTH), {}},
        {"one level deeper", nested(XMLAsset::MAX_DEPTH + 1),
         {"nested deeper than 16 levels at byte " + std::to_string(3 * XMLAsset::MAX_DEPTH + 1), "(line 1)"}},
        {"200,000 levels", nested(200000), {"nested deeper than 16 levels", "(line 1)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // Only the case at the depth limit is accepted, and its root is the outermost "a".
            auto root = XMLAsset::createXML(Value(c.text));
            EXPECT_TRUE(c.said.empty()) << "accepted";
            EXPECT_EQ(root->name(), "a");
        } catch (const rt::Error& e) {
            // A refusal where acceptance was expected ends the case here, before any of the
            // expected pieces are checked.
            ASSERT_FALSE(c.said.empty()) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind(XMLAsset::INVALID, 0), 0u) << e.what();
            // Each expected piece must appear somewhere in the message, in any order.
            for (const auto& part : c.said) EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
        }
    }
}
