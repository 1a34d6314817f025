/*
 * Tests derive from BridgeTest and drive the loop by hand, so nothing queued runs until pump is
 * called.
 */
#pragma once
// A fresh loop, device and trace capture for every bridge test.
#include <gtest/gtest.h>

#include <string>

#include "rt/system/Device.h"
#include "rt/system/Loop.h"
#include "support/RecordingNative.h"
#include "support/TraceCapture.h"

namespace marbek::testing {

using marbek::testing::NativeAnswer;
using marbek::testing::RecordingNative;

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override { rt::Loop::instance().resetForTests(); }
    // Resetting again after the test keeps its queued work from running in the next one.
    void TearDown() override { rt::Loop::instance().resetForTests(); }

    // Switches the process-wide device profile by name.
    static void useDevice(const std::string& name) { rt::setCurrentDevice(rt::DeviceProfile::named(name)); }
    static void pump(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt::Loop::instance().pump();
    }

    marbek::testing::TraceCapture trace_;
};

}  // namespace marbek::testing
