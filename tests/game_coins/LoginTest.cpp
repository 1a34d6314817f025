// The daily login bonus: which starts pay, what the record keeps, and where
// nothing is paid.
#include <gtest/gtest.h>

#include <cmath>

#include "CoinsFixture.h"
#include "framework/data/JLocalDatas.h"
#include "game/login/JLoginControl.h"

using namespace marbek;

namespace {

// seed writes a record with a date, loginCount and loginSequence. The defaults 5 and 9 are the
// counters the case table expects to see either kept or moved.
struct LoginTest : marbek::testing::CoinsFixture {
    // The record a start before this one left.
    void seed(const rt::Value& date, int count = 5, int sequence = 9) {
        ctrl->LocalControl()->pushData(
            JLocalDatas::LOCAL_DATA_LOGIN,
            rt::Value(rt::Object::make({{"date", date}, {"loginCount", count}, {"loginSequence", sequence}})));
    }
    // Reads the record through the local-data controller, while savedRecord reads the file.
    rt::Value record() { return ctrl->LocalControl()->getData(JLocalDatas::LOCAL_DATA_LOGIN); }
    // If date is not an rt::Date, this gives NaN, so any equality check against it fails.
    static double dateOf(const rt::Value& record) {
        auto d = record.get("date").as<rt::Date>();
        return d ? d->time() : std::nan("");
    }
};

// On the same date the counters stay at 5 and 9 and nothing is paid. On the next date both
// counters go up by one, to 6 and 10, across a month or year end too. After a gap of two or more
// dates loginCount drops to 0 while loginSequence still goes up to 10.
TEST_F(LoginTest, ANewCalendarDatePaysOnceAfterASecondAndMovesTheCounters) {
    using marbek::testing::CoinsFixture;
    struct Case {
        const char* what;
        double last;  // NaN: no record
        double now;
        bool paid;
        int count, sequence;
    };
    const double nan = std::nan("");
    const std::vector<Case> cases = {
        {"first start ever", nan, local(2026, 3, 10, 9), true, 1, 1},
        {"same date, morning then night", local(2026, 3, 10, 8), local(2026, 3, 10, 23, 30), false, 5, 9},
        {"next date, twenty minutes later", local(2026, 3, 10, 23, 50), local(2026, 3, 11, 0, 10), true, 6, 10},
        {"next date across a month end", local(2026, 1, 31, 12), local(2026, 2, 1, 9), true, 6, 10},
        {"next date across a year end", local(2025, 12, 31, 22), local(2026, 1, 1, 7), true, 6, 10},
        {"two dates later", local(2026, 3, 10, 12), local(2026, 3, 12, 12), true, 0, 10},
        {"a week later, the same weekday", local(2026, 3, 10, 12), local(2026, 3, 17, 12), true, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        begin(c.now);
        // A NaN last date means no record is seeded, as on a first start.
        if (!std::isnan(c.last)) seed(rt::Value(rt::Date::make(c.last)));
        const int before = money();
        ctrl->LoginControl()->initLogin();

        // The file holds this start's date even when nothing is paid.
        const rt::Value saved = savedRecord(JLocalDatas::LOCAL_DATA_LOGIN);
        EXPECT_EQ(dateOf(saved), c.now) << "the record holds this start, in the file";
        EXPECT_EQ(saved.get("loginCount").toInt32(), c.count);
        EXPECT_EQ(saved.get("loginSequence").toInt32(), c.sequence);

        // The bonus comes one second after initLogin: nothing is paid at 999 ms, and by 5999 ms
        // exactly one alert with a single button has appeared.
        run(999);
        EXPECT_EQ(money(), before) << "nothing before the second has passed";
        EXPECT_TRUE(alerts().empty());
        run(5000);
        EXPECT_EQ(money(), before + (c.paid ? JGameConfig::LOGINCOINS() : 0));
        ASSERT_EQ(alerts().size(), c.paid ? 1u : 0u);
        if (c.paid) {
            EXPECT_NE(alerts()[0]->message().find(std::to_string(JGameConfig::LOGINCOINS())), std::string::npos)
                << alerts()[0]->message();
            EXPECT_EQ(alerts()[0]->buttons().size(), 1u);
            // The balance reached the save file as well.
            EXPECT_EQ(savedRecord(JLocalDatas::LOCAL_DATA_BAG).get("money").toInt32(), money());
        }
        EXPECT_EQ(ctrl->LoginControl()->loginCount(), c.count);
        EXPECT_EQ(ctrl->LoginControl()->loginSequence(), c.sequence);
    }
}

// The first start pays INITMONEY plus LOGINCOINS. The restart three hours later pays nothing. The
// next morning is a next date, so loginCount and loginSequence both become 2.
TEST_F(LoginTest, ARestartTheSameDayPaysNothingAndTheNextDayPaysAgain) {
    const double morning = local(2026, 5, 4, 8);
    begin(morning);
    ctrl->LoginControl()->initLogin();
    run(2000);
    const int afterFirst = money();
    EXPECT_EQ(afterFirst, JGameConfig::INITMONEY() + JGameConfig::LOGINCOINS());

    begin(morning + 3 * 3600 * 1000.0);  // the same storage folder, three hours on
    EXPECT_EQ(money(), afterFirst) << "the bag was saved with the bonus";
    ctrl->LoginControl()->initLogin();
    run(2000);
    EXPECT_EQ(money(), afterFirst);
    EXPECT_TRUE(alerts().empty());

    begin(local(2026, 5, 5, 8));
    ctrl->LoginControl()->initLogin();
    run(2000);
    EXPECT_EQ(money(), afterFirst + JGameConfig::LOGINCOINS());
    EXPECT_EQ(ctrl->LoginControl()->loginCount(), 2);
    EXPECT_EQ(ctrl->LoginControl()->loginSequence(), 2);
}

// Yesterday's record moves the counters from 5 and 9 to 6 and 10 on android and desktop too. Only
// the payment and the alert are left out.
TEST_F(LoginTest, OffIOSTheRecordMovesButNothingIsPaidOrShown) {
    for (const char* device : {"android", "desktop"}) {
        SCOPED_TRACE(device);
        begin(local(2026, 3, 11, 10), {}, device);
        seed(rt::Value(rt::Date::make(local(2026, 3, 10, 10))));
        const int before = money();
        ctrl->LoginControl()->initLogin();
        run(3000);
        EXPECT_EQ(money(), before);
        EXPECT_TRUE(alerts().empty());
        EXPECT_EQ(record().get("loginSequence").toInt32(), 10);
        EXPECT_EQ(record().get("loginCount").toInt32(), 6);
    }
}

// Besides paying nothing, the full edition saves no login record at all.
TEST_F(LoginTest, TheFullEditionNeitherPaysNorKeepsARecord) {
    replaced[JEmbedClassPbjData::keyOf("gameconfig")] =
        "<gameconfig><config><gameid>1006</gameid><fullEdition>1</fullEdition><logincoins>100</logincoins>"
        "<language>zh-CN</language></config></gameconfig>";
    begin(local(2026, 3, 10));
    const int before = money();
    ctrl->LoginControl()->initLogin();
    run(3000);
    EXPECT_EQ(money(), before);
    EXPECT_TRUE(alerts().empty());
    EXPECT_TRUE(savedRecord(JLocalDatas::LOCAL_DATA_LOGIN).isNullish());
}

// The unreadable date is reported in the trace and counted as a new day. The start pays,
// loginSequence goes from 7 to 8, loginCount drops to 0, and the date becomes this start.
TEST_F(LoginTest, ARecordWithoutAReadableDateKeepsItsCountersAndCountsAsANewDay) {
    begin(local(2026, 3, 10));
    seed(rt::Value("yesterday"), 4, 7);
    marbek::testing::TraceCapture trace;
    const int before = money();
    ctrl->LoginControl()->initLogin();
    run(2000);
    EXPECT_TRUE(trace.contains("login record")) << trace.text();
    EXPECT_EQ(money(), before + JGameConfig::LOGINCOINS());
    EXPECT_EQ(record().get("loginSequence").toInt32(), 8);
    EXPECT_EQ(record().get("loginCount").toInt32(), 0);
    EXPECT_EQ(dateOf(record()), local(2026, 3, 10));
}

}  // namespace
