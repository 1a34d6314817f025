#pragma once
// The game fixture with the desktop stand-ins of the device extensions (the
// alert drawn as a native view, reminders kept in the storage folder, the
// messaging and share sheets recording what they send) and the photo album in
// the storage folder. Times are chosen with the wall clock (setNow).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/item/JBagControl.h"
#include "game_main/GameFixture.h"
#include "native/analytics/AnalyticsRecorder.h"
#include "native/common/AlertView.h"
#include "native/common/CommonLibNative.h"
#include "native/notification/PushNotificationNative.h"
#include "native/social/SocialNative.h"
#include "native/wechat/WeChatNative.h"
#include "rt/extension/NativeExtension.h"
#include "rt/render/NativeViewLayer.h"
#include "rt/shell/Options.h"
#include "rt/system/Date.h"
#include "services/ad/JADDatas.h"
#include "support/TraceCapture.h"

namespace marbek::testing {

struct CoinsFixture : GameFixture {
    rt::RunOptions previousOptions;

    void SetUp() override {
        GameFixture::SetUp();
        // The album lies in the storage folder, as with --storage.
        previousOptions = rt::Options::current();
        rt::RunOptions options = previousOptions;
        options.storage = storage.string();
        rt::Options::set(options);
    }
    void TearDown() override {
        GameFixture::TearDown();
        rt::shutdownNativeExtensions();
        rt::Options::set(previousOptions);
    }

    // A fresh start with the stand-ins, at the wall time `now` (ms since 1970).
    void begin(double now, std::initializer_list<const char*> libraries = {}, const std::string& device = "ios",
               int w = 640, int h = 1136) {
        rt::NativeViewLayer::instance().clear();
        start(libraries, device, w, h);
        native::registerCommonLibNative();
        native::registerPushNotificationNative();
        native::registerWeChatNative();
        native::registerSocialNative();
        native::registerAnalyticsNative();
        setNow(now);
        ctrl->BagControl()->initBag();
    }

    static void setNow(double ms) { rt::Loop::instance().clock().setWallTime(ms); }
    // Local time (the tests run in CST-8), month from 1.
    static double local(int year, int month, int day, int hour = 12, int minute = 0) {
        return rt::Date(year, month - 1, day, hour, minute).time();
    }

    // The alerts on screen, bottom to top.
    static std::vector<std::shared_ptr<native::AlertView>> alerts() {
        std::vector<std::shared_ptr<native::AlertView>> out;
        for (const auto& v : rt::NativeViewLayer::instance().views())
            if (auto a = std::dynamic_pointer_cast<native::AlertView>(v)) out.push_back(a);
        return out;
    }

    // The ad configuration for this platform: every normalAd call asks for an
    // interstitial, which the inactive ad controller queues where tests count it.
    static void adConfig(bool review) {
        const std::string rec = std::string("<reviewMode>") + (review ? "1" : "0") +
                                "</reviewMode><adCenter_freq>1</adCenter_freq><adCenter_cn>google</adCenter_cn>"
                                "<adCenter_other>google</adCenter_other>";
        JADDatas::initData(rt::XML::parse("<config><r><platform>ios</platform>" + rec +
                                          "</r><r><platform>android</platform>" + rec + "</r></config>"));
    }

    int money() { return ctrl->BagControl()->money(); }

    // The point of the screen at the middle of o.
    std::pair<double, double> middle(const rt::DisplayObject& o) const {
        auto r = o.boundsIn(stage.get());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void tap(const rt::DisplayObject& o) {
        auto [x, y] = middle(o);
        press(x, y);
        release(x, y);
    }
};

}  // namespace marbek::testing
