#pragma once
// An iOS device with its 640 x 1136 screen, no native views and no ad
// settings per test, on the native sides' ground; ad callbacks recorded as
// "<name> <callback>".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native/adnet/AdFill.h"
#include "native/adnet/SimulatedAdNetwork.h"
#include "rt/render/NativeViewLayer.h"
#include "rt/shell/Options.h"
#include "support/NativeSideTest.h"

namespace marbek::testing {

class AdNetworkFixture : public NativeSideTest {
protected:
    void SetUp() override {
        NativeSideTest::SetUp();
        useDevice("ios");
        rt::Options::set(rt::RunOptions{});
    }
    void TearDown() override {
        rt::Options::set(rt::RunOptions{});
        NativeSideTest::TearDown();
    }
    marbek::adnet::AdListener recorder(const std::string& name) {
        return [this, name](marbek::adnet::AdCallback cb, const std::string& detail) {
            heard.push_back(name + " " + marbek::adnet::callbackName(cb) + (detail.empty() ? "" : " " + detail));
        };
    }
    // A tap of a finger at (x, y) on the screen, through the native views first.
    static bool tap(double x, double y) {
        auto& layer = rt::NativeViewLayer::instance();
        const bool taken = layer.pointerDown(x, y);
        layer.pointerUp(x, y);
        return taken;
    }
    static void advance(double ms) { rt::Loop::instance().advance(ms); }

    std::vector<std::string> heard;
};

}  // namespace marbek::testing
