// The rate prompt's record through its states, with the alert of the common
// extension's stand-in and the save file of the storage folder.
#include <cstring>
#include <cmath>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "bridges/common/CommonANE.h"
#include "framework/system/JLocalControl.h"
#include "framework/data/JLocalDatas.h"
#include "native/common/AlertView.h"
#include "services/ServiceSettings.h"
#include "rt/system/Date.h"
#include "services/rate/JRateAPPControl.h"

namespace marbek::testing {
namespace {

constexpr double kHour = 3600000;
constexpr double kDay = 24 * kHour;
constexpr double kFirstStart = 1765000000000;  // a fixed day of the virtual clock

class RateTest : public ServicesTest {
protected:
    // A start of the program at `wall` (ms since 1970) on the storage folder so far.
    void startAt(double wall) {
        start("ios");
        rt::Loop::instance().clock().setWallTime(wall);
    }
    static std::shared_ptr<native::AlertView> alert() {
        auto& layer = rt::NativeViewLayer::instance();
        return layer.empty() ? nullptr : std::dynamic_pointer_cast<native::AlertView>(layer.views().back());
    }
    static void tap(const native::AlertView& view, int button) {
        const auto& r = view.buttonRects().at(button);
        auto& layer = rt::NativeViewLayer::instance();
        ASSERT_TRUE(layer.pointerDown(r.x + r.w / 2, r.y + r.h / 2));
        ASSERT_TRUE(layer.pointerUp(r.x + r.w / 2, r.y + r.h / 2));
        pump(3);  // the answer comes back through the extension's event queue
    }
    rt::Value record() const { return ctrl->LocalControl()->getData(JLocalDatas::LOCAL_DATA_REATAPP); }
    // Runs the prompt's start: answers whether the alert is up just before and just after 30 s.
    std::pair<bool, bool> runPromptDelay() {
        ctrl->RateAPPControl()->initRateAPP();
        rt::Loop::instance().advance(JRateAPPControl::PROMPT_DELAY - 100);
        const bool before = alert() != nullptr;
        rt::Loop::instance().advance(200);
        return {before, alert() != nullptr};
    }
};

TEST_F(RateTest, TheFirstStartWritesTheRecordAndAsksNothing) {
    startAt(kFirstStart);
    EXPECT_EQ(runPromptDelay(), std::make_pair(false, false));
    const rt::Value r = record();
    ASSERT_FALSE(r.isNullish());
    EXPECT_EQ(r.get("rate").toBoolean(), false);
    EXPECT_DOUBLE_EQ(r.get("date").toNumber(), kFirstStart + kDay);
}

TEST_F(RateTest, TheStoredRecordDecidesWhetherThePromptComes30SecondsIn) {
    struct Case {
        const char* what;
        rt::Value stored;
        double now;
        bool prompts;
    };
    const double due = kFirstStart + kDay;
    const std::vector<Case> cases = {
        {"25 hours after the first start", rt::Object::make({{"rate", false}, {"date", due}}), due + kHour, true},
        {"23 hours after the first start", rt::Object::make({{"rate", false}, {"date", due}}), due - kHour, false},
        {"no date: due at once", rt::Object::make({{"rate", false}}), kFirstStart, true},
        {"a date that is no number", rt::Object::make({{"rate", false}, {"date", "soon"}}), kFirstStart, true},
        {"already rated", rt::Object::make({{"rate", true}, {"date", kFirstStart - kDay}}), due, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startAt(c.now);
        ctrl->LocalControl()->pushData(JLocalDatas::LOCAL_DATA_REATAPP, c.stored);
        const auto [before, after] = runPromptDelay();
        EXPECT_FALSE(before);
        EXPECT_EQ(after, c.prompts);
        if (auto shown = alert()) {
            EXPECT_EQ(shown->title(), "");
            EXPECT_EQ(shown->message(), "喜欢我们的游戏吗?快来和其他小伙伴们一起评价评价吧.");
            EXPECT_EQ(shown->buttons(), (std::vector<std::string>{"现在就去", "残忍拒绝"}));
        }
    }
}

// Refusing puts the question off a day from the answer; rating opens the
// store's review page and ends the questions for good.
TEST_F(RateTest, AnswersMoveTheRecordOnAcrossStarts) {
    startAt(kFirstStart);
    ctrl->RateAPPControl()->initRateAPP();  // the first start

    startAt(kFirstStart + kDay + kHour);
    ASSERT_TRUE(runPromptDelay().second);
    const double tappedAt = rt::Date::now();
    tap(*alert(), 1);  // "残忍拒绝"
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(record().get("rate").toBoolean(), false);
    // A day from the moment the answer arrived (within the frames the tap took).
    const double refusedAt = record().get("date").toNumber() - kDay;
    EXPECT_GE(refusedAt, tappedAt);
    EXPECT_LE(refusedAt, rt::Date::now());

    startAt(refusedAt + kDay - kHour);
    EXPECT_FALSE(runPromptDelay().second) << "asked again within the day";

    startAt(refusedAt + kDay + kHour);
    ASSERT_TRUE(runPromptDelay().second);
    tap(*alert(), 0);  // "现在就去"
    EXPECT_EQ(record().get("rate").toBoolean(), true);
    EXPECT_DOUBLE_EQ(record().get("date").toNumber(), refusedAt + kDay) << "the date is kept";
    const std::string review = CommonANE::reviewURL(ServiceSettings::APPSTORE_ID, ServiceSettings::RATE_STORE);
    ASSERT_FALSE(review.empty());
    // The built-in review link goes to the store opener, which stands its
    // https page in for the store scheme on the desktop (the browser is off
    // in tests: the page is logged); the line never carries the store id.
    ASSERT_EQ(review.rfind("itms-apps://", 0), 0u);
    const std::string page = "https://" + review.substr(std::strlen("itms-apps://"));
    EXPECT_TRUE(trace.contains("openStoreLink (browser off): " + page.substr(0, page.find('?')) + "?(query withheld)")) << trace.text();
    EXPECT_TRUE(navigations().empty()) << "not taken for a remote link";
    for (const auto& line : trace.lines()) EXPECT_EQ(line.find(ServiceSettings::APPSTORE_ID), std::string::npos) << line;

    startAt(refusedAt + 30 * kDay);
    EXPECT_FALSE(runPromptDelay().second) << "asked again after rating";
}

}  // namespace
}  // namespace marbek::testing
