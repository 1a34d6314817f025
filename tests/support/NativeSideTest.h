#pragma once
// A fresh loop and a trace capture for every test of a bridge or a native
// side; every native side is shut down afterwards, so the next test
// registers its own.
#include <gtest/gtest.h>

#include <string>

#include "rt/extension/NativeExtension.h"
#include "rt/system/Device.h"
#include "rt/system/Loop.h"
#include "support/Pump.h"
#include "support/TraceCapture.h"

namespace marbek::testing {

class NativeSideTest : public ::testing::Test {
protected:
    void SetUp() override { rt::Loop::instance().resetForTests(); }
    void TearDown() override {
        rt::shutdownNativeExtensions();
        rt::Loop::instance().resetForTests();
    }

    static void useDevice(const std::string& name) { rt::setCurrentDevice(rt::DeviceProfile::named(name)); }
    static void pump(int frames = 1) { pumpFrames(frames); }

    TraceCapture trace;
};

}  // namespace marbek::testing
