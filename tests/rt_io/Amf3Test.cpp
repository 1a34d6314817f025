#include <gtest/gtest.h>

#include <cmath>

#include "rt/core/Function.h"
#include "rt/io/Amf3.h"
#include "rt/io/ByteArray.h"
#include "rt/system/Date.h"
#include "rt_io/ValueCompare.h"

using rt::Array;
using rt::ByteArray;
using rt::Object;
using rt::Value;

namespace {

std::vector<uint8_t> encode(const Value& v) {
    ByteArray b;
    b.writeObject(v);
    return b.bytes();
}

Value roundTrip(const Value& v) {
    ByteArray b;
    b.writeObject(v);
    b.setPosition(0);
    Value out = b.readObject();
    EXPECT_EQ(b.bytesAvailable(), 0u);
    return out;
}

std::string hex(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (uint8_t b : bytes) {
        if (!s.empty()) s += ' ';
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

}  // namespace

TEST(Amf3, EncodesScalarsInTheStandardForm) {
    struct Case { Value v; const char* bytes; };
    const Case cases[] = {
        {Value(), "00"}, {Value(nullptr), "01"}, {Value(false), "02"}, {Value(true), "03"},
        {Value(0), "04 00"}, {Value(127), "04 7F"}, {Value(128), "04 81 00"}, {Value(16383), "04 FF 7F"},
        {Value(16384), "04 81 80 00"}, {Value(2097151), "04 FF FF 7F"}, {Value(2097152), "04 80 C0 80 00"},
        {Value(268435455), "04 BF FF FF FF"}, {Value(-1), "04 FF FF FF FF"}, {Value(-268435456), "04 C0 80 80 00"},
        // Outside the 29-bit range ints become doubles; whole Numbers inside it become ints.
        {Value(268435456), "05 41 B0 00 00 00 00 00 00"}, {Value(-268435457), "05 C1 B0 00 00 01 00 00 00"},
        {Value(3.0), "04 03"}, {Value(1.5), "05 3F F8 00 00 00 00 00 00"}, {Value(-0.0), "05 80 00 00 00 00 00 00 00"},
        {Value(""), "06 01"}, {Value("a"), "06 03 61"},
    };
    for (const auto& c : cases) EXPECT_EQ(hex(encode(c.v)), c.bytes) << c.v.toString();
}

TEST(Amf3, EncodesReferencesAndContainers) {
    auto shared = Object::make();
    auto sparse = Array::make({1});
    sparse->setIndex(3, Value(2));
    struct Case { const char* name; Value v; const char* bytes; };
    const Case cases[] = {
        {"object", Object::make({{"a", 1}}), "0A 0B 01 03 61 04 01 01"},
        {"dense array", Array::make({1, 2}), "09 05 01 04 01 04 02"},
        {"repeated string", Array::make({"ab", "ab"}), "09 05 01 06 05 61 62 06 00"},
        {"shared object and traits", Array::make({shared, shared, Object::make()}), "09 07 01 0A 0B 01 01 0A 02 0A 01 01"},
        {"holes by index name", sparse, "09 03 03 33 04 02 01 04 01"},
        {"byte array", ByteArray::fromString("hi"), "0C 05 68 69"},
        {"function", rt::fn([] {}), "00"},
        {"date", rt::Date::make(2.0), "08 01 40 00 00 00 00 00 00 00"},
    };
    for (const auto& c : cases) EXPECT_EQ(hex(encode(c.v)), c.bytes) << c.name;
}

TEST(Amf3, RoundTripsEveryKindOfValue) {
    auto withHoles = Array::make();
    withHoles->setIndex(0, Value("a"));
    withHoles->setIndex(5, Value(Value()));
    withHoles->setIndex(9, Value(2.5));
    withHoles->set("label", Value("named"));

    auto child = Object::make({{"n", 1}});
    auto nested = Object::make({{"x", child}, {"y", child}, {"list", Array::make({child, "s", "s"})}});

    auto cyclic = Object::make({{"name", "root"}});
    auto back = Array::make({cyclic});
    cyclic->set("children", back);
    cyclic->set("self", cyclic);

    auto bytes = ByteArray::fromString(std::string("\0\x01\xFF", 3));
    auto holder = Object::make({{"b1", bytes}, {"b2", bytes}});

    auto when = rt::Date::make(1700000000123.0);
    auto dates = Array::make({when, when, rt::Date::make(NAN), rt::Date::make(-8.64e15)});

    const Value cases[] = {
        Value(dates), Value(), Value(nullptr), Value(true), Value(false), Value(0), Value(268435455), Value(-268435456),
        Value(268435456), Value(-268435457), Value(INT32_MAX), Value(INT32_MIN), Value(NAN), Value(INFINITY),
        Value(-INFINITY), Value(-0.0), Value(1e-300), Value(0.1), Value(""), Value("中文 text"),
        Value(withHoles), Value(nested), Value(cyclic), Value(holder), Value(Array::make()), Value(Object::make()),
        Value(Array::make({Value(), Value(nullptr), Array::make({Array::make()})})),
    };
    for (const auto& v : cases) EXPECT_EQ(testutil::valueDiff(v, roundTrip(v)), "") << v.toString();
}

TEST(Amf3, ReadBackObjectsAreFreshAndKeepTheirSharing) {
    auto child = Object::make({{"n", 1}});
    auto src = Array::make({child, child});
    Value copy = roundTrip(src);
    auto arr = copy.asArray();
    ASSERT_TRUE(arr);
    EXPECT_NE(arr->getIndex(0).object(), child);
    EXPECT_EQ(arr->getIndex(0).object(), arr->getIndex(1).object());
    arr->getIndex(0).set("n", Value(5));
    EXPECT_EQ(child->get("n").toInt32(), 1);

    auto cyclic = Object::make();
    cyclic->set("self", cyclic);
    Value c = roundTrip(cyclic);
    EXPECT_EQ(c.get("self").object(), c.object());
    cyclic->deleteProperty("self");  // let the source go
    c.object()->deleteProperty("self");
}

TEST(Amf3, DatesKeepTheirTimeAndSharing) {
    auto when = rt::Date::make(1700000000123.0);
    Value back = roundTrip(Array::make({when, when}));
    auto d0 = back.at(0).as<rt::Date>();
    ASSERT_TRUE(d0);
    EXPECT_EQ(d0->getTime(), 1700000000123.0);
    EXPECT_NE(d0, when);
    EXPECT_EQ(back.at(1).object(), back.at(0).object());
    auto invalid = roundTrip(rt::Date::make(NAN)).as<rt::Date>();
    ASSERT_TRUE(invalid);
    EXPECT_TRUE(std::isnan(invalid->getTime()));
}

TEST(Amf3, SeveralValuesInOneBufferKeepSeparateTables) {
    ByteArray b;
    b.writeObject(Value("repeat"));
    b.writeObject(Value("repeat"));
    b.writeObject(Object::make({{"k", "repeat"}}));
    b.setPosition(0);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(b.readObject().toString(), "repeat");
    EXPECT_EQ(b.readObject().get("k").toString(), "repeat");
}

TEST(Amf3, ReadsTheFormsOtherWritersUse) {
    struct Case { const char* name; std::vector<uint8_t> bytes; const char* json; };
    const Case cases[] = {
        // A typed object with two sealed members and no dynamic part: read as a plain object.
        {"sealed traits", {0x0A, 0x23, 0x05, 'P', 't', 0x03, 'x', 0x03, 'y', 0x04, 0x01, 0x04, 0x02}, "x=1 y=2"},
        // Traits given again by reference.
        {"traits reference", {0x09, 0x05, 0x01, 0x0A, 0x13, 0x01, 0x03, 'a', 0x04, 0x07, 0x0A, 0x01, 0x04, 0x08}, "[a=7,a=8]"},
        {"vector of ints", {0x0D, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x02}, "[-1,2]"},
        {"vector of doubles", {0x0F, 0x03, 0x01, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0}, "[1.5]"},
        {"xml as text", {0x0B, 0x07, '<', 'a', '>'}, "<a>"},
        {"dictionary", {0x11, 0x03, 0x00, 0x06, 0x03, 'k', 0x04, 0x05}, "k=5"},
    };
    auto show = [](const Value& v) {
        std::function<std::string(const Value&)> f = [&](const Value& x) -> std::string {
            if (auto a = x.asArray()) {
                std::string s = "[";
                for (size_t i = 0; i < a->length(); ++i) s += (i ? "," : "") + f(a->getIndex(i));
                return s + "]";
            }
            if (x.isObject()) {
                std::string s;
                for (auto& k : x.object()->keys()) s += (s.empty() ? "" : " ") + k + "=" + f(x.get(k));
                return s;
            }
            return x.toString();
        };
        return f(v);
    };
    for (const auto& c : cases) {
        auto b = ByteArray::make(c.bytes);
        EXPECT_EQ(show(b->readObject()), c.json) << c.name;
        EXPECT_EQ(b->bytesAvailable(), 0u) << c.name;
    }
}

namespace {

// A save-like sample that uses every feature of the format.
std::vector<uint8_t> sample() {
    auto item = Object::make({{"id", 12}, {"name", "红裙"}, {"price", 1.25}});
    auto list = Array::make({item, item, "tag", "tag", -5, 300000000});
    list->setIndex(8, Value(true));
    auto root = Object::make({{"bag", list}, {"bytes", ByteArray::fromString("xyz")}, {"nan", NAN}, {"none", Value()},
                              {"login", rt::Date::make(1.6e12)}});
    root->set("self", root);
    auto out = encode(root);
    root->deleteProperty("self");
    return out;
}

}  // namespace

TEST(Amf3, TruncatedAtEveryByteIsAClearErrorAndThePositionStays) {
    const auto full = sample();
    ASSERT_GT(full.size(), 40u);
    for (size_t cut = 0; cut < full.size(); ++cut) {
        auto b = ByteArray::make(std::vector<uint8_t>(full.begin(), full.begin() + cut));
        try {
            b->readObject();
            ADD_FAILURE() << "no error when cut at " << cut;
        } catch (const rt::Error& e) {
            // Either the end came too early, or a count claims more than is left.
            EXPECT_NE(std::string(e.what()).find("AMF 3"), std::string::npos) << "cut at " << cut << ": " << e.what();
        }
        EXPECT_EQ(b->position(), 0u);
    }
}

TEST(Amf3, DamagedDataIsAClearErrorNamingTheFault) {
    std::vector<uint8_t> deep;
    for (int i = 0; i < 300; ++i) deep.insert(deep.end(), {0x09, 0x03, 0x01});
    deep.push_back(0x01);
    struct Case { const char* name; std::vector<uint8_t> bytes; const char* message; };
    const Case cases[] = {
        {"unknown marker", {0x12}, "unknown type marker 18"},
        {"string reference", {0x06, 0x00}, "string reference 0 (only 0 known)"},
        {"string reference past table", {0x09, 0x05, 0x01, 0x06, 0x03, 'a', 0x06, 0x02}, "string reference 1 (only 1 known)"},
        {"object reference", {0x0A, 0x02}, "object reference 1 (only 0 known)"},
        {"array reference", {0x09, 0x03, 0x01, 0x09, 0x04}, "object reference 2 (only 1 known)"},
        {"date reference", {0x08, 0x00}, "object reference 0 (only 0 known)"},
        {"traits reference", {0x0A, 0x05}, "traits reference 1 (only 0 known)"},
        {"externalizable", {0x0A, 0x07, 0x03, 'X'}, "externalizable class \"X\""},
        {"huge dense count", {0x09, 0xBF, 0xFF, 0xFF, 0xFF}, "array of 134217727 elements"},
        {"huge sealed count", {0x0A, 0xBF, 0xFF, 0xFF, 0xF3}, "sealed members"},
        {"huge vector", {0x0D, 0xBF, 0xFF, 0xFF, 0xFF, 0x00}, "vector of 134217727 items"},
        {"sparse index bomb", {0x09, 0x01, 0x13, '4', '0', '0', '0', '0', '0', '0', '0', '0', 0x04, 0x01, 0x01},
         "sparse array index"},
        {"nesting bomb", deep, "nested more than 256 deep"},
        {"array length member", {0x09, 0x01, 0x0D, 'l', 'e', 'n', 'g', 't', 'h', 0x04, 0xBF, 0xFF, 0xFF, 0xFF, 0x01}, "named \"length\""},
    };
    for (const auto& c : cases) {
        auto b = ByteArray::make(c.bytes);
        try {
            b->readObject();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const rt::EOFError& e) {
            ADD_FAILURE() << c.name << ": end of file instead of a damage message: " << e.what();
        } catch (const rt::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("Damaged AMF 3 data at byte"), std::string::npos) << e.what();
        }
        EXPECT_EQ(b->position(), 0u) << c.name;
    }
}

TEST(Amf3, WritingRefusesNestingDeeperThanItCanRead) {
    auto root = Array::make();
    auto cur = root;
    for (int i = 0; i < 300; ++i) {
        auto next = Array::make();
        cur->push(next);
        cur = next;
    }
    ByteArray b;
    EXPECT_THROW(b.writeObject(root), rt::RangeError);
    EXPECT_EQ(b.length(), 0u);
}
