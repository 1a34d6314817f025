#pragma once
// The native sides' ground with a private storage folder for every
// stand-in test.
#include <gtest/gtest.h>

#include <string>

#include "rt/files/File.h"
#include "rt/render/NativeViewLayer.h"
#include "rt/system/Loop.h"
#include "support/NativeSideTest.h"
#include "support/TempDir.h"

namespace marbek::testing {

class StandInTest : public NativeSideTest {
protected:
    void SetUp() override {
        NativeSideTest::SetUp();
        rt::File::setStorageDirectory(storage_.path());
    }
    // A new run of the program on the same storage folder: the loop's reset
    // forgets the folder, which the run is given again as it starts.
    void newRun() {
        rt::Loop::instance().resetForTests();
        rt::File::setStorageDirectory(storage_.path());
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
