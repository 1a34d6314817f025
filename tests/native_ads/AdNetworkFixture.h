#pragma once
// A fresh loop, an iOS device with its 640 x 1136 screen, no native views
// and no ad settings per test; ad callbacks recorded as "<name> <callback>".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native/adnet/AdFill.h"
#include "native/adnet/SimulatedAdNetwork.h"
#include "rt/core/Trace.h"
#include "rt/io/NativeExtension.h"
#include "rt/media/NativeViewLayer.h"
#include "rt/media/Options.h"
#include "rt/system/Device.h"
#include "rt/system/Loop.h"

namespace marbek::testing {

class AdNetworkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Loop::instance().resetForTests();
        rt::setCurrentDevice(rt::DeviceProfile::named("ios"));
        rt::Options::set(rt::RunOptions{});
        marbek::adnet::AdFill::resetFills();
        rt::NativeViewLayer::instance().clear();
        rt::setTraceSink([this](const std::string& line) { traces.push_back(line); });
    }
    void TearDown() override {
        rt::setTraceSink(nullptr);
        marbek::adnet::AdFill::resetFills();
        rt::Options::set(rt::RunOptions{});
        rt::shutdownNativeExtensions();
        rt::Loop::instance().resetForTests();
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
    std::vector<std::string> traces;
};

}  // namespace marbek::testing
