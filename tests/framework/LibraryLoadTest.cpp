// Art libraries through the loader control: which loader, failures, lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/system/JLoadControl.h"
#include "rt/core/Trace.h"
#include "rt/io/File.h"
#include "support/AppFolder.h"
#include "support/FrameworkFixture.h"
#include "support/TraceCapture.h"

using namespace marbek;
using marbek::testing::FrameworkTest;

namespace {

struct LibraryLoadTest : FrameworkTest {
    marbek::testing::AppFolder app;  // holds no library at all
};

TEST_F(LibraryLoadTest, AMissingLibraryCallsNothingAndIsReported) {
    marbek::testing::TraceCapture trace;
    int completed = 0;
    ctrl->LoadControl()->load("3_Icon.swf", rt::fn([&] { ++completed; }));
    rt::Loop::instance().advance(5000);  // every retry has had its turn
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(trace.contains("Could not load the art library 3_Icon.swf")) << trace.text();
}

TEST_F(LibraryLoadTest, LookupsGoToTheLoaderKeptForTheName) {
    marbek::testing::TraceCapture quiet;
    auto load = ctrl->LoadControl();
    load->load("2_Model.swf");
    load->load("1_UI.swf");
    // The model package hands out its clip (none before it has loaded) whatever
    // name is asked; an ordinary library refuses a symbol it does not hold.
    EXPECT_TRUE(load->getClassByName("2_Model.swf", "anything").isNullish());
    EXPECT_THROW(load->getClassByName("1_UI.swf", "NoSuchSymbol"), rt::Error);
    try {
        load->getClassByName("9_None.swf", "Logo");
        FAIL() << "a library that was never loaded answered";
    } catch (const rt::Error& e) {
        EXPECT_NE(std::string(e.what()).find("9_None.swf"), std::string::npos);
    }
    rt::Loop::instance().advance(5000);
}

}  // namespace
