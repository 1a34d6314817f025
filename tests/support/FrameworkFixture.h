#pragma once
// A fixture for tests of controllers and screens: a fresh loop on the virtual
// clock and a fresh framework (one rt::Loop::resetForTests() gives both), a
// device profile, and the three managers wired as start-up wires them. Reach
// controllers through `ctrl` (ctrl->BagControl()), as the game does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/system/JConfig.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JDataManager.h"
#include "framework/system/JViewManager.h"
#include "rt/display/Stage.h"
#include "rt/system/Device.h"
#include "rt/system/Loop.h"
#include "support/Managers.h"

namespace marbek::testing {

struct FrameworkTest : ::testing::Test {
    std::shared_ptr<JDataManager> data;
    std::shared_ptr<JControlManager> ctrl;
    std::shared_ptr<JViewManager> view;

    void SetUp() override {
        rt::Loop::instance().resetForTests();  // the runtime and the framework afresh
        useDevice("ios");
        wireManagers(data, ctrl, view);
    }
    void TearDown() override { rt::Loop::instance().resetForTests(); }

    static void useDevice(const std::string& name, int w = 0, int h = 0) {
        auto p = rt::DeviceProfile::named(name);
        if (w > 0) {
            p.screenWidth = w;
            p.screenHeight = h;
        }
        rt::setCurrentDevice(p);
    }
    // A stage whose full screen is w x h, as the device reports it.
    static std::shared_ptr<rt::Stage> stage(int w, int h) {
        auto s = rt::Stage::create(w, h);
        s->setFullScreenSize(w, h);
        return s;
    }
};

}  // namespace marbek::testing
