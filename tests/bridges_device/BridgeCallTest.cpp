// Which devices and contexts the bridges call their native sides on: iOS and
// Android with a live context; never the desktop, a missing or a disposed one.
#include <gtest/gtest.h>

#include "support/NativeSideTest.h"
#include "support/RecordingNative.h"
#include "bridges/common/BridgeCall.h"

namespace marbek::testing {
namespace {

class BridgeCallTest : public NativeSideTest {};

TEST_F(BridgeCallTest, OnlyAMobileDeviceWithALiveContextIsCalled) {
    enum class Context { Missing, Live, Disposed };
    struct Case {
        const char* device;
        Context context;
        // mobile follows the device alone, usable follows the context alone, and mobileUsable
        // needs both. So desktop with a live context is usable but not mobileUsable.
        bool mobile, usable, mobileUsable;
    } cases[] = {
        {"ios", Context::Live, true, true, true},
        {"android", Context::Live, true, true, true},
        {"desktop", Context::Live, false, true, false},
        {"ios", Context::Missing, true, false, false},
        {"android", Context::Disposed, true, false, false},
        {"desktop", Context::Missing, false, false, false},
    };
    // One recording side is registered under the id the cases create contexts for, and it is kept
    // for the whole loop.
    RecordingNative native("com.test.bridgecall", {"ping"});
    for (const Case& c : cases) {
        // The trace prints the context as its enum position: 0 missing, 1 live, 2 disposed.
        SCOPED_TRACE(std::string(c.device) + " context " + std::to_string(static_cast<int>(c.context)));
        useDevice(c.device);
        rt::ExtensionContextPtr context;
        if (c.context != Context::Missing) {
            context = rt::ExtensionContext::createExtensionContext("com.test.bridgecall", rt::Value(nullptr));
            ASSERT_TRUE(context);
        }
        // A disposed context is still a non-null pointer, yet usable is expected false, so the
        // check must look at more than the pointer.
        if (c.context == Context::Disposed) context->dispose();
        EXPECT_EQ(marbek::mobileDevice(), c.mobile);
        EXPECT_EQ(marbek::contextUsable(context), c.usable);
        EXPECT_EQ(marbek::mobileContextUsable(context), c.mobileUsable);
    }
}

}  // namespace
}  // namespace marbek::testing
