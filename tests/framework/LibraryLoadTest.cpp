// Art libraries through the loader control: which loader, failures, lookups.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "framework/system/JLoadControl.h"
#include "rt/core/Trace.h"
#include "rt/system/BackgroundWork.h"
#include "rt/files/File.h"
#include "rt/files/LibraryFormat.h"
#include "rt_io/LibraryFixture.h"
#include "support/FrameworkFixture.h"
#include "support/TempDir.h"
#include "support/TraceCapture.h"

using namespace marbek;
using marbek::testing::FrameworkTest;

namespace {

struct LibraryLoadTest : FrameworkTest {
    marbek::testing::TempDir app{"marbek-app"};  // holds no library at all
    // The folder is the application folder from the fixture's reset on.
    void SetUp() override {
        FrameworkTest::SetUp();
        rt::File::setApplicationDirectory(app.path());
    }
};

TEST_F(LibraryLoadTest, AMissingLibraryCallsNothingAndIsReported) {
    marbek::testing::TraceCapture trace;
    int completed = 0;
    ctrl->LoadControl()->load("3_Icon.swf", rt::fn([&] { ++completed; }));
    rt::Loop::instance().advance(5000);  // every retry has had its turn
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(trace.contains("Could not load the art library 3_Icon.swf")) << trace.text();
}

// A damaged art library stops the load chain as a missing one does, but it is
// named at once: a local file that was read and refused would be refused
// again, so it is read once. The clock moves by frames only: a wait for the
// background worker holds no frame here (the program's frames run on
// meanwhile), so the time taken counts the frames the chain needed.
TEST_F(LibraryLoadTest, ADamagedLibraryIsNamedWithinASecondAndReadOnce) {
    using marbek::testing::withDeclaredBody;
    const uint32_t large = 24u << 20;
    auto corrupt = rt::lib::write(marbek::testing::largeLibrary(large));
    corrupt[12] ^= 1;  // found wrong only after inflating the whole body
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"a header declaring 300 MB", withDeclaredBody(rt::lib::write(marbek::testing::sampleLibrary()), 300u << 20),
         "beyond the largest library the game can hold"},
        {"a body inflating to 24 MiB with a wrong checksum", corrupt, "checksum mismatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(app.path() + "/0_UI.swf", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        marbek::testing::TraceCapture trace;
        int completed = 0;
        auto& loop = rt::Loop::instance();
        const double start = loop.now();
        ctrl->LoadControl()->load("0_UI.swf", rt::fn([&] { ++completed; }));
        const char* const named = "Could not load the art library 0_UI.swf";
        for (int frame = 0; frame < 300 && !trace.contains(named); ++frame) {
            loop.pump();
            ASSERT_TRUE(rt::background::waitIdle(30000));
        }
        ASSERT_TRUE(trace.contains(named)) << trace.text();
        EXPECT_LT(loop.now() - start, 1000.0);
        EXPECT_TRUE(trace.contains("the file is damaged (not tried again)")) << trace.text();
        loop.advance(5000);  // a retry would have come by now
        EXPECT_EQ(trace.count(c.reason), 1u) << trace.text();
        EXPECT_EQ(trace.count(named), 1u) << trace.text();
        EXPECT_EQ(completed, 0);
    }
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
