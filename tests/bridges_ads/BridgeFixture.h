#pragma once
// A fresh loop, device and trace capture per test, with a recording native
// side under the bridge's extension id.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingNative.h"
#include "rt/core/Trace.h"
#include "rt/system/Device.h"
#include "rt/system/Loop.h"

namespace testutil {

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
        RecordingNative::reset();
        rt::Loop::instance().resetForTests();
    }
    // Delivers the queued status events.
    static void deliver() {
        for (int i = 0; i < 3; ++i) rt::Loop::instance().pump();
    }
    void useDevice(const char* name) { rt::setCurrentDevice(rt::DeviceProfile::named(name)); }

    std::vector<std::string> traces;
};

}  // namespace testutil
