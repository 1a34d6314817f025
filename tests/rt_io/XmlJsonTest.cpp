/*
 * Tests of the XML and JSON readers and writers. XML parsing drops comments and processing
 * instructions, trims element text, and decodes entities and CDATA. Malformed XML raises a
 * TypeError with id 1090. JSON parsing keeps key order and tells ints from doubles. Stringify
 * skips undefined values and functions, writes non-finite numbers as null, and refuses cycles.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "rt/core/Function.h"
#include "rt/files/Json.h"
#include "rt/files/Xml.h"

TEST(Xml, ParsesRecordsTrimmedWithoutCommentsOrInstructions) {
    auto root = rt::XML::parse(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n  <!-- settings -->\n  <?pi ignored?>\n"
        "  <item id=\"7\">\n    <gameid> 12 </gameid>\n    <gameName>  美少女  </gameName>\n  </item>\n"
        "  <item><gameid>13</gameid><list>a, b,c</list></item>\n</data>");
    EXPECT_EQ(root->name(), "data");
    EXPECT_EQ(root->childCount(), 2u);  // the comment and the instruction are gone
    auto records = root->children();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->attribute("id"), "7");
    EXPECT_FALSE(records[1]->hasAttribute("id"));
    // Text is trimmed only at its ends: " 12 " reads as "12", while the commas and spaces inside
    // "a, b,c" stay.
    EXPECT_EQ(records[0]->childText("gameid"), "12");
    EXPECT_EQ(records[0]->childText("gameName"), "美少女");
    EXPECT_EQ(records[1]->childText("list"), "a, b,c");
    // A child that does not exist gives an empty string, not an error.
    EXPECT_EQ(records[1]->childText("missing"), "");
    EXPECT_EQ(root->elements("item").size(), 2u);
    EXPECT_EQ(records[1]->elements().size(), 2u);
    EXPECT_EQ(records[0]->child("gameid")->toString(), "12");
    EXPECT_TRUE(records[0]->child("gameid")->hasSimpleContent());
    // The written form carries the trimmed text, so the source's spaces are not written back.
    EXPECT_NE(records[0]->toString().find("<gameid>12</gameid>"), std::string::npos) << records[0]->toString();
    // Entities and CDATA arrive as text.
    auto e = rt::XML::parse("<r><t>a &amp; b</t><c><![CDATA[<x>]]></c></r>");
    EXPECT_EQ(e->childText("t"), "a & b");
    EXPECT_EQ(e->childText("c"), "<x>");
}

TEST(Xml, MalformedTextGivesTheParserMessage) {
    // Empty input, bare text, a missing attribute value, and an unknown entity followed by
    // trailing junk all count as malformed.
    const char* cases[] = {"<a><b></a>", "", "just text", "<a attr=></a>", "<a>&bogus;</a>x<"};
    for (const char* text : cases) {
        try {
            rt::XML::parse(text);
            // Reached only if parse accepted the text; any exception of another type leaves the
            // loop and fails the test.
            ADD_FAILURE() << "parsed: " << text;
        } catch (const rt::TypeError& err) {
            EXPECT_NE(std::string(err.what()).find("XML parser failure: "), std::string::npos) << err.what();
            EXPECT_EQ(err.errorID(), 1090);
        }
    }
}

TEST(Json, ParseKeepsKeyOrderAndNumberKinds) {
    rt::Value v = rt::json::parse(R"({"z":1,"a":[1,2.5,"x",null,true],"m":{"k":-3000000000},"big":2147483648})");
    auto keys = v.object()->keys();
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m", "big"}));
    EXPECT_TRUE(v.get("z").isInt());
    EXPECT_TRUE(v.get("a").at(1).isDouble());
    EXPECT_TRUE(v.get("a").at(3).isNull());
    // -3000000000 lies outside the 32-bit range yet comes back with its exact value.
    EXPECT_EQ(v.get("m").get("k").toNumber(), -3000000000.0);
    // 2147483648 is one past the largest 32-bit int, so it arrives as a double while "z":1 stays
    // an int.
    EXPECT_TRUE(v.get("big").isDouble());
    EXPECT_TRUE(rt::json::parse("\"s\"").isString());
}

TEST(Json, StringifyRules) {
    auto obj = rt::Object::make({{"b", 1}, {"a", "t\"x"}, {"u", rt::Value()}, {"f", rt::fn([] {})}, {"n", NAN},
                                 {"arr", rt::Array::make({rt::Value(), 1.5, INFINITY})}, {"w", 3.0}});
    // "u" (undefined) and "f" (a function) are left out, NaN and Infinity become null, 3.0 prints
    // as 3, and keys keep insertion order.
    EXPECT_EQ(rt::json::stringify(obj), R"({"b":1,"a":"t\"x","n":null,"arr":[null,1.5,null],"w":3})");
    EXPECT_EQ(rt::json::stringify(rt::Value("中")), "\"中\"");
    EXPECT_EQ(rt::json::stringify(rt::Value(nullptr)), "null");
    // An indent of 2 puts each element on its own line, two spaces in.
    EXPECT_EQ(rt::json::stringify(rt::Array::make({1}), 2), "[\n  1\n]");
    auto cyc = rt::Object::make();
    cyc->set("me", cyc);
    EXPECT_THROW(rt::json::stringify(cyc), rt::TypeError);
    cyc->deleteProperty("me");
    // Round trip through text.
    const std::string text = R"({"k":[1,{"x":"y"}],"e":{}})";
    // Parsing and writing back reproduces the text byte for byte, the empty object included.
    EXPECT_EQ(rt::json::stringify(rt::json::parse(text)), text);
}

TEST(Json, MalformedOrTooDeepInputIsAnError) {
    // 600 opening and 600 closing brackets are well formed but nested deeper than the parser
    // accepts.
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    const std::string cases[] = {"{", "[1,]", "{'a':1}", "nul", deep};
    // Only the first 20 characters are printed on failure, so the deep case stays short.
    for (const auto& text : cases) EXPECT_THROW(rt::json::parse(text), rt::Error) << text.substr(0, 20);
}
