#pragma once
// A fresh loop, device and trace capture per test, and a place for the
// recording native side a test puts under the bridge's extension id.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "rt/core/Trace.h"
#include "rt/system/Device.h"
#include "rt/system/Loop.h"
#include "support/RecordingNative.h"

namespace marbek::testing {

class BridgeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Loop::instance().resetForTests();
        rt::setCurrentDevice(rt::DeviceProfile::named("ios"));
        rt::setTraceSink([this](const std::string& line) { traces.push_back(line); });
    }
    void TearDown() override {
        rt::setTraceSink(nullptr);
        rt::shutdownNativeExtensions();
        native.reset();
        rt::Loop::instance().resetForTests();
    }
    // Delivers the queued status events.
    static void deliver() {
        for (int i = 0; i < 3; ++i) rt::Loop::instance().pump();
    }
    void useDevice(const char* name) { rt::setCurrentDevice(rt::DeviceProfile::named(name)); }

    std::vector<std::string> traces;
    std::optional<RecordingNative> native;
};

}  // namespace marbek::testing
