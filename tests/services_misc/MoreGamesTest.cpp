// The more-games links: built in, replaced by the remote list's web links,
// once per run, and opened per platform.
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "services/ServiceSettings.h"
#include "services/campaign/JMoreGameDatas.h"

namespace marbek::testing {
namespace {

// Builds a two-game list in which only the first game carries all three given links; the second
// game holds just an android link, so the tests can tell whether the first record was the one
// read.
std::string moreGamesList(const std::string& android, const std::string& ios, const std::string& pc) {
    return "<moregames><game><android>" + android + "</android><ios>" + ios + "</ios><pc>" + pc +
           "</pc></game><game><android>http://second.test</android></game></moregames>";
}

// Stores the text under the more-games key, where the game flow keeps the list it received and
// where initData and moreGame read it.
void storeList(const std::string& text) {
    JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf(JEmbedClassPbjData::TYPE_MOREGAME), text);
}

class MoreGamesTest : public ServicesTest {};

TEST_F(MoreGamesTest, EachPlatformOpensItsOwnLinkBuiltInUntilAListArrives) {
    struct Case {
        const char* device;
        std::string builtIn, remote;
    };
    const std::vector<Case> cases = {
        {"ios", ServiceSettings::MOREGAME_URL_IOS, "https://more.test/ios"},
        {"android", ServiceSettings::MOREGAME_URL_ANDROID, "https://more.test/android"},
        {"desktop", ServiceSettings::MOREGAME_URL_PC, "https://more.test/pc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        // Each case restarts the system on the same storage folder; the trace is cleared so
        // navigations() sees only this case's two taps.
        start(c.device, 640, 1136);
        trace.clear();
        // No list is stored yet, so this tap opens the built-in link for the device.
        JMoreGameDatas::moreGame();
        // The list arrives; the game flow stored it and the next tap reads it.
        storeList(moreGamesList("https://more.test/android", "https://more.test/ios", "https://more.test/pc"));
        JMoreGameDatas::moreGame();
        // The order, built-in and then remote, follows from the two moreGame() calls on either
        // side of the stored list.
        EXPECT_EQ(navigations(), (std::vector<std::string>{c.builtIn, c.remote}));
    }
}

// An empty or odd entry keeps its built-in link instead of leaving the
// button with nothing (or something unsafe) to open.
TEST_F(MoreGamesTest, OnlyWebLinksOfTheListReplaceTheBuiltInOnes) {
    // The empty android entry and the javascript: iOS entry keep their built-in links, while the
    // upper-case HTTPS scheme is accepted; only the javascript entry logs the refusal line.
    storeList(moreGamesList("", "javascript:alert(1)", "HTTPS://more.test/pc"));
    JMoreGameDatas::initData();
    EXPECT_EQ(JMoreGameDatas::linkFor(JConfig::MANUFACTURER_ANDROID), ServiceSettings::MOREGAME_URL_ANDROID);
    EXPECT_EQ(JMoreGameDatas::linkFor(JConfig::MANUFACTURER_IOS), ServiceSettings::MOREGAME_URL_IOS);
    EXPECT_EQ(JMoreGameDatas::linkFor(JConfig::MANUFACTURER_WINDOWS), "HTTPS://more.test/pc");
    EXPECT_EQ(trace.count("not an http or https link"), 1u) << trace.text();
}

TEST_F(MoreGamesTest, TheFirstListHoldsForTheRun) {
    storeList(moreGamesList("https://one.test/a", "https://one.test/i", "https://one.test/p"));
    JMoreGameDatas::initData();
    storeList(moreGamesList("https://two.test/a", "https://two.test/i", "https://two.test/p"));
    // Reading a second stored list in the same run must leave the first list's links in place.
    JMoreGameDatas::initData();
    EXPECT_EQ(JMoreGameDatas::linkFor(JConfig::MANUFACTURER_IOS), "https://one.test/i");
    EXPECT_EQ(JMoreGameDatas::linkFor(JConfig::MANUFACTURER_ANDROID), "https://one.test/a");
}

TEST_F(MoreGamesTest, AListThatCannotBeReadKeepsTheBuiltInLinks) {
    // Both an unclosed root and an empty list must fall back to the built-in iOS link and log a
    // line naming the more-games list.
    for (const std::string& text : {std::string("<moregames>"), std::string("<moregames/>")}) {
        SCOPED_TRACE(text);
        start("ios");
        trace.clear();
        storeList(text);
        JMoreGameDatas::moreGame();
        EXPECT_EQ(navigations(), std::vector<std::string>{ServiceSettings::MOREGAME_URL_IOS});
        EXPECT_TRUE(trace.contains("More-games list")) << trace.text();
    }
}

}  // namespace
}  // namespace marbek::testing
