// A remote list answered over the loopback: its text is parsed on the
// background worker, never on a frame, and the game sees it as before.
#include <gtest/gtest.h>

#include <future>
#include <map>
#include <string>
#include <vector>

#include "support/AllocationCount.h"
#include "ServicesFixture.h"
#include "rt/system/BackgroundWork.h"
#include "rt/net/Fetch.h"
#include "services/campaign/JMoreGameDatas.h"
#include "support/LoopbackServer.h"
#include "support/Pump.h"

namespace marbek::testing {
namespace {

// Campaigns 1..count (no campaign 0: no banner, so no picture is fetched).
std::string campaigns(int count) {
    std::string out = "<campaigns>";
    for (int id = 1; id <= count; ++id)
        out += "<campaign><id>" + std::to_string(id) + "</id><imageUrl>https://a.invalid/" + std::to_string(id) +
               ".png</imageUrl></campaign>";
    return out + "</campaigns>";
}

bool parsing(const std::string& what) {
    for (const auto& name : rt::background::pending())
        if (name.find(what) != std::string::npos && name.find("(parsing)") != std::string::npos) return true;
    return false;
}

class RemoteListTest : public ServicesTest {};

// The worker is held by the test while the list's answer arrives: the
// transfer ends, yet no frame stores the list or opens the wall, because
// only the worker parses it. Once the worker is let go, the next frame has
// the list as the game always saw it: the wall opens with the list cut, or
// an unreadable list is named and opens nothing. The worker also reads the
// campaigns into their table: the frame that takes the list makes nothing
// per campaign, so a list ten times longer costs it no more allocations.
TEST_F(RemoteListTest, TheCampaignListIsParsedOnTheWorkerNotOnAFrame) {
    struct Case {
        const char* name;
        std::string list;
        std::vector<int> wallSaw;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"a long list", campaigns(60), {JCampaignControl::MOST_CAMPAIGNS}, "Campaign list has 60 campaigns"},
        {"a list ten times as long", campaigns(600), {JCampaignControl::MOST_CAMPAIGNS},
         "Campaign list has 600 campaigns"},
        {"an error page", "<html>502 Bad Gateway", {}, "Campaign list from the promotion server cannot be read"},
    };
    std::map<std::string, size_t> frameAllocations;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start("ios");
        const size_t listLines = trace.count("Campaign list"), caseLines = trace.count(c.line);
        // One campaign list for both platforms' addresses.
        LoopbackServer server;
        server.get(R"(/mob/xml/campaign/.*campaign\.xml)", [&c](const httplib::Request&, httplib::Response& res) {
            res.set_content(c.list, "text/xml");
        });
        server.start();
        JURLDatas::useRemote(server.url(""));
        adConfig(true, false);
        std::vector<int> wallSaw;
        JCampaignControl::openAdWall = [&wallSaw](const std::shared_ptr<JDataManager>&, const std::shared_ptr<JViewManager>&,
                                                  const std::shared_ptr<JControlManager>& ctrl) {
            wallSaw.push_back(ctrl->CampaignControl()->MAX_ADS());
        };

        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        rt::background::run("held by the test", [released] {
            released.wait();
            return rt::background::Answer();
        });
        ctrl->CampaignControl()->initCampaign();
        ASSERT_TRUE(pumpUntil([] { return rt::net::activeFetches() == 0 && parsing("campaign.xml"); },
                                               600, kLoopbackWaitMs))
            << "the answer never reached the worker's queue";
        pumpFrames(30);
        EXPECT_FALSE(JEmbedClassPbjData::stored(JEmbedClassPbjData::keyOf(JEmbedClassPbjData::TYPE_CAMPAIGN)))
            << "a frame took the list before the worker parsed it";
        EXPECT_TRUE(wallSaw.empty());
        EXPECT_EQ(trace.count("Campaign list"), listLines) << trace.text();

        release.set_value();
        ASSERT_TRUE(rt::background::waitIdle(60000));
        {
            AllocationCount frame;
            pumpFrames(1);
            frameAllocations[c.name] = frame.count();
        }
        EXPECT_EQ(wallSaw, c.wallSaw);
        EXPECT_EQ(trace.count(c.line), caseLines + 1) << trace.text();
        EXPECT_EQ(ctrl->CampaignControl()->getADById(c.wallSaw.empty() ? 1 : 59) != nullptr, !c.wallSaw.empty())
            << "any campaign of the list is found, beyond those the wall shows";
    }
    // Reading a campaign into its record takes several allocations; fewer
    // than one more per extra campaign means none were read on the frame.
    if (AllocationCount::available())
        EXPECT_LT(frameAllocations["a list ten times as long"], frameAllocations["a long list"] + 540)
        << "the frame that took the list read its campaigns (" << frameAllocations["a long list"] << " allocations for "
        << "60 campaigns, " << frameAllocations["a list ten times as long"] << " for 600)";
}

// The more-games list takes its links from its first record, but a hostile
// one may hold thousands: they are walked, and the tree freed, on the
// worker. The frame that takes the links allocates no more for 600 records
// than for 6.
TEST_F(RemoteListTest, TheMoreGamesListIsReadOnTheWorkerNotOnAFrame) {
    auto frameAllocations = [this](int records) {
        start("ios");
        std::string list = "<moregames>";
        for (int i = 0; i < records; ++i) list += "<moregame><ios>https://more.test/" + std::to_string(i) + "</ios></moregame>";
        list += "</moregames>";
        LoopbackServer server;
        server.get(R"(/.*moregame\.xml)", [&list](const httplib::Request&, httplib::Response& res) {
            res.set_content(list, "text/xml");
        });
        server.start();
        ctrl->LoadControl()->loadXML("moregame", rt::fn([] { JMoreGameDatas::initData(); }), nullptr, server.url("/"));
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        rt::background::run("held by the test", [released] {
            released.wait();
            return rt::background::Answer();
        });
        EXPECT_TRUE(pumpUntil([] { return rt::net::activeFetches() == 0 && parsing("moregame.xml"); }, 600,
                              kLoopbackWaitMs))
            << "the answer never reached the worker's queue";
        release.set_value();
        EXPECT_TRUE(rt::background::waitIdle(60000));
        AllocationCount frame;
        pumpFrames(1);
        const size_t made = frame.count();
        EXPECT_EQ(JMoreGameDatas::linkFor(JConfig::MANUFACTURER_IOS), "https://more.test/0");
        return made;
    };
    const size_t few = frameAllocations(6);
    const size_t many = frameAllocations(600);
    // A walk of the records makes one handle per record: allow half that.
    if (AllocationCount::available())
        EXPECT_LT(many, few + 594 / 2) << "the frame walked the records: " << few << " allocations for 6 records, " << many
                               << " for 600";
}

}  // namespace
}  // namespace marbek::testing
