#pragma once
// Shared set-up of the ad tests: a fresh loop, device and configuration; the
// three managers; a configuration text built from a field table; a transport
// that records the configuration requests; fake network adapters that log
// what the controller asks of them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/system/JConfig.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JDataManager.h"
#include "framework/system/JDispatcher.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "rt/system/BackgroundWork.h"
#include "framework/system/JEvent.h"
#include "framework/data/JGameConfig.h"
#include "framework/data/JURLDatas.h"
#include "framework/system/JViewManager.h"
#include "rt/core/Function.h"
#include "rt/system/Device.h"
#include "rt/system/Loop.h"
#include "services/ad/JADDatas.h"
#include "services/ad/JAbsAdControl.h"
#include "services/ad/JAdControl.h"
#include "support/FakeTransport.h"
#include "support/Managers.h"

namespace marbek::testing {

using Fields = std::map<std::string, std::string>;
using V = std::vector<std::string>;

// A configuration record; fields given as "" are left out of the record.
inline std::string record(const std::string& platform, const Fields& fields) {
    std::string out = "<r><platform>" + platform + "</platform>";
    for (const auto& [name, value] : fields) out += "<" + name + ">" + value + "</" + name + ">";
    return out + "</r>";
}
inline std::string configText(const std::vector<std::string>& records) {
    std::string out = "<config>";
    for (const auto& r : records) out += r;
    return out + "</config>";
}
inline void loadConfig(const std::vector<std::string>& records) { JADDatas::initData(rt::XML::parse(configText(records))); }

inline void useDevice(const std::string& name, const std::string& language) {
    auto profile = rt::DeviceProfile::named(name);
    profile.language = language;
    rt::setCurrentDevice(profile);
    JConfig::MANUFACTURER = name == "ios" ? JConfig::MANUFACTURER_IOS
                            : name == "android" ? JConfig::MANUFACTURER_ANDROID
                                                : JConfig::MANUFACTURER_WINDOWS;
}

// Records every configuration request; the test answers or fails it. Other
// remote texts of the run stay unanswered.
struct ConfigTransport : FakeTransport {
    ConfigTransport()
        : FakeTransport([](const rt::URLRequest& r) { return r.url.ends_with("/NewAdConfig.xml"); }) {}
    // Answers request i. The configuration is parsed on the background
    // worker; the ads are set up by the frame that follows.
    void answer(size_t i, const std::string& body) {
        FakeTransport::answer(i, body);
        ASSERT_TRUE(rt::background::waitIdle(60000));
        rt::Loop::instance().pump();
    }
};

// An adapter that logs "centre.operation" for every call it gets.
class FakeAdapter : public JAbsAdControl {
public:
    FakeAdapter(std::string centre, std::vector<std::string>* log) : centre_(std::move(centre)), log_(log) {}
    void showBanner() override { log_->push_back(centre_ + ".banner"); }
    void showInterstitial() override { log_->push_back(centre_ + ".show"); }
    void cacheInterstitial() override { log_->push_back(centre_ + ".cache"); }
    bool isInterstitialLoaded() override { return loaded; }
    void disable() { _disablement = true; }
    // What a real adapter does when its network fails to load.
    void failLoad() {
        _disablement = true;
        _crtl->AdControl()->networkFailed(std::static_pointer_cast<JAbsAdControl>(shared_from_this()));
    }
    bool loaded = false;
    bool inited = false;
    void init(const std::shared_ptr<JDataManager>& d, const std::shared_ptr<JViewManager>& v,
              const std::shared_ptr<JControlManager>& c) override {
        JAbsAdControl::init(d, v, c);
        inited = true;
        log_->push_back(centre_ + ".init");
    }

private:
    std::string centre_;
    std::vector<std::string>* log_;
};

// A fresh system for every test: loop, device (iOS, zh-CN), configuration,
// game id 1006 and the three managers.
class AdTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Loop::instance().resetForTests();
        useDevice("ios", "zh-CN");
        JEmbedClassPbjData::store("OBJ_GAMECONFIG", "<data><r><gameid>1006</gameid></r></data>");
        JGameConfig::initData();
        log.clear();
        bus.clear();
        fakes.clear();
        wireManagers(data, ctrl, view);
    }
    // The reset drops the bus with the fixture's listeners and puts the real
    // adapters and transport back.
    void TearDown() override { rt::Loop::instance().resetForTests(); }

    // Controllers with fake adapters that log into `log`.
    void useFakeAdapters() {
        JAdControl::setAdapterFactory([this](const std::string& centre) {
            auto a = std::make_shared<FakeAdapter>(centre, &log);
            fakes[centre] = a;
            return a;
        });
    }
    // Bus events of the given types, in order.
    void listen(std::initializer_list<const char*> types) {
        for (const char* type : types) {
            auto f = rt::fn([this, type] { bus.push_back(type); });
            listeners.push_back(f);
            JDispatcher::getInstance()->addEvent(type, f);
        }
    }

    std::shared_ptr<JDataManager> data;
    std::shared_ptr<JControlManager> ctrl;
    std::shared_ptr<JViewManager> view;
    std::vector<std::string> log;
    std::vector<std::string> bus;
    std::vector<rt::FunctionPtr> listeners;
    std::map<std::string, std::shared_ptr<FakeAdapter>> fakes;

};

}  // namespace marbek::testing
