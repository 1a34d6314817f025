// Math.random's injectable source, the runtime's rounding, System memory,
// the class registry and getDefinitionByName.
#include <gtest/gtest.h>

#include <cmath>

#include "rt/system/ClassRegistry.h"
#include "rt/system/Date.h"
#include "rt/system/Loop.h"
#include "rt/system/Math.h"
#include "rt/system/System.h"

namespace {

struct SystemTest : ::testing::Test {
    // SetUp and TearDown both reset the loop. A random source, registry resolver or exit code set
    // by one case therefore does not reach the next. ResetRestoresTheDefaultSource relies on that
    // reset replacing an injected source.
    void SetUp() override { rt::Loop::instance().resetForTests(); }
    void TearDown() override { rt::Loop::instance().resetForTests(); }
};

TEST_F(SystemTest, RandomSourceIsInjectable) {
    // The scripted source hands out its values in turn and then starts over, which the fourth call
    // checks by reading 0.25 again.
    rt::setRandomSource(rt::scriptedRandom({0.25, 0.5, 0.999}));
    EXPECT_EQ(0.25, rt::Math::random());
    EXPECT_EQ(0.5, rt::Math::random());
    EXPECT_EQ(0.999, rt::Math::random());
    EXPECT_EQ(0.25, rt::Math::random());
    // The source here yields exactly 1.0, yet Math::random still returns less than 1, so results
    // stay in [0, 1) whatever the source returns.
    rt::setRandomSource([] { return 1.0; });  // kept inside [0, 1)
    EXPECT_LT(rt::Math::random(), 1.0);
    // An empty source puts back the default generator. Seeding it twice with 42 must give the same
    // first value, and a thousand further draws must stay in [0, 1).
    rt::setRandomSource({});
    rt::seedRandom(42);
    const double a = rt::Math::random();
    rt::seedRandom(42);
    EXPECT_EQ(a, rt::Math::random());
    for (int i = 0; i < 1000; ++i) {
        const double r = rt::Math::random();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

TEST_F(SystemTest, ResetRestoresTheDefaultSource) {
    rt::setRandomSource([] { return 0.5; });
    rt::Loop::instance().resetForTests();
    int halves = 0;
    // The default source is back after the reset, so ten draws that all equal 0.5 would mean the
    // injected constant survived it.
    for (int i = 0; i < 10; ++i) halves += rt::Math::random() == 0.5;
    EXPECT_LT(halves, 10);
}

TEST_F(SystemTest, MathRulesOfTheRuntime) {
    struct Case {
        double in, rounded;
    } cases[] = {{2.5, 3},
                 {-2.5, -2},
                 {-2.6, -3},
                 {0.4, 0},
                 {1e20, 1e20},
                 {0.49999999999999994, 0},  // the largest Number below 0.5
                 {-0.5000000000000001, -1},
                 {4503599627370497.0, 4503599627370497.0},  // 2^52 + 1: already whole
                 {-4503599627370497.0, -4503599627370497.0},
                 {INFINITY, INFINITY}};
    // Halves round toward positive infinity: 2.5 gives 3 but -2.5 gives -2, while -2.6 gives -3.
    // 0.49999999999999994 must give 0, although adding 0.5 to it in doubles already yields 1.
    // Values at 2^52 + 1 or beyond are whole and come back unchanged.
    for (auto& c : cases) EXPECT_EQ(c.rounded, rt::Math::round(c.in)) << c.in;
    // max and min both return NaN, whichever argument carries it.
    EXPECT_TRUE(std::isnan(rt::Math::max(1, std::nan(""))));
    EXPECT_TRUE(std::isnan(rt::Math::min(std::nan(""), 1)));
    EXPECT_EQ(2, rt::Math::max(1, 2));
}

TEST_F(SystemTest, TotalMemoryIsThePrograms) {
    // Exact figures depend on the process, so totalMemory is checked only against a 1 MiB floor
    // and privateMemory against zero.
    EXPECT_GT(rt::System::totalMemory(), 1024u * 1024u);
    EXPECT_GT(rt::System::privateMemory(), 0);
    // exit does not end the test process. It records the code on the loop, where exitCode reads it
    // back.
    rt::System::exit(2);
    EXPECT_EQ(2, rt::Loop::instance().exitCode());
}

TEST_F(SystemTest, DefinitionsByName) {
    auto cls = rt::ClassRegistry::add<rt::Date>("test.sys.TheDate");
    EXPECT_EQ(cls, rt::getDefinitionByName("test.sys.TheDate"));
    // The dotted name and the package::Class form resolve to the same registered class.
    EXPECT_EQ(cls, rt::getDefinitionByName("test.sys::TheDate"));
    EXPECT_EQ("[class TheDate]", cls->toString());
    EXPECT_EQ("test.sys::TheDate", rt::getQualifiedClassName(cls));
    // An instance's qualified name is "Date", its own class, not the name it was registered under.
    EXPECT_EQ("Date", rt::getQualifiedClassName(cls->construct()));
    // The first registration of a name wins.
    auto other = std::make_shared<rt::Class>("test.sys.TheDate");
    // A second add under a taken name returns the class already registered, and the new Class is
    // not used.
    EXPECT_EQ(cls, rt::ClassRegistry::add(other));

    try {
        // An unregistered name must throw ReferenceError 1065 with a message naming the variable.
        // ADD_FAILURE fires if the call returns.
        rt::getDefinitionByName("com.orielgames.nativeextensions.GAIDFAAccess");
        ADD_FAILURE();
    } catch (const rt::ReferenceError& e) {
        EXPECT_EQ(1065, e.errorID());
        EXPECT_EQ("Error #1065: Variable com.orielgames.nativeextensions.GAIDFAAccess is not defined.",
                  std::string(e.what()));
    }
    // Resolvers answer names the registry does not hold (loaded libraries).
    auto id = rt::ClassRegistry::addResolver([](const std::string& n) -> rt::ClassPtr {
        return n == "Symbol_Button" ? std::make_shared<rt::Class>(n) : nullptr;
    });
    auto sym = rt::getDefinitionByName("Symbol_Button");
    // A Class built from a name alone cannot be constructed, and construct throws TypeError.
    EXPECT_FALSE(sym->canConstruct());
    EXPECT_THROW(sym->construct(), rt::TypeError);
    rt::ClassRegistry::removeResolver(id);
    // Once the resolver is removed, find no longer reaches it, and the name is unknown again.
    EXPECT_EQ(nullptr, rt::ClassRegistry::find("Symbol_Button"));
    EXPECT_TRUE(rt::ClassRegistry::remove("test.sys.TheDate"));
    // A whole-valued Number reports "int", a fractional one "Number", and an empty Value "void".
    EXPECT_EQ("int", rt::getQualifiedClassName(rt::Value(3.0)));
    EXPECT_EQ("Number", rt::getQualifiedClassName(rt::Value(3.5)));
    EXPECT_EQ("void", rt::getQualifiedClassName(rt::Value()));
}

}  // namespace
