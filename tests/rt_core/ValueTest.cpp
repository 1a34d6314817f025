/*
 * Tests the core Value conversions, which follow ECMAScript rules: truthiness, ToInt32 and
 * ToUint32, text to number and back, the parseInt and parseFloat prefix readers, and loose versus
 * strict equality. It also covers ASCII-only casing and half-away rounding. The later tests cover
 * objects and arrays: shared references, key order, string length, holes and length writes. They
 * end with wrapped functions, argument conversion, applyParams and bound-method identity.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "rt/core/Function.h"
#include "rt/core/GraphRelease.h"
#include "rt/core/Value.h"

using rt::Value;

// null, undefined, false, 0, NaN and the empty string are false. Any other string, even "0" or
// "false", and every array or object is true.
TEST(ValueConversions, ToBoolean) {
    struct Case { Value v; bool expected; };
    const Case cases[] = {
        {Value(), false}, {Value(nullptr), false}, {Value(false), false}, {Value(0), false},
        {Value(0.0), false}, {Value(NAN), false}, {Value(""), false}, {Value("0"), true},
        {Value("false"), true}, {Value(-1), true}, {Value(0.5), true},
        {Value(rt::Array::make()), true}, {Value(rt::Object::make()), true},
    };
    // The value's text is streamed so that a failing row can be identified.
    for (const auto& c : cases) EXPECT_EQ(c.v.toBoolean(), c.expected) << c.v.toString();
}

// The number is truncated toward zero and then wrapped modulo 2^32, and NaN and infinities become
// 0. For example, -1.9 gives -1, which reads as 4294967295 unsigned, and 2147483648 wraps to
// INT32_MIN but stays as it is unsigned.
TEST(ValueConversions, ToInt32AndUint32) {
    struct Case { double in; int32_t i; uint32_t u; };
    const Case cases[] = {
        {0, 0, 0}, {1.9, 1, 1}, {-1.9, -1, 4294967295u}, {NAN, 0, 0}, {INFINITY, 0, 0},
        {-INFINITY, 0, 0}, {2147483648.0, INT32_MIN, 2147483648u}, {4294967296.0 + 5, 5, 5},
        {-2147483649.0, INT32_MAX, 2147483647u}, {1e20, 1661992960, 1661992960u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::toInt32(c.in), c.i) << c.in;
        EXPECT_EQ(rt::toUint32(c.in), c.u) << c.in;
    }
}

// The whole string, after trimming, must be a number: blank gives 0, a 0x prefix reads hex, and
// Infinity must be spelled out. Trailing text, a bare exponent or prefix, inf, nan, commas and hex
// floats all give NaN.
TEST(ValueConversions, TextToNumber) {
    struct Case { const char* in; double out; };
    const Case cases[] = {
        {"", 0}, {"  ", 0}, {" 42 ", 42}, {"-1.5", -1.5}, {"0x1F", 31}, {"1e3", 1000}, {".5", 0.5},
        {"5.", 5}, {"Infinity", INFINITY}, {"-Infinity", -INFINITY},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::stringToNumber(c.in), c.out) << c.in;
    for (const char* bad : {"abc", "12px", "1e", "0x", "0xZ", "inf", "nan", "1,5", "0x1p3"})
        EXPECT_TRUE(std::isnan(rt::stringToNumber(bad))) << bad;
    // true becomes 1 and null becomes 0, but undefined becomes NaN.
    EXPECT_EQ(Value(true).toNumber(), 1);
    EXPECT_EQ(Value(nullptr).toNumber(), 0);
    EXPECT_TRUE(std::isnan(Value().toNumber()));
}

// These read the longest valid prefix and ignore the rest, giving NaN only when no number starts
// the text. parseInt honours a sign and a 0x prefix and stops at the decimal point, and with radix
// 16 it reads "ff" without a prefix.
TEST(ValueConversions, PrefixReaders) {
    EXPECT_EQ(rt::parseInt("12px"), 12);
    EXPECT_EQ(rt::parseInt("  -0x1A"), -26);
    EXPECT_EQ(rt::parseInt("ff", 16), 255);
    EXPECT_EQ(rt::parseInt("3.9"), 3);
    EXPECT_TRUE(std::isnan(rt::parseInt("x1")));
    EXPECT_EQ(rt::parseFloat("3.25abc"), 3.25);
    EXPECT_EQ(rt::parseFloat("-1e2x"), -100);
    EXPECT_TRUE(std::isnan(rt::parseFloat("e5")));
}

TEST(ValueConversions, ParseIntReadsLongDecimalsToTheNearestNumber) {
    // Beyond 2^53 a digit-by-digit sum rounds at every step; the answer must
    // be the Number nearest to the whole decimal, as parseFloat reads it.
    struct Case { const char* in; double out; };
    // For example, 9007199254740993 is 2^53 + 1, which a double cannot hold, so the nearest
    // Number, 2^53, is expected.
    const Case cases[] = {
        {"9007199254740993", 9007199254740992.0},
        {"98479699021827475", 98479699021827470.0},
        {"754291926294263971", 754291926294263971.0},
        {"33787749700357864419", 33787749700357864419.0},
        {"-98479699021827475px", -98479699021827470.0},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::parseInt(c.in), c.out) << c.in;
}

// Fixed notation is used from 1e-6 up to, but not including, 1e21, and exponent form with an
// explicit sign, as in 1e+21 or 1.5e-7, is used outside that range. NaN and Infinity print by name
// and -0 prints as 0.
TEST(ValueConversions, NumberToText) {
    struct Case { double in; const char* out; };
    const Case cases[] = {
        {50, "50"}, {1.5, "1.5"}, {NAN, "NaN"}, {-0.0, "0"}, {0.1, "0.1"}, {0.1 + 0.2, "0.30000000000000004"},
        {1e21, "1e+21"}, {1e20, "100000000000000000000"}, {1.5e-7, "1.5e-7"}, {0.000001, "0.000001"},
        {-3.75, "-3.75"}, {INFINITY, "Infinity"}, {123456789.125, "123456789.125"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::numberToString(c.in), c.out);
    EXPECT_EQ(Value(7).toString(), "7");
    // The second argument is the radix.
    EXPECT_EQ(rt::numberToString(255, 16), "ff");
}

// Elements are joined with commas, and null and undefined elements become empty text.
TEST(ValueConversions, ValueToText) {
    auto arr = rt::Array::make({1, "a", Value(nullptr), Value(), 2.5});
    EXPECT_EQ(Value(arr).toString(), "1,a,,,2.5");
    EXPECT_EQ(Value(nullptr).toString(), "null");
    EXPECT_EQ(Value().toString(), "undefined");
    EXPECT_EQ(Value(true).toString(), "true");
    EXPECT_EQ(Value(rt::Object::make()).toString(), "[object Object]");
    // cyclic holds an array that holds cyclic again. The inner reference to an array already being
    // converted is written as empty, giving "1,,2".
    auto cyclic = rt::Array::make({1});
    cyclic->push(Value(rt::Array::make({Value(cyclic), 2})));
    EXPECT_EQ(Value(cyclic).toString(), "1,,2");
    // The two arrays refer to each other, so the graph is released explicitly at the end.
    rt::releaseGraph(Value(std::move(cyclic)));
}

// Strings and booleans are compared as numbers, undefined equals null but neither equals 0 or
// false, NaN equals nothing, and objects compare by identity.
TEST(ValueConversions, LooseEquality) {
    struct Case { Value a, b; bool eq; };
    auto obj = rt::Object::make();
    const Case cases[] = {
        {Value(), Value(nullptr), true}, {Value(1), Value(1.0), true}, {Value("1"), Value(1), true},
        {Value(true), Value(1), true}, {Value(false), Value(""), true}, {Value(nullptr), Value(0), false},
        {Value(), Value(false), false}, {Value(NAN), Value(NAN), false}, {Value(obj), Value(obj), true},
        {Value(obj), Value(rt::Object::make()), false}, {Value("a"), Value("a"), true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.a.looseEquals(c.b), c.eq) << c.a.toString() << " == " << c.b.toString();
    // Strict equality does no conversion across types, but integer 1 and 1.0 are the same Number.
    EXPECT_FALSE(Value(1).strictEquals(Value("1")));
    EXPECT_TRUE(Value(1).strictEquals(Value(1.0)));
}

// Only ASCII letters change case, so the UTF-8 bytes of the accented letter pass through.
// roundHalfAway moves .5 away from zero, and -0.4 rounds to 0.
TEST(ValueConversions, AsciiCasingIgnoresLocale) {
    EXPECT_EQ(rt::asciiLower("GAMECONFIG"), "gameconfig");
    EXPECT_EQ(rt::asciiUpper("i\xC3\xA9"), "I\xC3\xA9");
    EXPECT_EQ(rt::roundHalfAway(2.5), 3);
    EXPECT_EQ(rt::roundHalfAway(-2.5), -3);
    EXPECT_EQ(rt::roundHalfAway(-0.4), 0);
}

// Copies of a Value share one object, so a set through v2 shows up through v1 and through o. Keys
// keep insertion order, and deleting a key leaves the others in place.
TEST(ValueObjects, ReferenceSemanticsAndOrderedKeys) {
    auto o = rt::Object::make({{"b", 1}, {"a", 2}});
    Value v1(o), v2 = v1;
    v2.set("c", 3);
    EXPECT_EQ(v1["c"].toInt32(), 3);
    EXPECT_EQ(o->keys(), (std::vector<std::string>{"b", "a", "c"}));
    o->deleteProperty("b");
    EXPECT_EQ(o->keys(), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(v1["missing"].isUndefined());
    // length counts UTF-16 code units: the two CJK characters give 2, and "a" plus one character
    // beyond U+FFFF, which takes a surrogate pair, gives 3.
    EXPECT_EQ(Value("Coins").get("length").toInt32(), 5);
    EXPECT_EQ(Value("金币").get("length").toInt32(), 2);
    EXPECT_EQ(Value("a\xF0\x9F\x98\x80").get("length").toInt32(), 3);  // one character beyond U+FFFF
    // Reading a property of null throws TypeError.
    EXPECT_THROW(Value(nullptr).get("x"), rt::TypeError);
}

// Setting index 3 on an empty array makes the length 4 and leaves indexes 0 to 2 as holes.
// getIndex gives undefined for a hole and for a stored undefined alike, but isHole and has tell
// them apart.
TEST(ValueObjects, ArrayHolesAreNotUndefined) {
    auto a = rt::Array::make();
    a->setIndex(3, Value());
    EXPECT_EQ(a->length(), 4u);
    EXPECT_TRUE(a->isHole(0));
    EXPECT_FALSE(a->isHole(3));
    EXPECT_TRUE(a->getIndex(3).isUndefined());
    EXPECT_FALSE(a->has("0"));
    EXPECT_TRUE(a->has("3"));
    // Writing length truncates the array, and a negative length throws RangeError.
    Value(a).set("length", 2);
    EXPECT_EQ(a->length(), 2u);
    // Non-index names go to a separate associative part, and keys lists only those names.
    a->set("name", "x");  // the associative part
    EXPECT_EQ(a->keys(), (std::vector<std::string>{"name"}));
    EXPECT_THROW(Value(a).set("length", -1), rt::RangeError);
}

// length is the lambda's parameter count, and call converts each Value to the parameter's type.
// The "0" result shows a missing int became 0 and a missing string became empty.
TEST(Functions, IdentityAndArguments) {
    auto f = rt::fn([](int a, const std::string& b) { return b + std::to_string(a); });
    EXPECT_EQ(f->length(), 2);
    EXPECT_EQ(f->call({3, "x"}).toString(), "x3");
    EXPECT_EQ(f->call({}).toString(), "0");  // missing arguments are undefined
    // A lambda taking rt::Args receives every argument as it was given.
    auto g = rt::fn([](const rt::Args& all) { return static_cast<int>(all.size()); });
    EXPECT_EQ(g->call({1, 2, 3}).toInt32(), 3);
    auto params = rt::Array::make({4, "y"});
    // applyParams spreads an array as the arguments, and null spreads as no arguments at all.
    EXPECT_EQ(rt::applyParams(Value(f), Value(params)).toString(), "y4");
    EXPECT_EQ(rt::applyParams(Value(g), Value(nullptr)).toInt32(), 0);
}

namespace {
struct Counter : rt::ScriptObject {
    int hits = 0;
    void hit() { ++hits; }
};
void freeFn() {}
}  // namespace

// Binding the same object and member twice yields the same function, and the binding holds its
// object only weakly. Once the object is freed, calling the bound method does nothing and does not
// throw. Wrapping the same free function twice also compares equal.
TEST(Functions, BoundMethodsShareIdentityAndHoldTheirObjectWeakly) {
    auto c = std::make_shared<Counter>();
    auto m1 = rt::method(c, &Counter::hit);
    auto m2 = rt::method(c, &Counter::hit);
    EXPECT_EQ(m1, m2);
    m1->call();
    EXPECT_EQ(c->hits, 1);
    std::weak_ptr<Counter> weak = c;
    auto keep = m1;
    c.reset();
    m1.reset();
    m2.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_NO_THROW(keep->call());
    EXPECT_EQ(rt::function(&freeFn), rt::function(&freeFn));
}
