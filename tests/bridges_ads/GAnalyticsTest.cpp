// The web-style analytics bridge and its trackers against a recording native side.
#include <functional>

#include "BridgeFixture.h"
#include "bridges/analytics/GAFields.h"
#include "bridges/analytics/GATracker.h"
#include "bridges/analytics/GAnalytics.h"
#include "rt/files/Json.h"

using marbek::GAnalytics;
using marbek::GATracker;
using marbek::testing::NativeAnswer;
using nlohmann::json;

namespace {

// ffiGetReferrer is deliberately absent, which the install-referrer test relies on for its first,
// unregistered case.
const std::vector<std::string> kGAnalyticsFunctions = {
    "ffiInitGA",    "ffiTrackHit",  "ffiSetTrackerField", "ffiForceDispatch",
    "ffiSetOptOut", "ffiGetOptOut", "ffiSetDryRun",       "ffiGetDryRun",
    "ffiSetAdvertisingIdCollection"};

// Returns the message of an rt::Error thrown by f, or "<no error>", so that tests compare
// messages. Exceptions of any other type pass through.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return e.what();
    }
    return "<no error>";
}

// Each test gets a new recording native side on the fixture's iOS device, with no analytics
// instance created yet.
class GAnalyticsTest : public marbek::testing::BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        native.emplace(GAnalytics::EXTENSION_ID, kGAnalyticsFunctions);
    }
    // The hits sent, as the objects their JSON texts hold.
    std::vector<json> hits() const {
        std::vector<json> out;
        // Argument 1 of each ffiTrackHit is a JSON text. Parsing it makes comparisons ignore key
        // order and spacing.
        for (const auto& args : native->argumentsOf("ffiTrackHit")) out.push_back(json::parse(args[1].get<std::string>()));
        return out;
    }
};

// create sends one ffiInitGA with the id and becomes the instance returned by analytics(). Its
// default tracker carries the same id.
TEST_F(GAnalyticsTest, CreateInitialisesTheLibraryAndKeepsOneInstance) {
    auto ga = GAnalytics::create("UA-1");
    EXPECT_EQ(GAnalytics::analytics(), ga);
    EXPECT_EQ(native->argumentsOf("ffiInitGA"), (std::vector<json>{json::array({"UA-1"})}));
    // A second create, with any id, is refused and leaves the first in place.
    EXPECT_EQ(errorOf([] { GAnalytics::create("UA-2"); }),
              "GAnalytrics already initiated; use GAnalytrics.analytics to get instance.");
    EXPECT_EQ(GAnalytics::analytics(), ga);
    // The refused second create did not replace the id.
    EXPECT_EQ(ga->defaultTracker()->trackingID, "UA-1");
}

// analytics() before any create, constructing GAnalytics outside create, and constructing
// GATracker outside getTracker each throw their own message.
TEST_F(GAnalyticsTest, UseBeforeCreateAndConstructionOutsideCreateThrow) {
    EXPECT_TRUE(GAnalytics::isSupported());
    EXPECT_EQ(errorOf([] { GAnalytics::analytics(); }), "GAnalytrics not initialized; call GAnalytrics.create() first.");
    EXPECT_EQ(errorOf([] { std::make_shared<GAnalytics>(); }),
              "Use GAnalytrics.create() instead of 'new GAnalytrics()'.");
    EXPECT_EQ(errorOf([] { GATracker("UA-9", nullptr); }),
              "Use GAnalytrics.getTracker() instead of 'new GATracker()'.");
}

// A create that fails, whether from a missing extension or a failing init, leaves no instance
// behind. It also leaves direct construction of GAnalytics and GATracker refused, and a later
// create can still succeed.
TEST_F(GAnalyticsTest, AFailedCreateCanBeRetriedAndLeavesNoBackDoor) {
    rt::shutdownNativeExtensions();  // the extension is missing
    EXPECT_EQ(errorOf([] { GAnalytics::create("UA-1"); }), "Failed creating GAnalytics Extension Context.");
    EXPECT_EQ(errorOf([] { GAnalytics::analytics(); }), "GAnalytrics not initialized; call GAnalytrics.create() first.");
    // The creating guard came down with the failure: direct construction is
    // still refused, and a later create works.
    EXPECT_EQ(errorOf([] { std::make_shared<GAnalytics>(); }),
              "Use GAnalytrics.create() instead of 'new GAnalytrics()'.");

    // Registers the extension again for the rest of the test.
    native.emplace(GAnalytics::EXTENSION_ID, kGAnalyticsFunctions);
    native->answer("ffiInitGA", NativeAnswer::fail());
    // The context exists now, so the failure reported is the init's, not the context's.
    EXPECT_EQ(errorOf([] { GAnalytics::create("UA-1"); }), "Error initializing GAnalytrics protocol.");
    EXPECT_EQ(errorOf([] { GATracker("UA-9", nullptr); }),
              "Use GAnalytrics.getTracker() instead of 'new GATracker()'.");

    // Drops the failing answer so the next init succeeds.
    native->clearAnswers();
    auto ga = GAnalytics::create("UA-1");
    ASSERT_TRUE(ga);
    EXPECT_EQ(GAnalytics::analytics(), ga);
}

// Trackers are cached per tracking id, and the create id maps to the default tracker. Only
// ffiInitGA is recorded, so making trackers calls nothing native.
TEST_F(GAnalyticsTest, OneTrackerPerTrackingId) {
    auto ga = GAnalytics::create("UA-1");
    EXPECT_EQ(ga->getTracker("UA-1"), ga->defaultTracker());
    auto a = ga->getTracker("42");
    EXPECT_EQ(ga->getTracker("42"), a);
    EXPECT_NE(ga->getTracker("43"), a);
    EXPECT_EQ(a->trackingID, "42");
    // Making a tracker asks the native side nothing.
    EXPECT_EQ(native->functionNames(), (std::vector<std::string>{"ffiInitGA"}));
}

// Each track call sends one ffiTrackHit carrying the tracker's id and a JSON object of its fields.
// Absent optional fields appear as null and numbers as texts. Event values and quantities are
// floored, 2.9 to "2", -0.5 to "-1" and 2.5 to "2". A timing of 1234.9 gives "1234", and a NaN
// shipping value gives null.
TEST_F(GAnalyticsTest, EachTrackOperationSendsItsHit) {
    auto t = GAnalytics::create("UA-1")->getTracker("7");
    struct Case {
        const char* what;
        std::function<void()> track;
        json hit;
    };
    // Stands for the fields a call leaves out.
    const json null = nullptr;
    const std::vector<Case> cases = {
        {"the game's screen view", [&] { t->trackScreenView("GameID:7"); }, {{"&cd", "GameID:7"}, {"&t", "appview"}}},
        {"a screen view without a name", [&] { t->trackScreenView(); }, {{"&cd", null}, {"&t", "appview"}}},
        {"an event with category and action only", [&] { t->trackEvent("c", "a"); },
         {{"&ec", "c"}, {"&ea", "a"}, {"&el", null}, {"&ev", null}, {"&t", "event"}}},
        {"an event value is floored", [&] { t->trackEvent("c", "a", "l", 2.9); },
         {{"&ec", "c"}, {"&ea", "a"}, {"&el", "l"}, {"&ev", "2"}, {"&t", "event"}}},
        {"a negative event value is floored down", [&] { t->trackEvent("c", "a", nullptr, -0.5); },
         {{"&ec", "c"}, {"&ea", "a"}, {"&el", null}, {"&ev", "-1"}, {"&t", "event"}}},
        {"a transaction", [&] { t->trackTransaction("T1", "shop", 12.5, 100, NAN, "CNY"); },
         {{"&ti", "T1"}, {"&ta", "shop"}, {"&tr", "12.5"}, {"&tt", "100"}, {"&ts", null}, {"&cu", "CNY"},
          {"&t", "transaction"}}},
        {"an item without quantity", [&] { t->trackItem("T1", "hat", "sku9", 0.99); },
         {{"&ti", "T1"}, {"&in", "hat"}, {"&iv", null}, {"&ip", "0.99"}, {"&iq", "1"}, {"&cu", null}, {"&ic", "sku9"},
          {"&t", "item"}}},
        {"an item quantity is floored", [&] { t->trackItem("T1", "hat", "sku9", 3, "c", 2.5); },
         {{"&ti", "T1"}, {"&in", "hat"}, {"&iv", "c"}, {"&ip", "3"}, {"&iq", "2"}, {"&cu", null}, {"&ic", "sku9"},
          {"&t", "item"}}},
        {"a fatal exception", [&] { t->trackException("boom", true); },
         {{"&exd", "boom"}, {"&exf", "1"}, {"&t", "exception"}}},
        {"a non-fatal exception", [&] { t->trackException("oops", false); },
         {{"&exd", "oops"}, {"&exf", "0"}, {"&t", "exception"}}},
        {"a timing", [&] { t->trackTiming("load", 1234.9); },
         {{"&utc", "load"}, {"&utt", "1234"}, {"&utv", null}, {"&utl", null}, {"&t", "timing"}}},
        {"a social action", [&] { t->trackSocial("chat", "share"); },
         {{"&sn", "chat"}, {"&sa", "share"}, {"&st", null}, {"&t", "social"}}},
    };
    for (const auto& c : cases) {
        // Clearing the calls means each case sees only its own hit.
        native->clearCalls();
        c.track();
        const auto sent = native->argumentsOf("ffiTrackHit");
        ASSERT_EQ(sent.size(), 1u) << c.what;
        // The first argument is the id of the tracker that sent the hit.
        EXPECT_EQ(sent[0][0], "7") << c.what;
        EXPECT_EQ(json::parse(sent[0][1].get<std::string>()), c.hit) << c.what;
    }
}

// Extra parameters are merged into the hit. The call's named fields &cd and &t overwrite the extra
// values, other keys keep their JSON types, and the caller's object stays untouched.
TEST_F(GAnalyticsTest, ExtraParametersAreCopiedAndLoseToTheNamedFields) {
    auto t = GAnalytics::create("UA-1")->defaultTracker();
    auto extra = rt::Object::make({{"&cd", "other"}, {"&t", "event"}, {"&cm", 3}, {"flag", true}});
    t->trackScreenView("Main", rt::Value(extra));
    t->trackScreenView("Main", nullptr);
    t->trackScreenView("Main", rt::Value(rt::Object::make()));
    const auto sent = hits();
    ASSERT_EQ(sent.size(), 3u);
    // Traced: the extra "other" and "event" lose to "Main" and "appview", while 3 stays a number
    // and true stays a Boolean.
    EXPECT_EQ(sent[0], (json{{"&cd", "Main"}, {"&t", "appview"}, {"&cm", 3}, {"flag", true}}));
    // A null extra and an empty object give the same hit.
    EXPECT_EQ(sent[1], sent[2]);
    // The caller's object is left as it was.
    EXPECT_EQ(rt::json::stringify(rt::Value(extra)), R"({"&cd":"other","&t":"event","&cm":3,"flag":true})");
}

// Field settings send the field code, value and tracker id, and a null value is passed through as
// null. The switches send their flags. Getters count only a Boolean answer, and a failing hit
// throws to the caller.
TEST_F(GAnalyticsTest, FieldsSwitchesAndTheirAnswers) {
    auto ga = GAnalytics::create("UA-1");
    auto t = ga->getTracker("7");
    t->setTrackerField(marbek::GAFields::APP_VERSION, "1.2");
    t->setTrackerField(marbek::GAFields::USER_ID, nullptr);
    ga->forceDispatchHits();
    ga->setOptOut(true);
    ga->setDryRun(false);
    EXPECT_EQ(native->argumentsOf("ffiSetTrackerField"),
              (std::vector<json>{json::array({"&av", "1.2", "7"}), json::array({"&uid", nullptr, "7"})}));
    EXPECT_EQ(native->argumentsOf("ffiForceDispatch").size(), 1u);
    EXPECT_EQ(native->argumentsOf("ffiSetOptOut"), (std::vector<json>{json::array({true})}));
    EXPECT_EQ(native->argumentsOf("ffiSetDryRun"), (std::vector<json>{json::array({false})}));

    // Only a Boolean answer counts.
    struct Case {
        NativeAnswer answer;
        bool expected;
    };
    // 1.0 and the text "true" both read as false, as does the empty answer.
    for (const Case& c : {Case{NativeAnswer::of(true), true}, Case{NativeAnswer::of(false), false}, Case{NativeAnswer::of(1.0), false},
                          Case{NativeAnswer::of("true"), false}, Case{NativeAnswer(), false}}) {
        native->answer("ffiGetOptOut", c.answer);
        native->answer("ffiGetDryRun", c.answer);
        EXPECT_EQ(ga->getOptOut(), c.expected) << c.answer.what();
        EXPECT_EQ(ga->getDryRun(), c.expected) << c.answer.what();
    }
    // A failing native call reaches the caller.
    native->answer("ffiTrackHit", NativeAnswer::fail());
    EXPECT_THROW(t->trackScreenView("x"), rt::Error);
}

// An unregistered function, an empty text, a number and a failing call all give null. Only a
// non-empty text comes back as itself.
TEST_F(GAnalyticsTest, InstallReferrerIsATextOrNull) {
    auto ga = GAnalytics::create("UA-1");
    // Not registered by the native side: null, no error.
    EXPECT_TRUE(ga->getInstallReferrer().isNull());

    // The new native side registers just these two functions.
    native.emplace(GAnalytics::EXTENSION_ID, std::vector<std::string>{"ffiInitGA", "ffiGetReferrer"});
    // Resetting the loop lets go of the first instance, so the create that follows is not refused
    // as a second one.
    rt::Loop::instance().resetForTests();
    ga = GAnalytics::create("UA-1");
    struct Case {
        NativeAnswer answer;
        rt::Value expected;
    };
    for (const Case& c : {Case{NativeAnswer::of("utm_source=x"), rt::Value("utm_source=x")},
                          Case{NativeAnswer::of(""), rt::Value(nullptr)}, Case{NativeAnswer::of(5.0), rt::Value(nullptr)},
                          Case{NativeAnswer::fail(), rt::Value(nullptr)}}) {
        native->answer("ffiGetReferrer", c.answer);
        EXPECT_TRUE(ga->getInstallReferrer().strictEquals(c.expected)) << c.answer.what();
    }
}

// On iOS, turning advertising-id collection either on or off throws before anything is sent. On
// Android the tracker id and flag are sent.
TEST_F(GAnalyticsTest, AdvertisingIdSwitchNeedsTheAccessClassOnIOS) {
    auto t = GAnalytics::create("UA-1")->getTracker("7");
    for (bool enabled : {true, false})
        EXPECT_EQ(errorOf([&] { t->setAdvertisingIdCollectionEnabled(enabled); }),
                  "You must add GAIDFAAccess.ane to project to use idfa collection on iOS.");
    EXPECT_TRUE(native->argumentsOf("ffiSetAdvertisingIdCollection").empty());

    useDevice("android");
    native->answer("ffiSetAdvertisingIdCollection", NativeAnswer::fail());
    t->setAdvertisingIdCollectionEnabled(true);  // its failure is swallowed
    EXPECT_EQ(native->argumentsOf("ffiSetAdvertisingIdCollection"),
              (std::vector<json>{json::array({"7", true})}));
}

}  // namespace

// A tracker kept after its bridge is gone sends nothing and says so, naming
// what it did not send.
TEST_F(GAnalyticsTest, ATrackerOutlivingItsBridgeSendsNothingAndSaysWhat) {
    // Kept outside the block so the tracker outlives the last local reference to its bridge.
    std::shared_ptr<GATracker> tracker;
    {
        auto ga = GAnalytics::create("UA-1");
        tracker = ga->getTracker("7");
    }
    rt::Loop::instance().resetForTests();  // lets go of the bridge
    native->clearCalls();
    std::vector<std::string> traced;
    // Sends trace lines to a local list and keeps the previous sink so it can be put back.
    auto old = rt::setTraceSink([&](const std::string& line) { traced.push_back(line); });
    tracker->trackEvent("c", "a");
    tracker->setTrackerField(marbek::GAFields::APP_VERSION, "1.2");
    tracker->setAdvertisingIdCollectionEnabled(true);
    // Restoring the sink before the checks sends later output back to the fixture's trace.
    rt::setTraceSink(old);
    EXPECT_TRUE(native->functionNames().empty());
    // One line per skipped call, each naming what it did not send.
    EXPECT_EQ(traced, (std::vector<std::string>{
                          "GATracker: hit not sent: the analytics bridge is gone",
                          "GATracker: setTrackerField not sent: the analytics bridge is gone",
                          "GATracker: setAdvertisingIdCollection not sent: the analytics bridge is gone"}));
}
