#pragma once
// The ground of a bridge test on an iOS device, and a place for the
// recording native side a test puts under the bridge's extension id.
#include <optional>

#include "support/NativeSideTest.h"
#include "support/RecordingNative.h"

namespace marbek::testing {

class BridgeFixture : public NativeSideTest {
protected:
    void SetUp() override {
        NativeSideTest::SetUp();
        useDevice("ios");
    }
    void TearDown() override {
        NativeSideTest::TearDown();
        native.reset();
    }
    // Delivers the queued status events.
    static void deliver() { pump(3); }

    std::optional<RecordingNative> native;
};

}  // namespace marbek::testing
