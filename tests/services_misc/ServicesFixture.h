#pragma once
// A fresh system for every services test: loop on the virtual clock, a device
// profile with its stage and layers, a private storage folder (where the
// desktop stand-ins keep their records), small settings and texts, the three
// managers and the stand-ins of the device extensions.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/system/JConfig.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JCtnControl.h"
#include "framework/system/JDataManager.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/JGameConfig.h"
#include "framework/system/JSystemContorl.h"
#include "framework/data/JURLDatas.h"
#include "framework/system/JViewManager.h"
#include "native/analytics/AnalyticsRecorder.h"
#include "native/common/CommonLibNative.h"
#include "native/notification/PushNotificationNative.h"
#include "native/social/SocialNative.h"
#include "native/wechat/WeChatNative.h"
#include "rt/display/Sprite.h"
#include "rt/display/Stage.h"
#include "rt/files/File.h"
#include "rt/extension/NativeExtension.h"
#include "rt/net/NavigateToURL.h"
#include "rt/render/NativeViewLayer.h"
#include "rt/system/Device.h"
#include "rt/system/Loop.h"
#include "rt/system/Multitouch.h"
#include "services/ad/JADDatas.h"
#include "services/campaign/JCampaignControl.h"
#include "support/GameStage.h"
#include "support/Pump.h"
#include "support/JsonLines.h"
#include "support/TempDir.h"
#include "support/TraceCapture.h"

namespace marbek::testing {

// Game id 25 and the share texts the sharing tests look for.
inline const char* kGameConfig =
    "<gameconfig><config><gameid>25</gameid><gameName>Marbek</gameName>"
    "<flurryId>UA-TRACK-0025</flurryId><weichatId>wx0025</weichatId>"
    "<weichatLink>http://share.test/wechat</weichatLink><weichatMSG>come and play</weichatMSG>"
    "<language>zh-CN</language></config></gameconfig>";
inline const char* kLanguage =
    "<language><record><type>zh-CN</type><notification_1>come back</notification_1>"
    "<notification_2>free coins ready</notification_2></record></language>";

class ServicesTest : public ::testing::Test, protected GameStage {
protected:
    void SetUp() override { start("ios"); }
    void TearDown() override { shutDown(); }

    // A fresh start of the system on the same storage folder.
    void start(const std::string& device, int w = 640, int h = 1136) {
        shutDown();
        rt::Loop::instance().resetForTests();
        rt::File::setStorageDirectory(storage.path());
        native::registerPushNotificationNative();
        native::registerSocialNative();
        native::registerAnalyticsNative();
        native::registerCommonLibNative();
        native::registerWeChatNative();
        JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf("gameconfig"), kGameConfig);
        JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf("language"), kLanguage);
        JGameConfig::initData();
        GameStage::start(device, w, h);
        started = true;
    }
    void shutDown() {
        if (!started) return;
        started = false;
        rt::Loop::instance().resetForTests();
        rt::shutdownNativeExtensions();
        stop();
    }

    // The ad configuration with this platform's campaign and review switches.
    static void adConfig(bool pushAd, bool review) {
        const std::string rec = std::string("<pushAd>") + (pushAd ? "1" : "0") + "</pushAd><reviewMode>" +
                                (review ? "1" : "0") + "</reviewMode>";
        JADDatas::initData(rt::XML::parse("<config><r><platform>ios</platform>" + rec +
                                          "</r><r><platform>android</platform>" + rec + "</r></config>"));
    }

    // The JSON lines a stand-in wrote to a file of the storage folder.
    std::vector<nlohmann::json> records(const std::string& file) const { return jsonLines(storage / file); }
    // The recorded calls of one analytics function, their arguments each.
    std::vector<nlohmann::json> analytics(const std::string& function) const {
        std::vector<nlohmann::json> out;
        for (const auto& r : records(AnalyticsRecorder::FILE_NAME))
            if (r.value("function", "") == function) out.push_back(r["arguments"]);
        return out;
    }
    // Links the runtime was asked to open, whether it opened them or refused
    // their scheme (its log line names each).
    std::vector<std::string> navigations() const {
        std::vector<std::string> out;
        for (const auto& line : trace.lines()) {
            if (line.rfind("navigateToURL", 0) != 0) continue;
            out.push_back(line.substr(line.rfind(": ") + 2));
        }
        return out;
    }

    static void pump(int frames = 1) { pumpFrames(frames); }

    TempDir storage{"marbek-services"};
    TraceCapture trace;
    bool started = false;
};

}  // namespace marbek::testing
