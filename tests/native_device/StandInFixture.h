#pragma once
// A fresh loop, an iOS device, an empty native-view layer and a private
// storage folder for every stand-in test.
#include <gtest/gtest.h>

#include <string>

#include "rt/io/File.h"
#include "rt/io/NativeExtension.h"
#include "rt/media/NativeViewLayer.h"
#include "rt/system/Device.h"
#include "rt/system/Loop.h"
#include "support/TempDir.h"
#include "support/TraceCapture.h"

namespace marbek::testing {

class StandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Loop::instance().resetForTests();
        rt::File::setStorageDirectory(storage_.path());
    }
    void TearDown() override {
        rt::Loop::instance().resetForTests();
        rt::shutdownNativeExtensions();
        rt::File::resetDirectories();
    }

    static void useDevice(const std::string& name) { rt::setCurrentDevice(rt::DeviceProfile::named(name)); }
    static void pump(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt::Loop::instance().pump();
    }
    static rt::NativeViewLayer& layer() { return rt::NativeViewLayer::instance(); }
    // A press and a release at one point, as a tap reaches the layer.
    static bool tap(double x, double y) {
        const bool down = layer().pointerDown(x, y);
        const bool up = layer().pointerUp(x, y);
        return down && up;
    }

    marbek::testing::TempDir storage_{"marbek-standin"};
    marbek::testing::TraceCapture trace_;
};

}  // namespace marbek::testing
