#pragma once
// The runtime's Date: a time value in milliseconds since 1970-01-01 UTC (NaN
// for an invalid date), read and written in local time or in UTC.
//
// Local time is the process's time zone (TZ; the tests run with TZ=CST-8).
// The current time comes from the loop's clock (Clock::wallTime), so a
// virtual clock decides what "now" and "today" are in tests.
//
// Months count from 0 (January), days of the week from 0 (Sunday). Setters
// take the runtime's optional trailing arguments as std::optional; values out
// of range carry over (month 12 is January of the next year) and NaN makes
// the date invalid. The time value is clipped as the runtime does: whole
// milliseconds (truncated), and NaN beyond +-8.64e15.
#include <memory>
#include <optional>
#include <string>

#include "rt/core/Value.h"

namespace rt {

class Date : public ScriptObject {
public:
    using Opt = std::optional<double>;

    // The current time.
    Date();
    // A time value (ms since 1970 UTC).
    explicit Date(double timeValue);
    // Local date and time components (month from 0).
    Date(double year, double month, double date = 1, double hours = 0, double minutes = 0, double seconds = 0,
         double ms = 0);

    static std::shared_ptr<Date> make() { return std::make_shared<Date>(); }
    static std::shared_ptr<Date> make(double timeValue) { return std::make_shared<Date>(timeValue); }

    // Milliseconds since 1970 UTC on the runtime's clock.
    static double now();
    // UTC components to a time value.
    static double UTC(double year, double month, double date = 1, double hours = 0, double minutes = 0,
                      double seconds = 0, double ms = 0);
    // Reads the runtime's date texts: its own toString() and toUTCString()
    // forms, "YYYY/MM/DD[ HH:MM[:SS]]", "MM/DD/YYYY[ HH:MM[:SS]]",
    // "YYYY-MM-DD[THH:MM[:SS[.mmm]]][Z]", with an optional "GMT+HHMM" or "UTC".
    // Local time unless a zone is given. NaN when unreadable.
    static double parse(const std::string& text);

    std::string className() const override { return "Date"; }
    // "Wed Apr 12 15:30:17 GMT+0800 2006"; "Invalid Date" when invalid.
    std::string toString() const override;
    std::string toDateString() const;        // "Wed Apr 12 2006"
    std::string toTimeString() const;        // "15:30:17 GMT+0800"
    std::string toLocaleString() const;      // "Wed Apr 12 2006 03:30:17 PM"
    std::string toLocaleDateString() const;  // "Wed Apr 12 2006"
    std::string toLocaleTimeString() const;  // "03:30:17 PM"
    std::string toUTCString() const;         // "Wed Apr 12 07:30:17 2006 UTC"

    bool isValid() const;
    double time() const { return time_; }
    double getTime() const { return time_; }
    double valueOf() const { return time_; }
    double setTime(double t);

    // Local components (NaN when invalid).
    double fullYear() const;
    double month() const;
    double date() const;
    double day() const;
    double hours() const;
    double minutes() const;
    double seconds() const;
    double milliseconds() const;
    // Minutes to add to local time to get UTC (-480 in CST-8).
    double timezoneOffset() const;

    // UTC components.
    double fullYearUTC() const;
    double monthUTC() const;
    double dateUTC() const;
    double dayUTC() const;
    double hoursUTC() const;
    double minutesUTC() const;
    double secondsUTC() const;
    double millisecondsUTC() const;

    // Setters answer the new time value.
    double setFullYear(double year, Opt month = {}, Opt date = {});
    double setMonth(double month, Opt date = {});
    double setDate(double date);
    double setHours(double hours, Opt minutes = {}, Opt seconds = {}, Opt ms = {});
    double setMinutes(double minutes, Opt seconds = {}, Opt ms = {});
    double setSeconds(double seconds, Opt ms = {});
    double setMilliseconds(double ms);
    double setFullYearUTC(double year, Opt month = {}, Opt date = {});
    double setMonthUTC(double month, Opt date = {});
    double setDateUTC(double date);
    double setHoursUTC(double hours, Opt minutes = {}, Opt seconds = {}, Opt ms = {});
    double setMinutesUTC(double minutes, Opt seconds = {}, Opt ms = {});
    double setSecondsUTC(double seconds, Opt ms = {});
    double setMillisecondsUTC(double ms);

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;

private:
    struct Parts {
        double year, month, date, hours, minutes, seconds, ms;
    };
    Parts parts(bool utc) const;
    double setParts(const Parts& p, bool utc);

    double time_;
};

using DatePtr = std::shared_ptr<Date>;

}  // namespace rt
