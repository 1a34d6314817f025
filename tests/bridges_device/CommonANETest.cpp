/*
 * Tests CommonANE against a recording native side. It checks which native functions and arguments
 * each bridge call sends, how ALERT_CLICK status events reach alert callbacks by number, how the
 * alert counter wraps, how canOpenURL reads answers, the device guards, and the store pages
 * rateAPP builds. Each test gets a fresh recording side under CommonANE::EXTENSION_ID. Status
 * events are queued and reach callbacks only when pump runs the loop.
 */
#include <gtest/gtest.h>

#include "support/NativeSideTest.h"
#include "support/RecordingNative.h"
#include "bridges/common/CommonANE.h"
#include "rt/core/Function.h"
#include "rt/net/NavigateToURL.h"

using marbek::CommonANE;

namespace marbek::testing {
namespace {

// These are the native function names the recording side exports under the bridge's extension id.
const std::vector<std::string> kCommonFunctions = {
    "airshowNativeAlert",     "aircanOpenURL",           "airopenAppDetail",
    "insertStringInKeychain", "updateStringInKeychain",  "insertOrUpdateStringInKeychain",
    "fetchStringFromKeychain", "deleteStringFromKeychain"};

class CommonANETest : public NativeSideTest {
protected:
    void SetUp() override {
        NativeSideTest::SetUp();
        native_ = std::make_unique<RecordingNative>(CommonANE::EXTENSION_ID, kCommonFunctions);
    }
    void TearDown() override {
        native_.reset();
        NativeSideTest::TearDown();
    }

    // A callback that records the buttons it receives under a name.
    rt::FunctionPtr recorder(const std::string& name) {
        // Entries read "name:button", so a test can tell which alert's callback fired and with
        // which button.
        return rt::fn([this, name](int button) { got_.push_back(name + ":" + std::to_string(button)); });
    }

    std::unique_ptr<RecordingNative> native_;
    std::vector<std::string> got_;
};

TEST_F(CommonANETest, AlertSendsItsArgumentsAndTheButtonTwoOnlyWhenGiven) {
    auto bridge = CommonANE::getInstance();
    EXPECT_EQ(native_->contextTypes(), std::vector<std::string>{"<null>"});
    bridge->alert("t", "m");
    bridge->alert("t", "m", "Yes", recorder("f"), "");
    bridge->alert("标题", "消息", "确定", recorder("g"), "取消");
    bridge->alert("t", "m", "OK", nullptr, nullptr);
    // The first argument is the alert number: 0 for alerts without a callback, which are not
    // numbered, and 1, then 2, for each alert that has one. The button-two argument goes out only
    // together with a callback, even when it is empty. Non-ASCII text passes through unchanged.
    EXPECT_EQ(native_->lines(), (std::vector<std::string>{
                                    R"(airshowNativeAlert(0, "t", "m", "OK"))",
                                    R"(airshowNativeAlert(1, "t", "m", "Yes", ""))",
                                    R"(airshowNativeAlert(2, "标题", "消息", "确定", "取消"))",
                                    R"(airshowNativeAlert(0, "t", "m", "OK"))",
                                }));
}

TEST_F(CommonANETest, AnswerCallsTheCallbackOnceAndOnlyWhenTheLoopDeliversIt) {
    auto bridge = CommonANE::getInstance();
    bridge->alert("t", "m", "Yes", recorder("f"), "No");
    // The level reads "<alert number>_<button>", here alert 1 and button 0.
    native_->status("ALERT_CLICK", "1_0");
    EXPECT_TRUE(got_.empty()) << "delivered inside the call that queued it";
    pump();
    EXPECT_EQ(got_, std::vector<std::string>{"f:0"});
    // Answering alert 1 a second time does nothing, because its entry was removed after the first
    // answer, as openAlertsForTests then shows 0.
    native_->status("ALERT_CLICK", "1_0");
    pump();
    EXPECT_EQ(got_, std::vector<std::string>{"f:0"});
    EXPECT_EQ(bridge->openAlertsForTests(), 0u);
}

TEST_F(CommonANETest, AnswerReachesOnlyTheAlertItNames) {
    auto bridge = CommonANE::getInstance();
    bridge->alert("a", "m", "Yes", recorder("first"), "No");
    bridge->alert("b", "m", "Yes", recorder("second"), "No");
    // "2_1" answers alert 2 with button 1 and leaves alert 1 open for its own answer.
    native_->status("ALERT_CLICK", "2_1");
    pump();
    EXPECT_EQ(got_, std::vector<std::string>{"second:1"});
    EXPECT_EQ(bridge->openAlertsForTests(), 1u);
    native_->status("ALERT_CLICK", "1_0");
    pump();
    EXPECT_EQ(got_, (std::vector<std::string>{"second:1", "first:0"}));
}

// A plain notice answered while a confirmation is open must not answer the
// confirmation (a login notice would otherwise reset the outfit).
TEST_F(CommonANETest, NoticeWithoutCallbackCannotFireAnOpenConfirmation) {
    auto bridge = CommonANE::getInstance();
    bridge->alert("reset?", "m", "Yes", recorder("reset"), "No");
    // Clearing the log leaves only the notice's call to check.
    native_->clearCalls();
    bridge->alert("bonus", "m", "OK");
    ASSERT_EQ(native_->lines(), std::vector<std::string>{R"(airshowNativeAlert(0, "bonus", "m", "OK"))"});
    // "0_0" names alert 0, which holds no callback. The confirmation, numbered 1, stays open, and
    // the notice does not advance the counter.
    native_->status("ALERT_CLICK", "0_0");
    pump();
    EXPECT_TRUE(got_.empty());
    EXPECT_EQ(bridge->openAlertsForTests(), 1u);
    EXPECT_EQ(bridge->alertIndexForTests(), 1);
}

TEST_F(CommonANETest, LevelsAreReadAsTheRuntimeReadsTextAsInt) {
    struct Case {
        const char* level;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"3", {"c3:0"}},          // no "_": button 0
        {"x_1", {}},              // no number: alert 0, which holds nothing
        {" 3 _ 1 ", {"c3:1"}},    // blanks around the pieces
        {"0x3_1", {"c3:1"}},      // hexadecimal
        {"3.9_1.7", {"c3:1"}},    // fractions dropped
        {"3_1_0", {"c3:1"}},      // pieces after the second ignored
        {"3_", {"c3:0"}},         // empty button piece
        {"", {}},
    };
    for (const Case& c : cases) {
        // Each level gets a fresh native side, loop and bridge, so no earlier answer or counter
        // value carries over.
        native_.reset();
        rt::Loop::instance().resetForTests();
        got_.clear();
        native_ = std::make_unique<RecordingNative>(CommonANE::EXTENSION_ID, kCommonFunctions);
        auto bridge = CommonANE::getInstance();
        // With the counter at 2 the confirmation is numbered 3, which is why the matching levels
        // start with 3.
        bridge->setAlertIndexForTests(2);
        bridge->alert("t", "m", "Yes", recorder("c3"), "No");
        native_->status("ALERT_CLICK", c.level);
        pump();
        EXPECT_EQ(got_, c.want) << "level \"" << c.level << "\"";
    }
}

TEST_F(CommonANETest, OtherCodesAreLoggedAndIgnored) {
    auto bridge = CommonANE::getInstance();
    bridge->alert("t", "m", "Yes", recorder("f"), "No");
    native_->status("SOMETHING", "1_0");
    pump();
    EXPECT_TRUE(got_.empty());
    EXPECT_TRUE(trace.contains("code:SOMETHING level:1_0")) << trace.text();
}

TEST_F(CommonANETest, CounterWrapsAfterTheLastNumberWhichKeepsItsCallback) {
    auto bridge = CommonANE::getInstance();
    // With the counter one below the limit, the alert takes the number shown in the first expected
    // line. Afterwards the counter reads 0, so the next confirmation is numbered 1.
    bridge->setAlertIndexForTests(CommonANE::ALERT_INDEX_LIMIT - 1);
    bridge->alert("t", "m", "Yes", recorder("last"), "No");
    EXPECT_EQ(bridge->alertIndexForTests(), 0);
    bridge->alert("t", "m", "Yes", recorder("next"), "No");
    EXPECT_EQ(native_->lines(), (std::vector<std::string>{
                                    R"(airshowNativeAlert(2147483646, "t", "m", "Yes", "No"))",
                                    R"(airshowNativeAlert(1, "t", "m", "Yes", "No"))",
                                }));
    // The alert numbered just before the wrap keeps its entry, so answering its number still
    // reaches its callback.
    native_->status("ALERT_CLICK", "2147483646_1");
    pump();
    EXPECT_EQ(got_, std::vector<std::string>{"last:1"});
}

TEST_F(CommonANETest, CanOpenURLReadsTheAnswerAsATruthValue) {
    struct Case {
        NativeAnswer answer;
        bool want;
        const char* what;
    };
    const Case cases[] = {
        {NativeAnswer::of(true), true, "true"},
        {NativeAnswer::of(false), false, "false"},
        {NativeAnswer::of(0), false, "0"},
        {NativeAnswer::of(2), true, "2"},
        {NativeAnswer::of(""), false, "empty text"},
        {NativeAnswer(), false, "no answer"},
    };
    auto bridge = CommonANE::getInstance();
    for (const Case& c : cases) {
        native_->answer("aircanOpenURL", c.answer);
        EXPECT_EQ(bridge->canOpenURL("http://x"), c.want) << c.what;
    }
    EXPECT_EQ(native_->lines().back(), R"(aircanOpenURL("http://x"))");
}

TEST_F(CommonANETest, PlatformGuards) {
    // Android: alerts and URL tests go out, the store page is iOS only.
    useDevice("android");
    auto bridge = CommonANE::getInstance();
    EXPECT_TRUE(bridge->supportDevice());
    EXPECT_FALSE(CommonANE::isIOS());
    bridge->showAppDetail("123");
    // On Android the store-page call is refused with a log line and sends nothing, as the single
    // expected line below shows.
    EXPECT_TRUE(trace.contains("showAppDetail just support ios"));
    bridge->alert("t", "m");
    EXPECT_EQ(native_->lines(), std::vector<std::string>{R"(airshowNativeAlert(0, "t", "m", "OK"))"});

    useDevice("ios");
    bridge->showAppDetail("123");
    EXPECT_EQ(native_->lines().back(), R"(airopenAppDetail("123"))");

    // Desktop: nothing is numbered, registered or sent.
    useDevice("desktop");
    // Earlier lines are cleared so the empty check covers only the desktop calls.
    native_->clearCalls();
    EXPECT_FALSE(bridge->supportDevice());
    bridge->alert("t", "m", "Yes", recorder("f"), "No");
    EXPECT_FALSE(bridge->canOpenURL("http://x"));
    bridge->showAppDetail("1");
    EXPECT_TRUE(native_->lines().empty());
    // Desktop skips numbering too: the counter and the open-alert table stay empty even for an
    // alert with a callback.
    EXPECT_EQ(bridge->alertIndexForTests(), 0);
    EXPECT_EQ(bridge->openAlertsForTests(), 0u);
}

TEST_F(CommonANETest, WithoutANativeSideNothingIsShownAndNothingFails) {
    // With no native side registered the bridge gets no context, and each call is expected to end
    // as a no-op or false instead of throwing.
    native_.reset();
    auto bridge = CommonANE::getInstance();
    EXPECT_FALSE(bridge->supportDevice());
    EXPECT_NO_THROW(bridge->alert("t", "m", "Yes", recorder("f"), "No"));
    EXPECT_FALSE(bridge->canOpenURL("https://x"));
    EXPECT_EQ(bridge->openAlertsForTests(), 0u);
}

TEST_F(CommonANETest, RateAPPOpensTheStoreReviewPage) {
    std::vector<std::string> opened;
    rt::setBrowserEnabled(true);
    // URLs are captured instead of opened. Both hooks are undone before any ASSERT can end the
    // test early.
    rt::setUrlOpener([&](const std::string& url) { opened.push_back(url); });
    CommonANE::rateAPP("123", CommonANE::STORE_GOOGLE_PLAY);
    CommonANE::rateAPP("123", CommonANE::STORE_AMZON);
    // "Appstore" is not one of the store constants, so it opens nothing and writes the single
    // unsupported-store line.
    CommonANE::rateAPP("123", "Appstore");
    CommonANE::rateAPP("456", CommonANE::STORE_IOS);
    rt::setUrlOpener(nullptr);
    rt::setBrowserEnabled(false);
    ASSERT_EQ(opened.size(), 3u) << trace.text();
    EXPECT_EQ(opened[0], "https://play.store.invalid/store/apps/details?id=123");
    EXPECT_EQ(opened[1], "http://market.store.invalid/gp/mas/dl/android?p=123");
    // The app-store scheme opens as the store's web page on this system.
    EXPECT_EQ(opened[2],
              "https://apps.store.invalid/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=456");
    EXPECT_EQ(trace.count("not supported store name"), 1u);
    // The line names the page, not the app id in its query.
    EXPECT_TRUE(trace.contains("https://apps.store.invalid/WebObjects/MZStore.woa/wa/viewContentsUserReviews"));
    EXPECT_FALSE(trace.contains("id=456"));
}

}  // namespace
}  // namespace marbek::testing
