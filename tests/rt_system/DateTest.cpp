// Date: local components in CST-8 (UTC+8, no summer time), carry-over,
// invalid dates, texts, parsing, "now" from the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "rt/system/Date.h"
#include "rt/system/Loop.h"

namespace {

struct DateTest : ::testing::Test {
    void SetUp() override {
        // ctest runs the tests with TZ=CST-8; so does a direct run of this program.
        setenv("TZ", "CST-8", 1);
        // tzset makes the C library read TZ again after setenv; without it, local-time conversions
        // could keep whatever zone was loaded before.
        tzset();
        // The reset also resets the virtual clock that a Date built with no arguments reads.
        rt::Loop::instance().resetForTests();
    }
    void TearDown() override { rt::Loop::instance().resetForTests(); }
};

TEST_F(DateTest, LocalAndUtcComponents) {
    // Time 0 is midnight UTC on Jan 1 1970, which is 08:00 local at UTC+8; the offset is UTC minus
    // local, so -8 hours gives -480 minutes.
    rt::Date d(0.0);
    EXPECT_EQ(1970, d.fullYear());
    EXPECT_EQ(0, d.month());
    EXPECT_EQ(1, d.date());
    EXPECT_EQ(4, d.day());  // Thursday
    EXPECT_EQ(8, d.hours());
    EXPECT_EQ(0, d.hoursUTC());
    EXPECT_EQ(-480, d.timezoneOffset());
    EXPECT_EQ("Thu Jan 1 08:00:00 GMT+0800 1970", d.toString());
    EXPECT_EQ("Thu Jan 1 00:00:00 1970 UTC", d.toUTCString());

    // One millisecond back is 23:59:59.999 on Dec 31 in UTC, but 07:59:59.999 on Jan 1 local, so
    // only the UTC date falls back to 31.
    rt::Date before(-1.0);  // one millisecond before 1970 UTC
    EXPECT_EQ(7, before.hours());
    EXPECT_EQ(59, before.seconds());
    EXPECT_EQ(999, before.milliseconds());
    EXPECT_EQ(31, before.dateUTC());
}

TEST_F(DateTest, ComponentsCarryOverAndSettersKeepTheRest) {
    struct Case {
        rt::Date d;
        const char* text;
    } cases[] = {
        {rt::Date(2015, 12, 1), "Fri Jan 1 00:00:00 GMT+0800 2016"},
        {rt::Date(2015, 1, 29), "Sun Mar 1 00:00:00 GMT+0800 2015"},
        {rt::Date(2015, 0, 0), "Wed Dec 31 00:00:00 GMT+0800 2014"},
        {rt::Date(2015, 2, 1, 25, 61, 61, 1001), "Mon Mar 2 02:02:02 GMT+0800 2015"},
        {rt::Date(2015, -1, 1), "Mon Dec 1 00:00:00 GMT+0800 2014"},
    };
    // Months are zero-based and every part carries over. In the fourth case, 1001 ms is 1 s 1 ms,
    // making 62 s, which is 1 min 2 s. That makes 62 min, which is 1 h 2 min, and 26 h is 1 day 2
    // h, so Mar 1 becomes Mar 2 02:02:02. Day 0 is the last day of the month before, and month -1
    // is December of the year before.
    for (auto& c : cases) EXPECT_EQ(c.text, c.d.toString());

    // The day 31 is kept when the month changes: Feb 2015 has 28 days, so day 31 runs 3 days into
    // March.
    rt::Date d(2015, 0, 31, 10, 20, 30, 400);
    d.setMonth(1);  // Feb 31 is Mar 3
    EXPECT_EQ("Tue Mar 3 10:20:30 GMT+0800 2015", d.toString());
    // The two arguments set the hours and minutes; the seconds and milliseconds stay as they were.
    d.setHours(0, 0);
    EXPECT_EQ("00:00:30 GMT+0800", d.toTimeString());
    EXPECT_EQ(400, d.milliseconds());
    // Mar 3 plus 30 days is day 33 of March, which carries to Apr 2.
    d.setDate(d.date() + 30);
    EXPECT_EQ("Thu Apr 2 2015", d.toDateString());
    d.setFullYear(2016, 1, 29);
    EXPECT_EQ(1, d.day());  // Monday
    // Local 00:00:30 on Feb 29 is 16:00:30 UTC on Feb 28; 23:00 UTC that day is 07:00 local on Feb 29.
    d.setHoursUTC(23);
    EXPECT_EQ(29, d.date());
    EXPECT_EQ(7, d.hours());
    EXPECT_EQ(1, d.month());
    EXPECT_EQ(28, d.dateUTC());
}

TEST_F(DateTest, TimeValuesAreClippedAndInvalidDatesStayInvalid) {
    EXPECT_EQ(946684800000.0, rt::Date::UTC(2000, 0, 1));
    EXPECT_EQ(1.5e12, rt::Date(1.5e12 + 0.9).time());  // truncated to whole ms
    rt::Date bad(std::nan(""));
    EXPECT_FALSE(bad.isValid());
    EXPECT_TRUE(std::isnan(bad.fullYear()));
    EXPECT_TRUE(std::isnan(bad.day()));
    EXPECT_EQ("Invalid Date", bad.toString());
    // A setter on an invalid date leaves it invalid rather than building a time from the parts it
    // is given.
    bad.setHours(3);
    EXPECT_FALSE(bad.isValid());
    bad.setFullYear(2000);  // the one setter that starts an invalid date from time 0
    EXPECT_EQ("Sat Jan 1 08:00:00 GMT+0800 2000", bad.toString());
    // A time value this far from 1970 is out of range and gives an invalid date.
    EXPECT_FALSE(rt::Date(9e15).isValid());
    rt::Date d(0.0);
    d.setMinutes(std::nan(""));
    EXPECT_FALSE(d.isValid());
}

TEST_F(DateTest, NowReadsTheRuntimeClock) {
    auto& loop = rt::Loop::instance();
    // 02:00 UTC is 10:00 at UTC+8, and Mar 1 2015 is a Sunday, so day() is 0.
    loop.clock().setWallTime(rt::Date::UTC(2015, 2, 1, 2, 0, 0));  // Sunday 10:00 local
    rt::Date today;
    EXPECT_EQ(0, today.day());
    EXPECT_EQ(10, today.hours());
    loop.setFrameRate(0.01);  // one frame every 100 s: a day passes in 864 frames
    loop.advance(86400000);
    rt::Date tomorrow;
    EXPECT_EQ(1, tomorrow.day());
    EXPECT_EQ(86400000.0, tomorrow.time() - today.time());
    // Nothing moves the virtual clock between the constructor and now(), so both read the same
    // instant.
    EXPECT_EQ(rt::Date::now(), tomorrow.time());
}

TEST_F(DateTest, TextsAndParsing) {
    rt::Date d(2006, 3, 12, 15, 30, 17);
    EXPECT_EQ("Wed Apr 12 15:30:17 GMT+0800 2006", d.toString());
    EXPECT_EQ("Wed Apr 12 2006 03:30:17 PM", d.toLocaleString());
    // Hour 0 in the 12-hour form is written as 12 AM.
    EXPECT_EQ("12:05:00 AM", rt::Date(2006, 3, 12, 0, 5).toLocaleTimeString());
    EXPECT_EQ("Wed Apr 12 07:30:17 2006 UTC", d.toUTCString());
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"Wed Apr 12 15:30:17 GMT+0800 2006", d.time()},
        {"Wed Apr 12 07:30:17 2006 UTC", d.time()},
        {"Wed Apr 12 10:30:17 GMT+0300 2006", d.time()},
        {"2006/04/12 15:30:17", d.time()},
        {"04/12/2006 15:30:17", d.time()},
        {"2006-04-12T15:30:17", d.time()},
        {"2006-04-12T07:30:17.000Z", d.time()},
        {"2006-04-12", rt::Date(2006, 3, 12).time()},
        {"04/12/2006", rt::Date(2006, 3, 12).time()},
    };
    // Every text names the same instant. 10:30 at GMT+0300 is 07:30 UTC, which is 15:30 at UTC+8.
    // Texts with no zone are read as local time, and the date-only forms give local midnight.
    for (auto& c : cases) EXPECT_EQ(c.expected, rt::Date::parse(c.text)) << c.text;
    // Empty text, words, trailing characters after a date, and a date without a year all parse to
    // NaN.
    for (const char* bad : {"", "yesterday", "2006-04-12X", "12 Apr"}) EXPECT_TRUE(std::isnan(rt::Date::parse(bad))) << bad;
}

TEST_F(DateTest, IsARuntimeObjectWithPropertiesByName) {
    // make wraps a time value in a runtime object, which Value then reads and writes by property
    // name.
    auto d = rt::Date::make(rt::Date(2015, 5, 15, 9).time());
    rt::Value v(d);
    EXPECT_EQ("Date", d->className());
    EXPECT_EQ("object", v.typeOf());
    EXPECT_EQ(2015, v["fullYear"].toInt32());
    // Jun 15 2015 is a Monday.
    EXPECT_EQ(1, v["day"].toInt32());
    EXPECT_EQ(d->time(), v["time"].toNumber());
    // A write by name goes to the month setter: month 6 is July, and the day 15 and the hour are
    // kept.
    v.set("month", 6);
    EXPECT_EQ(6, d->month());
    EXPECT_EQ("Wed Jul 15 09:00:00 GMT+0800 2015", v.toString());
    // "day" can only be read: writing it throws ReferenceError instead of being ignored.
    EXPECT_THROW(v.set("day", 3), rt::ReferenceError);
}

}  // namespace
