#pragma once
// The native sides' ground with a private storage folder for every
// stand-in test.
#include <gtest/gtest.h>

#include <string>

#include "rt/files/File.h"
#include "rt/render/NativeViewLayer.h"
#include "support/NativeSideTest.h"
#include "support/TempDir.h"

namespace marbek::testing {

class StandInTest : public NativeSideTest {
protected:
    void SetUp() override {
        NativeSideTest::SetUp();
        rt::File::setStorageDirectory(storage_.path());
    }
    void TearDown() override {
        NativeSideTest::TearDown();
        rt::File::resetDirectories();
    }
    static rt::NativeViewLayer& layer() { return rt::NativeViewLayer::instance(); }
    // A press and a release at one point, as a tap reaches the layer.
    static bool tap(double x, double y) {
        const bool down = layer().pointerDown(x, y);
        const bool up = layer().pointerUp(x, y);
        return down && up;
    }

    TempDir storage_{"marbek-standin"};
};

}  // namespace marbek::testing
