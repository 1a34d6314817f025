// The own ad extension's script side against a recording native side: the
// preconditions and their log lines, the native calls with their argument
// lists, and the reactions to status events.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "rt/core/Function.h"
#include "rt/core/Trace.h"
#include "rt/extension/NativeExtension.h"
#include "rt/system/Device.h"
#include "rt/system/Loop.h"
#include "rt/system/Math.h"
#include "services/admob/AdMobEvent.h"
#include "services/admob/AdMobFunctions.h"
#include "services/admob/AdMobManager.h"
#include "services/admob/AdMobPosition.h"
#include "services/admob/AdMobSize.h"
#include "services/admob/JShowWarning.h"
#include "support/RecordingNative.h"

namespace marbek::testing {
namespace {

// The extension id the recording native side registers under, with kFunctions as the function
// names it accepts.
const char* const kExtension = "com.quarn.marbek.ANELib";

const std::vector<std::string> kFunctions = {
    "createBanner",       "createBannerAbsolute", "showBanner",      "hideBanner",   "removeBanner",
    "createInterstitial", "removeInterstitial",   "showInterstitial", "cacheInterstitial",
    "isInterstitialLoaded", "setMode",          "setTestDeviceID", "setVerbose",   "setGender",
    "setBirthYear",       "setBirthMonth",        "setBirthDay",     "setCDT",       "showWaing"};

// Each test gets a fresh loop, an iOS device and a recording native side answering false to
// isInterstitialLoaded. The manager's log lines are collected in lines and its forwarded status
// codes in hooks.
class AdMobScriptSide : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Loop::instance().resetForTests();
        native.emplace(kExtension, kFunctions);
        native->answer("isInterstitialLoaded", NativeAnswer::of(false));
        rt::setCurrentDevice(rt::DeviceProfile::named("ios"));
        // The log hook receives the log line as the first element of its second argument.
        AdMobManager::mtestFunction = rt::fn([this](const rt::Value&, const rt::Value& list) {
            lines.push_back(list.asArray()->getIndex(0).toString());
        });
        AdMobManager::mEventCall = rt::fn([this](const std::string& code) { hooks.push_back(code); });
        m = AdMobManager::manager();
        // Production mode is set during set-up, and the calls and lines cleared after it, so each
        // test sees only what it does itself. In test mode, creation also logs warnings, as
        // TestModeWarnsAndStillCreates shows.
        m->operationMode(AdMobManager::PROD_MODE);
        native->clearCalls();
        lines.clear();
    }
    void TearDown() override {
        // The manager is disposed while the recording native side still exists, and only then is
        // the recorder dropped.
        m->dispose();
        native.reset();
        rt::Loop::instance().resetForTests();  // the log and status hooks go with it
    }
    // Sends a status through the recorder and pumps the loop, so the event has reached the manager
    // before the next check; the ASSERT makes sure the manager has a context open.
    void status(const std::string& code, const std::string& level) {
        ASSERT_TRUE(native->hasContext());
        native->status(code, level);
        rt::Loop::instance().pump();
    }
    // Returns "" when nothing has been logged.
    std::string last() const { return lines.empty() ? "" : lines.back(); }

    // Optional so the recorder can be built in SetUp and dropped in TearDown.
    std::optional<RecordingNative> native;
    std::shared_ptr<AdMobManager> m;
    std::vector<std::string> lines;
    std::vector<std::string> hooks;
};

using V = std::vector<std::string>;

// On the desktop profile there is no extension: every call logs a refusal, no call reaches the
// native side, the gender stays 0 and no interstitial counts as created.
TEST_F(AdMobScriptSide, UnsupportedPlatformOnlyLogs) {
    m->dispose();
    rt::setCurrentDevice(rt::DeviceProfile::named("desktop"));
    m = AdMobManager::manager();
    native->clearCalls();
    m->interstitialAdMobId(std::string("id"));
    m->createInterstitial();
    m->createBanner(AdMobSize::BANNER, AdMobPosition::TOP_LEFT, std::nullopt, std::string("x"));
    m->gender(1);
    EXPECT_FALSE(m->isInterstitialLoaded());
    m->showAllBanner();
    EXPECT_TRUE(native->calls().empty());
    EXPECT_EQ(m->gender(), 0);
    EXPECT_FALSE(m->isInterstitialCreated());
    EXPECT_EQ(lines, (V{"Cannot create the Interstitial, the extension is not supported",
                        "Cannot create the banner, the extension is not supported",
                        "Cannot set the Gender, the extension is not supported or not initialized",
                        "The Interstitial is not ready, and will not be ready, since the extension is not supported",
                        "Cannot show the banners, the extension is not supported"}));
}

// The native lines show the codes sent: LEADERBOARD as size 3 and BOTTOM_CENTER as anchor 8,
// BANNER as 0 and TOP_LEFT as 1. The type is 0 for the anchored form and 1 for the absolute one.
TEST_F(AdMobScriptSide, BannerRecordsAndNativeArguments) {
    m->bannersAdMobId(std::string("common"));
    m->createBanner(AdMobSize::LEADERBOARD, AdMobPosition::BOTTOM_CENTER, std::string("b1"));
    m->createBanner(AdMobSize::BANNER, AdMobPosition::TOP_LEFT, std::string("b1"));
    EXPECT_EQ(last(), "Cannot create the banner, the a banner with the same id already exist");
    // In the anchored form an empty AdMob id goes to the native side as "", while the absolute
    // form below replaces it with the common id.
    m->createBanner(AdMobSize::BANNER, AdMobPosition::TOP_LEFT, std::string("b2"), std::string(""));  // empty id passes
    m->createBannerAbsolute(AdMobSize::BANNER, 10, 20.5, std::string("b3"), std::string(""));          // empty id: common
    EXPECT_EQ(native->lines(), (V{"createBanner(\"b1\", \"common\", 3, 0, 8)", "createBanner(\"b2\", \"\", 0, 0, 1)",
                                  "createBannerAbsolute(\"b3\", \"common\", 0, 1, 10, 20.5)"}));
    // The anchored record keeps its anchor code and no coordinates; the absolute record keeps
    // anchor 0 and its x and y.
    const AdMobBanner* rel = m->banner("b1");
    ASSERT_TRUE(rel);
    EXPECT_EQ(rel->adPosition(), 8);
    EXPECT_TRUE(rel->adPositionCoord().empty());
    const AdMobBanner* abs = m->banner("b3");
    ASSERT_TRUE(abs);
    EXPECT_EQ(abs->adPosition(), 0);
    EXPECT_EQ(abs->adPositionCoord(), (std::vector<double>{10, 20.5}));
    EXPECT_EQ(m->bannersQuantity(), 3);
    // A taken id is refused by either form, and the record keeps its place.
    native->clearCalls();
    m->createBannerAbsolute(AdMobSize::BANNER, 1, 2, std::string("b1"));
    EXPECT_EQ(last(), "Cannot create the banner, the a banner with the same id already exist");
    EXPECT_TRUE(native->calls().empty());
    EXPECT_EQ(m->banner("b1")->adPosition(), 8);
}

// A missing id and an unknown id give different log lines. Only the show and the remove of an
// existing banner reach the native side, and after the remove the id counts as unknown.
TEST_F(AdMobScriptSide, BannerOperationsCheckTheirId) {
    m->bannersAdMobId(std::string("common"));
    m->createBanner(AdMobSize::BANNER, AdMobPosition::TOP_LEFT, std::string("b1"));
    native->clearCalls();
    m->showBanner(std::nullopt);
    EXPECT_EQ(last(), "Cannot show the banner, the given banner id is invalid");
    m->hideBanner(std::string("nope"));
    EXPECT_EQ(last(), "Cannot hide the banner, there is no banner created for the given id");
    m->showBanner(std::string("b1"));
    m->removeBanner(std::string("b1"));
    m->showBanner(std::string("b1"));
    EXPECT_EQ(last(), "Cannot show the banner, there is no banner created for the given id");
    EXPECT_EQ(native->lines(), (V{"showBanner(\"b1\")", "removeBanner(\"b1\")"}));
}

// Each banner verb, on every banner at once: one native call a banner with
// its log line, the banners kept unless removed; without the extension, one
// refusal naming the verb.
TEST_F(AdMobScriptSide, EveryBannerVerbTable) {
    // One row for each all-banners verb: the call, the native function, the log line written for
    // each banner, the number of banners left, and the desktop refusal.
    struct Case {
        std::function<void(AdMobManager&)> all;
        const char* function;
        const char* line;
        int left;
        const char* unsupported;
    };
    const std::vector<Case> cases = {
        {[](AdMobManager& a) { a.showAllBanner(); }, "showBanner", "Native ShowBanner Call Performed!", 2,
         "Cannot show the banners, the extension is not supported"},
        {[](AdMobManager& a) { a.hideAllBanner(); }, "hideBanner", "Native HideBanner Call Performed!", 2,
         "Cannot hide the banners, the extension is not supported"},
        {[](AdMobManager& a) { a.removeAllBanner(); }, "removeBanner", "Native RemoveBanner Call Performed!", 0,
         "Cannot remove the banners, the extension is not supported"},
    };
    // Each row rebuilds the manager on iOS with banners a and b. After the all-banners call it
    // checks one native call and one log line for each banner, then repeats the call on desktop,
    // where only one refusal is logged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        m->dispose();
        rt::setCurrentDevice(rt::DeviceProfile::named("ios"));
        m = AdMobManager::manager();
        m->bannersAdMobId(std::string("c"));
        for (const char* id : {"a", "b"}) m->createBanner(0, 1, std::string(id));
        native->clearCalls();
        lines.clear();
        c.all(*m);
        const std::string f = c.function;
        EXPECT_EQ(native->lines(), (V{f + "(\"a\")", f + "(\"b\")"}));
        EXPECT_EQ(lines, (V{c.line, c.line}));
        EXPECT_EQ(m->bannersQuantity(), c.left);

        m->dispose();
        rt::setCurrentDevice(rt::DeviceProfile::named("desktop"));
        m = AdMobManager::manager();
        native->clearCalls();
        c.all(*m);
        EXPECT_EQ(last(), c.unsupported);
        EXPECT_TRUE(native->calls().empty());
    }
}

// Three banners give three native remove calls, and none is left afterwards.
TEST_F(AdMobScriptSide, RemoveAllVisitsEveryRecordOnce) {
    m->bannersAdMobId(std::string("c"));
    for (const char* id : {"a", "b", "c"}) m->createBanner(0, 1, std::string(id));
    native->clearCalls();
    m->removeAllBanner();
    EXPECT_EQ(native->calls().size(), 3u);
    EXPECT_EQ(m->bannersQuantity(), 0);
}

TEST_F(AdMobScriptSide, GeneratedIdsAreFreeAndTravelToTheNativeSide) {
    m->bannersAdMobId(std::string("c"));
    // A source that repeats itself: the second banner must not get the first id.
    rt::setRandomSource(rt::scriptedRandom({0.5, 0.5, 0.25}));
    m->createBanner(0, 1);
    m->createBanner(0, 1);
    // Clearing the source stops the scripted values from reaching later tests.
    rt::setRandomSource(nullptr);
    auto names = m->bannersNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (V{"BannerID250000", "BannerID500000"}));
    // The second native call is the second banner's, so the generated id is the one sent.
    EXPECT_EQ(native->lines()[1], "createBanner(\"BannerID250000\", \"c\", 0, 0, 1)");
}

// Without any id, creation is refused. cacheInterstitial creates first, and a second create is
// refused and leaves auto-show as it was.
TEST_F(AdMobScriptSide, InterstitialFlagsAndCalls) {
    m->createInterstitial();
    EXPECT_EQ(last(),
              "Cannot create the Interstitial, the AdMobId is not set. Please pass an Id during Interstitial creation or "
              "set the common Id");
    m->interstitialAdMobId(std::string("ia"));
    m->cacheInterstitial();  // creates first, with auto-show off
    EXPECT_EQ(native->lines(), (V{"createInterstitial(\"ia\")", "cacheInterstitial(\"ia\")"}));
    EXPECT_FALSE(m->interstitialAutoShow());
    m->createInterstitial(std::nullopt, true);
    EXPECT_EQ(last(), "Cannot create the Interstitial, An Interstitial has already been created");
    EXPECT_FALSE(m->interstitialAutoShow());
    native->clearCalls();
    m->showInterstitial();  // not loaded: one native call only
    EXPECT_EQ(native->lines(), (V{"isInterstitialLoaded()"}));
    EXPECT_EQ(last(), "Cannot show the Interstitial, the Interstitial is not yet ready!");
    native->answer("isInterstitialLoaded", NativeAnswer::of(true));
    // With the loaded answer true, the check is followed by the show call.
    m->showInterstitial();
    EXPECT_EQ(native->lines(), (V{"isInterstitialLoaded()", "isInterstitialLoaded()", "showInterstitial()"}));
    EXPECT_TRUE(m->isInterstitialCreated());
    m->removeInterstitial();
    EXPECT_FALSE(m->isInterstitialCreated());
    // A second remove finds nothing to remove and only logs.
    m->removeInterstitial();
    EXPECT_EQ(last(), "Cannot destroy the Interstitial, The Interstitial has not been created yet");
    // An empty id counts as none given: the common id serves, and an empty common id is none at all.
    native->clearCalls();
    m->interstitialAdMobId(std::string(""));
    m->cacheInterstitial(std::string(""));
    EXPECT_EQ(last(),
              "Cannot cache the Interstitial, the AdMobId is not set. Please pass an Id during Interstitial creation or "
              "set the common Id");
    m->interstitialAdMobId(std::string("common"));
    m->createInterstitial(std::string(""));
    EXPECT_EQ(native->lines(), (V{"createInterstitial(\"common\")"}));
}

// The cases run in order against one manager, so a refused value keeps the last accepted one: the
// day stays 31 after 32, and the gender stays 3 after -1 and 4. Both ends of a range are accepted:
// 1910 and 2012 pass, 1909 and 2013 do not. An empty test device id is neither stored nor sent.
TEST_F(AdMobScriptSide, SetterRangesTable) {
    struct Case {
        std::function<void()> set;
        std::function<int()> get;
        int want;
        bool called;
    };
    const std::vector<Case> cases = {
        {[&] { m->birthYear(1909); }, [&] { return m->birthYear(); }, 0, false},
        {[&] { m->birthYear(2013); }, [&] { return m->birthYear(); }, 0, false},
        {[&] { m->birthYear(1910); }, [&] { return m->birthYear(); }, 1910, true},
        {[&] { m->birthYear(2012); }, [&] { return m->birthYear(); }, 2012, true},
        {[&] { m->birthMonth(0); }, [&] { return m->birthMonth(); }, 0, false},
        {[&] { m->birthMonth(13); }, [&] { return m->birthMonth(); }, 0, false},
        {[&] { m->birthDay(31); }, [&] { return m->birthDay(); }, 31, true},
        {[&] { m->birthDay(32); }, [&] { return m->birthDay(); }, 31, false},
        {[&] { m->gender(3); }, [&] { return m->gender(); }, 3, true},
        {[&] { m->gender(-1); }, [&] { return m->gender(); }, 3, false},
        {[&] { m->gender(4); }, [&] { return m->gender(); }, 3, false},
        {[&] { m->testDeviceID(std::string("")); }, [&] { return int(m->testDeviceID().has_value()); }, 0, false},
    };
    // The index is printed with each failure because the rows have no names.
    for (size_t i = 0; i < cases.size(); ++i) {
        native->clearCalls();
        cases[i].set();
        EXPECT_EQ(cases[i].get(), cases[i].want) << "case " << i;
        EXPECT_EQ(native->calls().size(), cases[i].called ? 1u : 0u) << "case " << i;
    }
}

// Each setter's whole conversation: the line and native call of an accepted
// value, the line of a refused one, and the line on a platform without the
// extension, where nothing reaches the native side.
TEST_F(AdMobScriptSide, SetterLinesAndNativeCallsTable) {
    // One row for each setter: the call, given a good or a bad value, then the native line and the
    // log line of an accepted value, the log line of a refused one, and the desktop refusal.
    struct Case {
        std::function<void(AdMobManager&, bool good)> set;
        const char* nativeCall;
        const char* accepted;
        const char* refused;  // nullptr: every value is accepted
        const char* unsupported;
    };
    // The sentence that ends every refusal without a "Form:" range.
    const char* const constants = " Please use the public constant values available in AdMobManager";
    const std::vector<Case> cases = {
        {[](AdMobManager& a, bool) { a.operationMode(AdMobManager::TEST_MODE); }, "setMode(false)",
         "Native SetMode Call Performed!", nullptr,
         "Cannot set the operatioon Mode, the extension is not supported or not initialized"},
        {[](AdMobManager& a, bool) { a.verbose(false); }, "setVerbose(false)", "Native SetVerbose Call Performed!",
         nullptr, "Cannot set the verbose Mode, the extension is not supported or not initialized."},
        {[](AdMobManager& a, bool good) { a.testDeviceID(good ? std::optional<std::string>("dev") : std::nullopt); },
         "setTestDeviceID(\"dev\")", "Native setTestDeviceID Call Performed!",
         "Cannot set the Test Device ID, an incorrect value as been passet.",
         "Cannot set the Test Device ID, the extension is not supported or not initialized"},
        {[](AdMobManager& a, bool good) { a.gender(good ? 2 : 7); }, "setGender(2)", "Native SetGender Call Performed!",
         "Cannot set the Gender, an incorrect value as been passet.",
         "Cannot set the Gender, the extension is not supported or not initialized"},
        {[](AdMobManager& a, bool good) { a.birthYear(good ? 1990 : 1800); }, "setBirthYear(1990)",
         "Native SetBirthYear Call Performed!",
         "Cannot set the Birth Year, an incorrect value as been passet. The allow value are only Form: 1910 To: 2012",
         "Cannot set the Birth Year, the extension is not supported or not initialized"},
        {[](AdMobManager& a, bool good) { a.birthMonth(good ? 6 : 0); }, "setBirthMonth(6)",
         "Native SetBirthMonth Call Performed!",
         "Cannot set the Birth Month, an incorrect value as been passet. The allow value are only Form: 1 To: 12",
         "Cannot set the Birth Month, the extension is not supported or not initialized"},
        {[](AdMobManager& a, bool good) { a.birthDay(good ? 1 : 40); }, "setBirthDay(1)",
         "Native SetBirthDay Call Performed!",
         "Cannot set the Birth Day, an incorrect value as been passet. The allow value are only Form: 1 To: 31",
         "Cannot set the Birth Day, the extension is not supported or not initialized"},
        {[](AdMobManager& a, bool) { a.isCDT(true); }, "setCDT(true)", "Native SetCDT Call Performed!", nullptr,
         "Cannot set the tag For Child Directed Treatment, the extension is not supported or not initialized"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nativeCall);
        native->clearCalls();
        lines.clear();
        c.set(*m, true);
        EXPECT_EQ(lines, (V{c.accepted}));
        EXPECT_EQ(native->lines(), (V{c.nativeCall}));
        if (c.refused) {
            native->clearCalls();
            c.set(*m, false);
            // Example: gender 7 is refused with "...an incorrect value as been passet." followed
            // by the constants sentence, while a refused birth year ends with its range and gets
            // nothing more.
            const bool listsConstants = std::string(c.refused).find("Form:") == std::string::npos;
            EXPECT_EQ(last(), std::string(c.refused) + (listsConstants ? constants : ""));
            EXPECT_TRUE(native->calls().empty());
        }
    }
    // Second pass on desktop with a fresh manager: every setter, even with a good value, logs its
    // refusal and sends nothing.
    m->dispose();
    rt::setCurrentDevice(rt::DeviceProfile::named("desktop"));
    m = AdMobManager::manager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nativeCall);
        native->clearCalls();
        c.set(*m, true);
        EXPECT_EQ(last(), c.unsupported);
        EXPECT_TRUE(native->calls().empty());
    }
}

// In test mode with no test device id, creation logs four lines, the first of them a warning, and
// the interstitial is still created.
TEST_F(AdMobScriptSide, TestModeWarnsAndStillCreates) {
    m->operationMode(AdMobManager::TEST_MODE);
    m->interstitialAdMobId(std::string("ia"));
    lines.clear();
    m->createInterstitial();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "IMPORTANT ALLER: You are using the Test mode, however a test device id was not given!");
    EXPECT_TRUE(m->isInterstitialCreated());
}

// Each listener notes how many native calls had been made when it ran, showing that the manager
// reacts before it dispatches the event.
TEST_F(AdMobScriptSide, StatusEventsBecomeEventsAfterTheirReactions) {
    m->bannersAdMobId(std::string("c"));
    m->interstitialAdMobId(std::string("ia"));
    m->createBanner(0, 8, std::string("auto"), std::nullopt, true);
    m->createBanner(0, 8, std::string("plain"));
    m->createInterstitial(std::nullopt, true);
    std::vector<std::string> seen;
    for (const char* type : {AdMobEvent::BANNER_LOADED, AdMobEvent::INTERSTITIAL_LOADED,
                             AdMobEvent::INTERSTITIAL_LEFT_APPLICATION}) {
        m->dispatcher()->addEventListener(type, rt::fn([&](rt::Event& e) {
            seen.push_back(e.type() + ":" + static_cast<AdMobEvent&>(e).data + " after " +
                           std::to_string(native->calls().size()) + " calls");
        }));
    }
    native->clearCalls();
    native->answer("isInterstitialLoaded", NativeAnswer::of(true));
    status("onBannerLoaded", "auto");
    status("onBannerLoaded", "plain");
    status("onInterstitialLoaded", "InterstitialAd");
    status("onInterstitialLeftApplication", "InterstitialAd");
    status("somethingElse", "x");
    // "auto" gets showBanner because it was created with auto-show, and "plain" gets nothing. The
    // auto-show interstitial checks that it is loaded and then shows. The unknown code neither
    // calls nor dispatches anything.
    EXPECT_EQ(native->lines(), (V{"showBanner(\"auto\")", "isInterstitialLoaded()", "showInterstitial()"}));
    EXPECT_EQ(seen, (V{"onBannerLoaded:auto after 1 calls", "onBannerLoaded:plain after 1 calls",
                       "onInterstitialLoaded:InterstitialAd after 3 calls",
                       "onInterstitialLeftApplication:InterstitialAd after 3 calls"}));
    // Of the codes sent, only onInterstitialLoaded reaches the event hook.
    EXPECT_EQ(hooks, (V{"onInterstitialLoaded"}));
}

// After dispose, manager() hands out a manager with no interstitial and no banners. The warning
// helper forwards its three strings unchanged to showWaing.
TEST_F(AdMobScriptSide, DisposeGivesAFreshManagerAndTheWarningGoesNative) {
    m->interstitialAdMobId(std::string("ia"));
    m->createInterstitial();
    m->dispose();
    m = AdMobManager::manager();
    EXPECT_FALSE(m->isInterstitialCreated());
    EXPECT_EQ(m->bannersQuantity(), 0);
    native->clearCalls();
    JShowWarning::SmartAppBanners("T", "M", "OK");
    EXPECT_EQ(native->lines(), (V{"showWaing(\"T\", \"M\", \"OK\")"}));
}

// With verbose on, the lines also go to the trace output with the "[MarbekAds] MarbekAds " prefix,
// refusals included, such as gender 9. The line of the call that switches verbose off still
// reaches the hook.
TEST_F(AdMobScriptSide, VerboseLinesGoToTheTraceOutputTheHookHearsAll) {
    std::vector<std::string> traced;
    auto old = rt::setTraceSink([&](const std::string& l) { traced.push_back(l); });
    m->verbose(true);
    m->gender(9);
    m->verbose(false);
    rt::setTraceSink(old);
    EXPECT_EQ(traced, (V{"[MarbekAds] MarbekAds Native SetVerbose Call Performed!",
                         "[MarbekAds] MarbekAds Cannot set the Gender, an incorrect value as been passet. Please use "
                         "the public constant values available in AdMobManager"}));
    EXPECT_EQ(lines.back(), "Native SetVerbose Call Performed!");  // switching off: the hook only
    EXPECT_EQ(native->lines(), (V{"setVerbose(true)", "setVerbose(false)"}));
}

}  // namespace
}  // namespace marbek::testing
