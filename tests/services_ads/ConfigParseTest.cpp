// The ad configuration answered over the loopback is parsed on the
// background worker: the ads are set up by the frame after the parse, never
// by the frame that received the answer.
#include <future>
#include <string>

#include "AdFixture.h"
#include "support/RemoteServerProcess.h"
#include "rt/io/BackgroundWork.h"
#include "rt/io/Fetch.h"

namespace marbek::testing {
namespace {

bool parsing(const std::string& what) {
    for (const auto& name : rt::background::pending())
        if (name.find(what) != std::string::npos && name.find("(parsing)") != std::string::npos) return true;
    return false;
}

class ConfigParse : public AdTest {
protected:
    void TearDown() override {
        JURLDatas::useRemote("");
        AdTest::TearDown();
    }
};

// The worker is held by the test while the configuration arrives: the
// transfer ends, yet the ads stay off frame after frame, because only the
// worker parses the answer. Once it is let go, the next frame sets them up.
TEST_F(ConfigParse, TheConfigurationIsParsedOnTheWorkerNotOnAFrame) {
    RemoteServerProcess server;
    ASSERT_FALSE(server.base().empty()) << "remote-server did not start";
    JURLDatas::useRemote(server.base());
    useFakeAdapters();
    listen({JEvent::AD_READY});

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    rt::background::run("held by the test", [released] {
        released.wait();
        return rt::background::Answer();
    });
    auto ad = ctrl->AdControl();
    ad->initAd();
    bool queued = false;
    for (int i = 0; i < 2000 && !queued; ++i) {
        rt::net::waitForNetwork(5);
        rt::Loop::instance().pump();
        queued = rt::net::activeFetches() == 0 && parsing("NewAdConfig.xml");
    }
    ASSERT_TRUE(queued) << "the configuration never reached the worker's queue";
    for (int i = 0; i < 30; ++i) rt::Loop::instance().pump();
    EXPECT_FALSE(ad->adActive()) << "a frame set the ads up before the worker parsed the configuration";
    EXPECT_FALSE(JADDatas::loaded());
    EXPECT_TRUE(bus.empty());

    release.set_value();
    ASSERT_TRUE(rt::background::waitIdle(10000));
    rt::Loop::instance().pump();
    EXPECT_TRUE(ad->adActive());
    EXPECT_EQ(bus, (V{"AD_READY"}));
}

}  // namespace
}  // namespace marbek::testing
