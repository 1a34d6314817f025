// Timed free coins and ad coins: the schedule, paying only while due, the
// record that carries the schedule over a restart, review mode, and the
// reminders on deactivation.
#include <gtest/gtest.h>

#include <cmath>

#include "CoinsFixture.h"
#include "framework/system/JDispatcher.h"
#include "framework/system/JEvent.h"
#include "framework/data/JLocalDatas.h"
#include "game/coins/JFreeCoinsControl.h"
#include "native/notification/NotificationStore.h"
#include "services/ad/JAdControl.h"

using namespace marbek;

namespace {

// One minute in milliseconds, the unit of setNow and of the schedule's waits; for example 2 *
// kMinute is 120000 ms.
constexpr double kMinute = 60 * 1000.0;

// Each begin starts the game over in the same storage folder and builds a new free-coins
// controller, so a second begin within one test stands for a restart that reads whatever record
// the earlier start left behind.
struct FreeCoinsTest : marbek::testing::CoinsFixture {
    std::shared_ptr<JFreeCoinsControl> coins;

    // initFreeCoins runs right after the start, so the controller reads the saved record before
    // any test step can change the clock.
    void begin(double now, const std::string& device = "ios") {
        CoinsFixture::begin(now, {}, device);
        coins = ctrl->FreeCoinsControl();
        coins->initFreeCoins();
    }
    // Moves "now" past the due time, as waiting would.
    void waitUntilDue() { setNow(coins->dueTime() + 1); }
    // Goes through savedRecord, so it shows what was written under LOCAL_DATA_FREECOINS, not only
    // what the controller holds.
    rt::Value record() { return savedRecord(JLocalDatas::LOCAL_DATA_FREECOINS); }
    // Stands for a record an earlier start left; it only has an effect if it is pushed before
    // initFreeCoins reads it, as the damaged-record test does.
    void seed(const rt::Value& value) { ctrl->LocalControl()->pushData(JLocalDatas::LOCAL_DATA_FREECOINS, value); }
    std::vector<native::LocalNotification> reminders() {
        native::NotificationStore store((storage / "notifications.json").string());
        store.load();
        return store.pending();
    }
    // Sends a bare event type on the global dispatcher, the way the system's activate and
    // deactivate events reach the controller.
    static void bus(const char* type) { JDispatcher::getInstance()->dispatcherEvent(type); }
};

// The coins come due strictly after the wait: at exactly 0 left they are not yet due, and half a
// second later they are due and the countdown reads below zero.
TEST_F(FreeCoinsTest, TheCoinsComeDueElevenSecondsAfterStartAndTheCountdownRunsPastZero) {
    const double start = local(2026, 3, 10, 9);
    begin(start);
    EXPECT_FALSE(coins->isTimeFreeCoins());
    EXPECT_EQ(coins->timeFreeCoinsTime(), 11000);
    run(4000);
    EXPECT_EQ(coins->timeFreeCoinsTime(), 7000);
    run(7000);
    EXPECT_EQ(coins->timeFreeCoinsTime(), 0);
    EXPECT_FALSE(coins->isTimeFreeCoins()) << "due only once the time has passed";
    run(500);
    EXPECT_TRUE(coins->isTimeFreeCoins());
    EXPECT_LT(coins->timeFreeCoinsTime(), 0);
}

// The claims are made by moving the wall time with waitUntilDue, not by restarts. Row n is the
// wait left by claim n + 1: claims 1 to 3 leave 11000 ms with index -2, -1 and 0. From claim 4 the
// wait doubles: index 1 gives 2 minutes, and index 10 gives 1024 minutes. Claim 14 would reach
// index 11, but the min caps it at 10, so its wait stays at 1024 minutes.
TEST_F(FreeCoinsTest, EachClaimPaysOnceAndSetsTheNextWaitOfTheGrowingSchedule) {
    begin(local(2026, 3, 10, 0, 5));
    // Claim n leaves the wait before claim n + 1.
    const std::vector<double> waits = {11000,         11000,         11000,          2 * kMinute,   4 * kMinute,
                                       8 * kMinute,   16 * kMinute,  32 * kMinute,   64 * kMinute,  128 * kMinute,
                                       256 * kMinute, 512 * kMinute, 1024 * kMinute, 1024 * kMinute};
    for (size_t n = 0; n < waits.size(); ++n) {
        SCOPED_TRACE("claim " + std::to_string(n + 1));
        waitUntilDue();
        const int before = money();
        const size_t shown = alerts().size();
        coins->getTimeFreeCoins();
        EXPECT_EQ(money(), before + JGameConfig::FREECOINS());
        EXPECT_EQ(alerts().size(), shown + 1);
        EXPECT_EQ(coins->timeFreeCoinsTime(), waits[n]);
        EXPECT_EQ(coins->timeFreeCoinsIndex(), std::min<int>(static_cast<int>(n) - 2, 10));
        coins->getTimeFreeCoins();
        EXPECT_EQ(money(), before + JGameConfig::FREECOINS()) << "a second tap before the next due time pays nothing";
    }
    // The claim alert states the amount paid.
    EXPECT_NE(alerts().back()->message().find(std::to_string(JGameConfig::FREECOINS())), std::string::npos);
}

// A claim made too early changes nothing: no coins, no alert, the same due time and the first
// step. No record is saved either, so a record only appears after a paid claim.
TEST_F(FreeCoinsTest, AClaimBeforeTheDueTimePaysNothingAndLeavesTheScheduleAlone) {
    begin(local(2026, 3, 10));
    const double due = coins->dueTime();
    const int before = money();
    coins->getTimeFreeCoins();
    EXPECT_EQ(money(), before);
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(coins->dueTime(), due);
    EXPECT_EQ(coins->timeFreeCoinsIndex(), JFreeCoinsControl::FIRST_STEP);
    EXPECT_TRUE(record().isNullish());
}

// After four claims the index is 1, as in the schedule table. The record is the list [due time,
// index, weekday], and the weekday is 2 because the start falls on a Tuesday.
TEST_F(FreeCoinsTest, TheScheduleSurvivesARestartTheSameDayOnly) {
    const double start = local(2026, 3, 10, 9);  // a Tuesday
    begin(start);
    for (int i = 0; i < 4; ++i) {
        waitUntilDue();
        coins->getTimeFreeCoins();
    }
    const double due = coins->dueTime();
    const rt::Value saved = record();
    ASSERT_TRUE(saved.isArray());
    EXPECT_EQ(saved.at(0).toNumber(), due);
    EXPECT_EQ(saved.at(1).toInt32(), 1);
    EXPECT_EQ(saved.at(2).toInt32(), 2) << "the day of the week it was stored on";

    struct Case {
        const char* what;
        double now;
        bool kept;
    };
    // Taken after the four claims, so the cases below are timed from the last claim.
    const double at = rt::Date::now();
    // The last case shows that a start on the same weekday a week later does not keep the
    // schedule.
    const std::vector<Case> cases = {
        {"a minute later", at + kMinute, true},
        {"later the same day, past the due time", local(2026, 3, 10, 22), true},
        {"the next day", local(2026, 3, 11, 9), false},
        {"a week later, the same weekday", local(2026, 3, 17, 9), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        begin(c.now);
        if (c.kept) {
            EXPECT_EQ(coins->dueTime(), due);
            EXPECT_EQ(coins->timeFreeCoinsIndex(), 1);
        } else {
            EXPECT_EQ(coins->timeFreeCoinsTime(), JFreeCoinsControl::FIRST_WAIT_MS);
            EXPECT_EQ(coins->timeFreeCoinsIndex(), JFreeCoinsControl::FIRST_STEP);
        }
    }
    // A restart right after a claim does not make the coins due again.
    begin(at + 1000);
    // One second after the restart, nothing is due, so this tap pays nothing.
    const int before = money();
    coins->getTimeFreeCoins();
    EXPECT_EQ(money(), before);
}

// Each case uses the base begin, which does not call initFreeCoins. The bad record is seeded first
// and the controller is then set up by hand, so it reads the seeded value. The checks cover a step
// past the cap of 10, a weekday outside 0 to 6, and a due time far beyond the longest wait of 1024
// minutes.
TEST_F(FreeCoinsTest, ADamagedRecordIsReportedAndTheScheduleStartsAfresh) {
    const double now = local(2026, 3, 10, 9);  // a Tuesday
    struct Case {
        const char* what;
        rt::Value record;
    };
    const std::vector<Case> cases = {
        {"not a list", rt::Value("soon")},
        {"too short", rt::Value(rt::Array::make({rt::Value(now)}))},
        {"no due time", rt::Value(rt::Array::make({rt::Value("x"), rt::Value(1), rt::Value(2)}))},
        {"a step no claim reaches", rt::Value(rt::Array::make({rt::Value(now), rt::Value(42), rt::Value(2)}))},
        {"a weekday that does not exist", rt::Value(rt::Array::make({rt::Value(now), rt::Value(1), rt::Value(9)}))},
        {"due a year ahead",
         rt::Value(rt::Array::make({rt::Value(now + 365 * 24 * 60 * kMinute), rt::Value(10), rt::Value(2)}))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CoinsFixture::begin(now);
        seed(c.record);
        // Made before initFreeCoins, so it catches the message that reports the bad record.
        marbek::testing::TraceCapture trace;
        coins = ctrl->FreeCoinsControl();
        coins->initFreeCoins();
        EXPECT_TRUE(trace.contains("free-coins record")) << trace.text();
        EXPECT_EQ(coins->timeFreeCoinsTime(), JFreeCoinsControl::FIRST_WAIT_MS);
        EXPECT_EQ(coins->timeFreeCoinsIndex(), JFreeCoinsControl::FIRST_STEP);
    }
}

// The ad offer turns on 15000 ms after addEvent: it is off at 14900 ms and on at 15100 ms. A claim
// pays ADCOINS once and withdraws the offer, and the offer comes back 15 s after the claim.
TEST_F(FreeCoinsTest, TheAdOfferComesFifteenSecondsAfterAddEventAndPaysOncePerOffer) {
    begin(local(2026, 3, 10));
    coins->addEvent();
    run(14900);
    EXPECT_FALSE(coins->isAdFreeCoins());
    // The listener is added only after 14900 ms, so the single update it counts is the one sent
    // when the offer appears.
    int updates = 0;
    auto counter = rt::fn([&updates] { ++updates; });
    JDispatcher::getInstance()->addEvent(JEvent::UI_UPDATE, counter);
    run(200);
    EXPECT_TRUE(coins->isAdFreeCoins());
    EXPECT_EQ(updates, 1) << "the main screen hears of the offer";

    const int before = money();
    coins->getAdFreeCoins();
    EXPECT_EQ(money(), before + JGameConfig::ADCOINS());
    EXPECT_FALSE(coins->isAdFreeCoins());
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_NE(alerts()[0]->message().find(std::to_string(JGameConfig::ADCOINS())), std::string::npos);
    coins->getAdFreeCoins();
    EXPECT_EQ(money(), before + JGameConfig::ADCOINS()) << "no offer, no coins";
    // The ad's own close, later, pays nothing more.
    bus(JEvent::AD_INTERSTITIAL_CLOSED);
    EXPECT_EQ(money(), before + JGameConfig::ADCOINS());

    run(15100);
    EXPECT_TRUE(coins->isAdFreeCoins()) << "the offer is back 15 s after a claim";
    // The dispatcher outlives the test, and the counter captures a local by reference, so it is
    // removed here.
    JDispatcher::getInstance()->removeEvent(JEvent::UI_UPDATE, counter);
}

// adConfig runs after begin, and its frequency of 1 turns each normalAd call into a queued
// interstitial. In normal mode each of the two claims queues one request, which gives 2; review
// mode queues none, but the coins are still paid.
TEST_F(FreeCoinsTest, ReviewModePaysBothClaimsAndAsksForNoAd) {
    for (bool review : {false, true}) {
        SCOPED_TRACE(review ? "review mode" : "normal");
        begin(local(2026, 3, 10));
        adConfig(review);
        auto ads = ctrl->AdControl();
        coins->addEvent();
        run(15100);
        waitUntilDue();
        const int before = money();
        coins->getTimeFreeCoins();
        coins->getAdFreeCoins();
        EXPECT_EQ(money(), before + JGameConfig::FREECOINS() + JGameConfig::ADCOINS());
        EXPECT_EQ(ads->queuedRequests(), review ? 0u : 2u);
    }
}

TEST_F(FreeCoinsTest, TheFullEditionPaysNoFreeCoinsAndMakesNoAdOffer) {
    // The game config is replaced before begin, so this start reads fullEdition=1.
    replaced[JEmbedClassPbjData::keyOf("gameconfig")] =
        "<gameconfig><config><gameid>1006</gameid><fullEdition>1</fullEdition><freecoins>50</freecoins>"
        "<adcoins>30</adcoins><language>zh-CN</language></config></gameconfig>";
    begin(local(2026, 3, 10));
    coins->addEvent();
    // A full minute of play and a clock past the due time show that nothing is offered or paid in
    // this edition.
    run(60000);
    waitUntilDue();
    const int before = money();
    coins->getTimeFreeCoins();
    coins->getAdFreeCoins();
    EXPECT_FALSE(coins->isAdFreeCoins());
    EXPECT_EQ(money(), before);
    EXPECT_TRUE(alerts().empty());
}

// The start alone leaves one reminder, notification_1.
TEST_F(FreeCoinsTest, LeavingTheGameSchedulesAReminderForTheDueTimeOnlyWhileThereIsTimeLeft) {
    begin(local(2026, 3, 10, 9));
    // Start: everything pending cancelled, then the come-back reminder.
    auto pending = reminders();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].message, JLanguageDatas::getLanguage("notification_1").toString());

    // After six claims the wait is 8 minutes (row 6 of the schedule table), so stepping back to 5
    // minutes before the due time still leaves time on the clock.
    for (int i = 0; i < 6; ++i) {  // the wait is now 8 minutes
        waitUntilDue();
        coins->getTimeFreeCoins();
    }
    setNow(coins->dueTime() - 5 * kMinute);
    bus(JEvent::SYSTEM_DEACTIVE);
    pending = reminders();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[1].message, JLanguageDatas::getLanguage("notification_2").toString());
    // The reminder's fire time is in whole seconds: the due time in ms is divided by 1000 and then
    // cut to an integer by the cast.
    EXPECT_EQ(pending[1].fireTime, static_cast<int64_t>(coins->dueTime() / 1000));

    // Coming back cancels it; leaving again with the coins due schedules none.
    bus(JEvent::SYSTEM_ACTIVE);
    EXPECT_EQ(reminders().size(), 1u);
    waitUntilDue();
    // With the coins already due, leaving adds no reminder; the one reminder left is still
    // notification_1.
    bus(JEvent::SYSTEM_DEACTIVE);
    pending = reminders();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].message, JLanguageDatas::getLanguage("notification_1").toString());
}

}  // namespace
