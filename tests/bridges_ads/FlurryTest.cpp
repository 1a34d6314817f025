// The event analytics bridge against a recording native side.
#include <algorithm>

#include "BridgeFixture.h"
#include "bridges/flurry/Flurry.h"

using marbek::Flurry;
using marbek::testing::NativeAnswer;
using nlohmann::json;

namespace {

const std::vector<std::string> kFlurryFunctions = {
    "flurry_setAppVersion",   "flurry_getFlurryAgentVersion", "flurry_setSessionContinueSeconds",
    "flurry_setReportLocationEnabled", "flurry_startSession", "flurry_endSession",
    "flurry_logEvent",        "flurry_logError",              "flurry_startTimedEvent",
    "flurry_endTimedEvent",   "flurry_setUserId",             "flurry_setUserAge",
    "flurry_setUserGender",   "flurry_setLocation",           "flurry_setEventLoggingEnabled"};

// Each test gets a new recording native side on the fixture's iOS device.
class FlurryTest : public marbek::testing::BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        native.emplace(Flurry::EXTENSION_ID, kFlurryFunctions);
    }
    // Counts only lines exactly equal to the refusal text, including its trailing space, so every
    // other trace line is ignored.
    size_t unsupportedLines() const {
        return static_cast<size_t>(std::count(trace.lines().begin(), trace.lines().end(), "flurry ane not support "));
    }
};

// Each operation sends one call, in call order. A parameter object is flattened into an
// alternating key/value list of texts, and an empty object becomes an empty list. A gender other
// than the accepted ones is dropped without a call.
TEST_F(FlurryTest, EachOperationSendsItsCall) {
    auto f = Flurry::getInstance();
    ASSERT_TRUE(f->isSupported());
    f->startSession("KEY-1");
    f->logEvent("StartGame");
    // The number 3 travels as the text "3".
    f->logEvent("AdLink", rt::Value(rt::Object::make({{"id", 3}, {"name", "sbtn_3"}})));
    f->logEvent("Empty", rt::Value(rt::Object::make()));
    // A null value travels as "null" and 1.5 as "1.5".
    f->logEvent("Nulls", rt::Value(rt::Object::make({{"a", nullptr}, {"b", 1.5}})));
    f->startTimedEvent("Dress", rt::Value(rt::Object::make({{"k", "v"}})));
    f->endTimedEvent("Dress");
    f->logError("E1", "bad");
    f->setUserId("u1");
    f->setUserAge(12);
    f->setUserGender("x");
    f->setUserGender("f");
    f->setLocation(31.2, 121.5, 10, 20);
    f->setLoggingEnabled(false);
    f->endSession();

    const std::vector<std::pair<std::string, json>> expected = {
        {"flurry_startSession", json::array({"KEY-1"})},
        {"flurry_logEvent", json::array({"StartGame"})},
        {"flurry_logEvent", json::array({"AdLink", {"id", "3", "name", "sbtn_3"}})},
        {"flurry_logEvent", json::array({"Empty", json::array()})},
        {"flurry_logEvent", json::array({"Nulls", {"a", "null", "b", "1.5"}})},
        {"flurry_startTimedEvent", json::array({"Dress", {"k", "v"}})},
        {"flurry_endTimedEvent", json::array({"Dress"})},
        {"flurry_logError", json::array({"E1", "bad"})},
        {"flurry_setUserId", json::array({"u1"})},
        {"flurry_setUserAge", json::array({12})},
        {"flurry_setUserGender", json::array({"f"})},  // "x" is no gender: nothing sent
        {"flurry_setLocation", json::array({31.2, 121.5, 10, 20})},
        {"flurry_setEventLoggingEnabled", json::array({false})},
        {"flurry_endSession", json::array()},
    };
    const auto& calls = native->calls();
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].function, expected[i].first) << i;
        // The function name labels which expected row failed.
        EXPECT_EQ(calls[i].arguments, expected[i].second) << calls[i].function;
    }
    // setLoggingEnabled also keeps the value locally, which loggingEnabled reads back.
    EXPECT_FALSE(f->loggingEnabled());
}

// While a session is open, the continue-seconds, location-report and app-version settings are
// neither stored nor sent. Before and after a session they go through, as 30 and "1.1" show.
TEST_F(FlurryTest, SessionSettingsOnlyOutsideASession) {
    auto f = Flurry::getInstance();
    f->setSessionContinueSeconds(30);
    EXPECT_EQ(f->sessionContinueSeconds(), 30);
    f->startSession("K");
    f->setSessionContinueSeconds(60);
    f->setReportLocationEnabled(true);
    f->setAppVersion("1.0");
    // The 60 given during the session was dropped, so the stored value stays 30.
    EXPECT_EQ(f->sessionContinueSeconds(), 30);
    EXPECT_FALSE(f->reportLocationEnabled());
    f->endSession();
    f->setAppVersion("1.1");
    EXPECT_EQ(native->argumentsOf("flurry_setSessionContinueSeconds"), (std::vector<json>{json::array({30})}));
    EXPECT_TRUE(native->argumentsOf("flurry_setReportLocationEnabled").empty());
    EXPECT_EQ(native->argumentsOf("flurry_setAppVersion"), (std::vector<json>{json::array({"1.1"})}));
}

// A text answer comes back as that text. An answer of any other type, such as 6.0, gives null.
TEST_F(FlurryTest, AgentVersionIsTheNativeTextOrNull) {
    auto f = Flurry::getInstance();
    native->answer("flurry_getFlurryAgentVersion", NativeAnswer::of("6.2"));
    EXPECT_TRUE(f->flurryAgentVersion().strictEquals("6.2"));
    native->answer("flurry_getFlurryAgentVersion", NativeAnswer::of(6.0));
    EXPECT_TRUE(f->flurryAgentVersion().isNull());
}

// On desktop the bridge reports no support, sends nothing and answers the agent version with "0".
// Version, start and logEvent each write one refusal line, making 3, and no session counts as
// started.
TEST_F(FlurryTest, UnsupportedDesktopSendsNothingAndSaysSoEachCall) {
    useDevice("desktop");
    auto f = Flurry::getInstance();
    EXPECT_TRUE(f->flurryAgentVersion().strictEquals("0"));
    f->startSession("K");
    f->logEvent("StartGame");
    EXPECT_TRUE(native->calls().empty());
    EXPECT_EQ(unsupportedLines(), 3u);
    EXPECT_FALSE(f->sessionStarted());
}

// After dispose, getInstance returns the same object, and each call is skipped with one trace line
// naming its function. Those lines come in call order: logEvent, the version read, then
// startSession.
TEST_F(FlurryTest, AfterDisposeCallsAreNotMadeAndDoNotFail) {
    auto f = Flurry::getInstance();
    f->dispose();
    EXPECT_EQ(Flurry::getInstance(), f);  // the same, disposed bridge
    trace.clear();
    EXPECT_NO_THROW(f->logEvent("Late"));
    EXPECT_TRUE(f->flurryAgentVersion().strictEquals("0"));
    f->startSession("K");
    EXPECT_FALSE(f->sessionStarted());
    EXPECT_TRUE(native->calls().empty());
    ASSERT_EQ(trace.lines().size(), 3u);
    EXPECT_EQ(trace.lines()[0], "Flurry: flurry_logEvent not called: no extension context");
}

}  // namespace
