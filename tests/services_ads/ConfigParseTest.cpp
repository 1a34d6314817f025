// The ad configuration answered over the loopback is parsed on the
// background worker: the ads are set up by the frame after the parse, never
// by the frame that received the answer.
#include <future>
#include <string>

#include "AdFixture.h"
#include "support/AllocationCount.h"
#include "support/RemoteServerProcess.h"
#include "rt/system/BackgroundWork.h"
#include "rt/net/Fetch.h"

namespace marbek::testing {
namespace {

bool parsing(const std::string& what) {
    for (const auto& name : rt::background::pending())
        if (name.find(what) != std::string::npos && name.find("(parsing)") != std::string::npos) return true;
    return false;
}

class ConfigParse : public AdTest {};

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
    ASSERT_TRUE(rt::background::waitIdle(60000));
    rt::Loop::instance().pump();
    EXPECT_TRUE(ad->adActive());
    EXPECT_EQ(bus, (V{"AD_READY"}));
}

// The worker reads the records as well: the frame that sets the ads up
// makes nothing per record, so a configuration a hundred times as long
// costs it no more allocations. The record of the platform in force is the
// last of its records either way.
TEST_F(ConfigParse, TheFrameThatSetsTheAdsUpReadsNoRecord) {
    auto frameAllocations = [this](int records) {
        ConfigTransport transport;
        useFakeAdapters();
        auto ad = ctrl->AdControl();
        ad->initAd();
        EXPECT_EQ(transport.requests.size(), 1u);
        if (transport.requests.empty()) return size_t(0);
        std::vector<std::string> list;
        for (int i = 0; i < records; ++i)
            list.push_back(record(i % 2 ? "android" : "ios",
                                  {{"mainAd", i + 2 >= records ? "gdt" : "baidu"}, {"adCenter_freq", "3"}}));
        transport.FakeTransport::answer(0, configText(list));
        EXPECT_TRUE(rt::background::waitIdle(60000));
        AllocationCount frame;
        rt::Loop::instance().pump();
        const size_t made = frame.count();
        EXPECT_TRUE(ad->adActive());
        EXPECT_EQ(JADDatas::INDECENCY_MAINAD(), "gdt");
        EXPECT_EQ(JADDatas::AD_CENTER_FREQ(), 3);
        return made;
    };
    const size_t few = frameAllocations(2);
    TearDown();
    SetUp();
    const size_t many = frameAllocations(200);
    // Reading a record takes dozens of allocations; fewer than one more per
    // extra record means none was read on the frame.
    EXPECT_LT(many, few + 198) << "the frame read the records: " << few << " allocations for 2 records, " << many
                               << " for 200";
}

}  // namespace
}  // namespace marbek::testing
