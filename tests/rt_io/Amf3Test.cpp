/*
 * Tests the AMF 3 writer and reader behind ByteArray::writeObject and readObject. It checks the
 * exact bytes for scalars, references and containers, and round trips of every kind of value,
 * cycles included. It reads bytes written by hand from the format or in the forms of other
 * writers. It checks the errors for truncated or damaged input, after which the read position must
 * still be 0. Decoded values that hold themselves are dropped through releaseGraph. Source graphs
 * with cycles are broken by hand at the end of each test, since reference counting alone cannot
 * free a cycle. valueDiff returns an empty string when two values match.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "rt/core/Function.h"
#include "rt/core/GraphRelease.h"
#include "rt/files/Amf3.h"
#include "rt/files/ByteArray.h"
#include "rt/system/Date.h"
#include "rt_io/ValueCompare.h"

using rt::Array;
using rt::ByteArray;
using rt::Object;
using rt::Value;

namespace {

// A fresh buffer per value means each encoding starts with empty string, object and traits tables.
std::vector<uint8_t> encode(const Value& v) {
    ByteArray b;
    b.writeObject(v);
    return {b.bytes().begin(), b.bytes().end()};
}

// The reader must consume exactly the bytes the writer produced, no more and no fewer.
Value roundTrip(const Value& v) {
    ByteArray b;
    b.writeObject(v);
    b.setPosition(0);
    Value out = b.readObject();
    EXPECT_EQ(b.bytesAvailable(), 0u);
    return out;
}

// Upper-case hex joined by single spaces, the form the expected strings use; for example, bytes
// 0x04 and 0x7F give "04 7F".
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
    // The first byte is the type marker: 00 undefined, 01 null, 02 false, 03 true, 04 int, 05
    // double, 06 string. Ints use the variable-length form with seven bits per byte and a top bit
    // meaning more follows; 128 = 1×128 + 0 gives 81 00. A string gives its byte length shifted
    // left with the low bit set, so "a" is 03 61 and "" is 01. The double -0.0 stays a double,
    // because as an int it would lose its sign.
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
    // Setting index 3 leaves holes at 1 and 2, so only index 0 is dense and "3" is written as a
    // named member: 03 means one dense element, then name "3", value 04 02, end 01, then 04 01.
    auto sparse = Array::make({1});
    sparse->setIndex(3, Value(2));
    struct Case { const char* name; Value v; const char* bytes; };
    // 09 marks an array, 0A an object, 08 a date and 0C a byte array; a function has no form and
    // is written as 00, like undefined. A low bit of 0 after a marker refers back to an earlier
    // entry: the second "ab" is 06 00, string reference 0. The shared object's second copy is 0A
    // 02, object reference 1, because the outer array is entry 0. The new third object reuses the
    // traits with 01.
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
    // Holes at 1 to 4 and 6 to 8, an explicit undefined at 5 and a named member check that the
    // array's shape survives, not only its values.
    auto withHoles = Array::make();
    withHoles->setIndex(0, Value("a"));
    withHoles->setIndex(5, Value(Value()));
    withHoles->setIndex(9, Value(2.5));
    withHoles->set("label", Value("named"));

    auto child = Object::make({{"n", 1}});
    // child is reached three times, so the copy must share one object in all three places.
    auto nested = Object::make({{"x", child}, {"y", child}, {"list", Array::make({child, "s", "s"})}});

    auto cyclic = Object::make({{"name", "root"}});
    auto back = Array::make({cyclic});
    cyclic->set("children", back);
    cyclic->set("self", cyclic);

    auto bytes = ByteArray::fromString(std::string("\0\x01\xFF", 3));
    auto holder = Object::make({{"b1", bytes}, {"b2", bytes}});

    auto when = rt::Date::make(1700000000123.0);
    auto dates = Array::make({when, when, rt::Date::make(NAN), rt::Date::make(-8.64e15)});

    // These cases include values just inside and just outside the 29-bit int range, both ends of
    // int32, and NaN, the infinities and -0.0, which check the choice between the int and double
    // forms.
    const Value cases[] = {
        Value(dates), Value(), Value(nullptr), Value(true), Value(false), Value(0), Value(268435455), Value(-268435456),
        Value(268435456), Value(-268435457), Value(INT32_MAX), Value(INT32_MIN), Value(NAN), Value(INFINITY),
        Value(-INFINITY), Value(-0.0), Value(1e-300), Value(0.1), Value(""), Value("中文 text"),
        Value(withHoles), Value(nested), Value(cyclic), Value(holder), Value(Array::make()), Value(Object::make()),
        Value(Array::make({Value(), Value(nullptr), Array::make({Array::make()})})),
    };
    for (const auto& v : cases) {
        Value copy = roundTrip(v);
        EXPECT_EQ(marbek::testing::valueDiff(v, copy), "") << v.toString();
        rt::releaseGraph(std::move(copy));  // the copy of the cyclic case holds itself
    }
    // Breaks the source cycles by hand so that the sources are freed when the test ends.
    back->setLength(0);
    cyclic->deleteProperty("self");
}

TEST(Amf3, ReadBackObjectsAreFreshAndKeepTheirSharing) {
    auto child = Object::make({{"n", 1}});
    auto src = Array::make({child, child});
    Value copy = roundTrip(src);
    auto arr = copy.asArray();
    ASSERT_TRUE(arr);
    // The copy is a new object, not the source object returned again.
    EXPECT_NE(arr->getIndex(0).object(), child);
    EXPECT_EQ(arr->getIndex(0).object(), arr->getIndex(1).object());
    // Writing through one element shows that both indices hold one object and the source is
    // untouched.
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
    // The read date is a new object whose time equals the source's.
    EXPECT_NE(d0, when);
    EXPECT_EQ(back.at(1).object(), back.at(0).object());
    // A date with NaN time must come back invalid, not as 0.
    auto invalid = roundTrip(rt::Date::make(NAN)).as<rt::Date>();
    ASSERT_TRUE(invalid);
    EXPECT_TRUE(std::isnan(invalid->getTime()));
}

TEST(Amf3, SeveralValuesInOneBufferKeepSeparateTables) {
    ByteArray b;
    // Each writeObject call starts its own reference tables, so each readObject below can decode
    // one value on its own, without entries from the others.
    b.writeObject(Value("repeat"));
    b.writeObject(Value("repeat"));
    b.writeObject(Object::make({{"k", "repeat"}}));
    b.setPosition(0);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(b.readObject().toString(), "repeat");
    EXPECT_EQ(b.readObject().get("k").toString(), "repeat");
}

TEST(Amf3, ReadsTheFormsOtherWritersUse) {
    struct Case { const char* name; std::vector<uint8_t> bytes; const char* json; };
    // A traits header packs flags in its low four bits and the sealed count above them. 0x23 = 35
    // means inline object, inline traits, not externalizable and not dynamic, with 35 >> 4 = 2
    // sealed names. A vector gives its count, a fixed flag byte, then its items, which are
    // big-endian for ints and doubles.
    const Case cases[] = {
        // A typed object with two sealed members and no dynamic part: read as a plain object.
        {"sealed traits", {0x0A, 0x23, 0x05, 'P', 't', 0x03, 'x', 0x03, 'y', 0x04, 0x01, 0x04, 0x02}, "x=1 y=2"},
        // Traits given again by reference.
        {"traits reference", {0x09, 0x05, 0x01, 0x0A, 0x13, 0x01, 0x03, 'a', 0x04, 0x07, 0x0A, 0x01, 0x04, 0x08}, "[a=7,a=8]"},
        {"vector of ints", {0x0D, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x02}, "[-1,2]"},
        {"vector of doubles", {0x0F, 0x03, 0x01, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0}, "[1.5]"},
        {"vector of uints", {0x0E, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x02}, "[4294967295,2]"},
        {"vector of values", {0x10, 0x05, 0x00, 0x01, 0x04, 0x07, 0x06, 0x03, 'k'}, "[7,k]"},
        {"vector given again by reference", {0x09, 0x05, 0x01, 0x0D, 0x03, 0x00, 0x00, 0x00, 0x00, 0x09, 0x0D, 0x02},
         "[[9],[9]]"},
        {"xml as text", {0x0B, 0x07, '<', 'a', '>'}, "<a>"},
        {"dictionary", {0x11, 0x03, 0x00, 0x06, 0x03, 'k', 0x04, 0x05}, "k=5"},
    };
    // Renders arrays as bracketed lists and other objects as name=value pairs in keys() order, so
    // each case compares against one short string.
    auto show = [](const Value& v) {
        // A std::function lets the lambda call itself for nested values.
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
        // Every form must be read to its last byte.
        EXPECT_EQ(b->bytesAvailable(), 0u) << c.name;
    }
}

namespace {

// A save-like sample that uses every feature of the format.
std::vector<uint8_t> sample() {
    auto item = Object::make({{"id", 12}, {"name", "红裙"}, {"price", 1.25}});
    auto list = Array::make({item, item, "tag", "tag", -5, 300000000});
    // Index 8 lies past the six elements, so the list gets holes and a part written by name.
    list->setIndex(8, Value(true));
    auto root = Object::make({{"bag", list}, {"bytes", ByteArray::fromString("xyz")}, {"nan", NAN}, {"none", Value()},
                              {"login", rt::Date::make(1.6e12)}});
    // The self-reference forces an object reference in the output. It is removed after encoding so
    // that root can be freed.
    root->set("self", root);
    auto out = encode(root);
    root->deleteProperty("self");
    return out;
}

}  // namespace

TEST(Amf3, TruncatedAtEveryByteIsAClearErrorAndThePositionStays) {
    const auto full = sample();
    ASSERT_GT(full.size(), 40u);
    // Every shorter prefix, from zero bytes up, must fail instead of yielding part of a value.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        auto b = ByteArray::make(std::vector<uint8_t>(full.begin(), full.begin() + cut));
        try {
            b->readObject();
            ADD_FAILURE() << "no error when cut at " << cut;
        } catch (const rt::Error& e) {
            // Either the end came too early, or a count claims more than is left.
            EXPECT_NE(std::string(e.what()).find("AMF 3"), std::string::npos) << "cut at " << cut << ": " << e.what();
        }
        // A failed read must leave the position where it started, so the failure consumes nothing.
        EXPECT_EQ(b->position(), 0u);
    }
}

TEST(Amf3, DamagedDataIsAClearErrorNamingTheFault) {
    std::vector<uint8_t> deep;
    // 300 nested one-element arrays ending in null, deeper than the reader's limit.
    for (int i = 0; i < 300; ++i) deep.insert(deep.end(), {0x09, 0x03, 0x01});
    deep.push_back(0x01);
    struct Case { const char* name; std::vector<uint8_t> bytes; const char* message; };
    // In "huge dense count", BF FF FF FF reads as 268435455. Its low bit marks an inline array,
    // and 268435455 >> 1 = 134217727 is the count the message names. Each oversized count must be
    // refused as damage, not read until the bytes run out.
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
        {"double vector longer than its bytes", {0x0F, 0x07, 0x00, 1, 2, 3, 4, 5, 6, 7, 8},
         "at byte 3: vector of 3 items in 8 bytes"},
        {"object vector longer than its bytes", {0x10, 0x07, 0x00, 0x01, 0x01}, "at byte 4: vector of 3 items in 1 bytes"},
        {"dictionary longer than its bytes", {0x11, 0x07, 0x00, 0x01, 0x01, 0x01},
         "at byte 3: dictionary of 3 pairs in 3 bytes"},
        {"sealed members longer than the bytes", {0x0A, 0x33, 0x01}, "at byte 1: 3 sealed members in 1 bytes"},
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
            // Every damage message carries this prefix with the byte offset.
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
    // The writer refuses the depth the reader would reject and leaves the buffer empty.
    EXPECT_THROW(b.writeObject(root), rt::RangeError);
    EXPECT_EQ(b.length(), 0u);
}

namespace {

// Bytes written down by hand from the format, never produced by our writer.
std::vector<uint8_t> unhex(const std::string& text) {
    // Reads two hex digits per byte and skips spaces, so the trailing space that repeated leaves
    // is ignored.
    std::vector<uint8_t> out;
    for (size_t i = 0;;) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size()) break;
        out.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

std::string repeated(char c, size_t n) {
    static const char* digits = "0123456789ABCDEF";
    const unsigned char u = static_cast<unsigned char>(c);
    std::string s;
    // Builds n copies of one character in unhex form, each followed by a space; ('a', 2) gives "61
    // 61 ".
    for (size_t i = 0; i < n; ++i) s += std::string{digits[u >> 4], digits[u & 15], ' '};
    return s;
}

}  // namespace

TEST(Amf3, ReadsHandEncodedIntsInEveryLengthWithTheirSign) {
    struct Case { const char* bytes; int32_t value; };
    const Case cases[] = {
        {"04 00", 0}, {"04 7F", 127}, {"04 81 00", 128}, {"04 FF 7F", 16383}, {"04 81 80 00", 16384},
        {"04 FF FF 7F", 2097151}, {"04 80 C0 80 00", 2097152},
        // The fourth byte carries eight bits, its top bit included.
        {"04 80 80 80 FF", 255}, {"04 81 80 80 80", 4194432},
        {"04 BF FF FF FF", 268435455}, {"04 FF FF FF FF", -1}, {"04 FF FF FF FE", -2}, {"04 C0 80 80 00", -268435456},
    };
    for (const auto& c : cases) {
        auto b = ByteArray::make(unhex(c.bytes));
        Value v = b->readObject();
        // Every int form must read back as an Int, not as a double.
        EXPECT_EQ(v.type(), Value::Type::Int) << c.bytes;
        EXPECT_EQ(v.toInt32(), c.value) << c.bytes;
        EXPECT_EQ(b->bytesAvailable(), 0u) << c.bytes;
    }
}

TEST(Amf3, ReadsHandEncodedValuesOfEveryForm) {
    auto sparse = Array::make();
    sparse->setIndex(0, Value(1));
    sparse->setIndex(2, Value(3));

    auto mixed = Array::make({7});
    mixed->set("k1", Value("v"));

    auto when = rt::Date::make(1000.0);
    auto bytes = ByteArray::fromString("hi");
    auto shared = Array::make({when, bytes, when, Object::make({{"d", when}}), bytes});
    // The array also holds itself, so it ends with a reference to entry 0.
    shared->push(Value(shared));

    auto cyclic = Object::make();
    cyclic->set("self", cyclic);

    // 83 11 is (3 << 7) + 0x11 = 401; its low bit marks an inline string, and 401 >> 1 = 200 is
    // the length.
    const std::string long200 = "06 83 11 " + repeated('a', 200);

    struct Case { const char* name; std::string bytes; Value expected; };
    // In "one object table", 08 02 is reference 1, the first date, because the array itself is
    // entry 0. 0C 04 is reference 2, the byte array, and the final 09 00 is the array holding
    // itself.
    const Case cases[] = {
        {"double", "05 40 09 21 FB 54 44 2D 18", Value(M_PI)},
        {"NaN", "05 7F F8 00 00 00 00 00 00", Value(NAN)},
        {"string with a two-byte length", long200, Value(std::string(200, 'a'))},
        // The empty string is never entered in the table: reference 1 is "cd".
        {"string references", "09 0B 01 06 05 61 62 06 01 06 00 06 05 63 64 06 02",
         Array::make({"ab", "", "ab", "cd", "cd"})},
        // Member names share the string table with values.
        {"name then value by reference", "0A 0B 01 03 61 06 00 01", Object::make({{"a", "a"}})},
        // Dates, byte arrays, objects and arrays share one reference table.
        {"one object table",
         "09 0D 01 08 01 40 8F 40 00 00 00 00 00 0C 05 68 69 08 02 0A 0B 01 03 64 08 02 01 0C 04 09 00", shared},
        {"object holding itself", "0A 0B 01 09 73 65 6C 66 0A 00 01", cyclic},
        // A sparse array as the standard encoder writes it: no dense part,
        // every element by index name.
        {"sparse, all by index name", "09 01 03 30 04 01 03 32 04 03 01", sparse},
        {"sparse, dense head", "09 03 03 32 04 03 01 04 01", sparse},
        {"dense part and a named member", "09 03 05 6B 31 06 03 76 01 04 07", mixed},
        {"empty byte array", "0C 01", ByteArray::make()},
        {"sealed object without dynamic part", "0A 03 01", Object::make()},
    };
    for (const auto& c : cases) {
        auto b = ByteArray::make(unhex(c.bytes));
        Value v = b->readObject();
        EXPECT_EQ(marbek::testing::valueDiff(c.expected, v), "") << c.name;
        EXPECT_EQ(b->bytesAvailable(), 0u) << c.name;
        rt::releaseGraph(std::move(v));  // two of the forms read back a value that holds itself
    }
    cyclic->deleteProperty("self");
    shared->setLength(0);
}

TEST(Amf3, ReadsTypedObjectsWithSealedAndDynamicMembersAndTraitsByReference) {
    // class "Item", dynamic, sealed "id" and "name"; then a second Item by
    // traits reference whose name is the string reference 3 ("red").
    const auto data = unhex(
        "09 05 01 "
        "0A 2B 09 49 74 65 6D 05 69 64 09 6E 61 6D 65 04 05 06 07 72 65 64 03 78 03 01 "
        "0A 01 04 06 06 06 01");
    auto b = ByteArray::make(data);
    Value v = b->readObject();
    auto expected = Array::make({Object::make({{"id", 5}, {"name", "red"}, {"x", true}}),
                                 Object::make({{"id", 6}, {"name", "red"}})});
    EXPECT_EQ(marbek::testing::valueDiff(expected, v), "");
    EXPECT_EQ(b->bytesAvailable(), 0u);
}

TEST(Amf3, EncodesTheSharedTableAndLongStringsInTheStandardForm) {
    auto when = rt::Date::make(1000.0);
    auto bytes = ByteArray::fromString("hi");
    struct Case { const char* name; Value v; std::string bytes; };
    const Case cases[] = {
        {"dates and byte arrays count in the object table", Array::make({when, bytes, when, bytes}),
         "09 09 01 08 01 40 8F 40 00 00 00 00 00 0C 05 68 69 08 02 0C 04"},
        {"names and values share the string table", Object::make({{"a", "a"}, {"b", ""}, {"c", ""}}),
         "0A 0B 01 03 61 06 00 03 62 06 01 03 63 06 01 01"},
        {"two-byte string length", Value(std::string(200, 'a')), "06 83 11 " + repeated('a', 200)},
    };
    for (const auto& c : cases) {
        std::string want = c.bytes;
        while (!want.empty() && want.back() == ' ') want.pop_back();
        EXPECT_EQ(hex(encode(c.v)), want) << c.name;
    }
}

// A decoded value may contain itself; dropping it through releaseGraph frees
// every object of its cycles, and leaves alone what is still held outside.
TEST(Amf3, CyclicValuesAreFreedWhenReleased) {
    auto loop = Object::make();
    auto list = Array::make();
    loop->set("self", Value(loop));
    loop->set("list", Value(list));
    list->push(Value(loop));
    list->push(Value(list));
    const std::vector<uint8_t> bytes = encode(Value(loop));

    {  // nothing kept: all freed
        ByteArray b(bytes);
        Value decoded = b.readObject();
        std::weak_ptr<rt::ScriptObject> root = decoded.as<rt::ScriptObject>();
        std::weak_ptr<rt::ScriptObject> inner = decoded.get("list").as<rt::ScriptObject>();
        // releaseGraph returns how many objects it freed: here the decoded object and its list, 2.
        EXPECT_EQ(rt::releaseGraph(std::move(decoded)), 2u);
        EXPECT_TRUE(root.expired());
        EXPECT_TRUE(inner.expired());
    }
    {  // the inner list still held: it and what it reaches stay whole
        ByteArray b(bytes);
        Value decoded = b.readObject();
        std::weak_ptr<rt::ScriptObject> root = decoded.as<rt::ScriptObject>();
        auto kept = decoded.get("list").asArray();
        // While the list is held outside, releasing the root frees nothing and the count is 0.
        EXPECT_EQ(rt::releaseGraph(std::move(decoded)), 0u);
        ASSERT_FALSE(root.expired());
        EXPECT_EQ(kept->length(), 2u);
        EXPECT_EQ(kept->getIndex(0).get("list").asArray(), kept);
        // Once the last outside holder lets go, the rest goes too.
        EXPECT_EQ(rt::releaseGraph(Value(std::move(kept))), 2u);
        EXPECT_TRUE(root.expired());
    }
    list.reset();
    EXPECT_EQ(rt::releaseGraph(Value(std::move(loop))), 2u);  // the source holds itself as well
}

// Data may drop an object on the way: a dictionary keeps only its key's name,
// and a member named twice keeps its second value. A dropped object that
// holds itself, and here the witness W as well, must not outlive the read:
// afterwards only the result and this test hold W.
TEST(Amf3, ObjectsTheDataDropsAreFreedAfterTheRead) {
    struct Case { const char* name; const char* bytes; const char* path; };
    const Case cases[] = {
        // {a: K = {s: K, w: W}, a: W}
        {"a member named twice", "0A 0B 01 03 61 0A 01 03 73 0A 02 03 77 0A 01 01 01 00 0A 04 01", "a"},
        // dictionary {K = {s: K, w: W}: W}
        {"a dictionary's object key", "11 03 00 0A 0B 01 03 73 0A 02 03 77 0A 01 01 01 0A 04", "[object Object]"},
    };
    for (const auto& c : cases) {
        auto b = ByteArray::make(unhex(c.bytes));
        Value decoded = b->readObject();
        // The lookup finds W under member "a" in the first case, and in the second under "[object
        // Object]", the name the object key was reduced to.
        rt::ObjectPtr witness = decoded.get(c.path).as<rt::ScriptObject>();
        ASSERT_TRUE(witness) << c.name;
        EXPECT_EQ(witness.use_count(), 2) << c.name << ": the dropped object still holds the witness";
    }
}
