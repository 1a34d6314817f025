/*
 * Implements Date on top of the C time library: a Date holds one time value in milliseconds since
 * 1970, or NaN when invalid. Reading a part breaks the value into local or UTC fields with
 * localtime_r or gmtime_r. Every setter reads all the parts, replaces the given ones and composes
 * them back, so out-of-range parts carry over into the next field. parse() tries the runtime's own
 * output forms, then ISO-like and slashed forms, and answers NaN for anything else. Script
 * properties go through a getter table and a chain of setters.
 */
#include "Date.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "Loop.h"

namespace rt {

namespace {

constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const double kNaN = std::nan("");

// Non-finite values and values beyond ±8.64e15 ms (1e8 days either side of 1970) become NaN; the
// rest lose their fraction toward zero, so -1.7 gives -1.
double timeClip(double t) {
    if (!std::isfinite(t) || std::fabs(t) > 8.64e15) return kNaN;
    return std::trunc(t) + 0.0;  // + 0.0 turns -0 into 0
}

// Splits a time value into whole seconds (floored) and the milliseconds left.
void splitMs(double t, std::time_t& secs, double& ms) {
    // Floor, not truncation, keeps the remainder non-negative before 1970. Example: -1500 gives
    // secs -2 and ms 500.
    const double s = std::floor(t / 1000.0);
    secs = static_cast<std::time_t>(s);
    ms = t - s * 1000.0;
}

bool breakDown(double t, bool utc, std::tm& tm, double& ms) {
    if (std::isnan(t)) return false;
    std::time_t secs;
    splitMs(t, secs, ms);
    // Fails on NaN or when the C library cannot break the seconds down; callers then answer NaN or
    // "Invalid Date".
    return utc ? gmtime_r(&secs, &tm) != nullptr : localtime_r(&secs, &tm) != nullptr;
}

// Local or UTC components (any range; carried over) to a time value.
double compose(double year, double month, double date, double hours, double minutes, double seconds, double ms,
               bool utc) {
    for (double v : {year, month, date, hours, minutes, seconds, ms})
        if (!std::isfinite(v)) return kNaN;
    year = std::trunc(year);
    month = std::trunc(month);
    // Carry whole years out of the month so that tm_mon stays small.
    year += std::floor(month / 12);
    // Example: month -1 of 2020 becomes month 11 of 2019, and month 14 becomes month 2 of the next
    // year.
    month -= std::floor(month / 12) * 12;
    // Bounds the parts before the year is cast to int and the parts are summed; beyond these
    // bounds the result is NaN.
    if (std::fabs(year) > 400000 || std::fabs(date) > 1e8 || std::fabs(hours) > 1e9 || std::fabs(minutes) > 1e10 ||
        std::fabs(seconds) > 1e12)
        return kNaN;
    std::tm tm{};
    tm.tm_year = static_cast<int>(year) - 1900;
    tm.tm_mon = static_cast<int>(month);
    // Only the first of the month goes through timegm or mktime; tm_isdst -1 lets mktime decide
    // whether summer time applies.
    tm.tm_mday = 1;
    tm.tm_isdst = -1;
    const std::time_t base = utc ? timegm(&tm) : mktime(&tm);
    // Days, hours, minutes and seconds are added as a duration from the first of the month;
    // local time is then corrected for a change of zone offset (summer time) in between.
    double t = static_cast<double>(base) * 1000.0 +
               (std::trunc(date) - 1) * 86400000.0 + std::trunc(hours) * 3600000.0 + std::trunc(minutes) * 60000.0 +
               std::trunc(seconds) * 1000.0 + std::trunc(ms);
    // Example: base at offset +3600 s and the summed instant at +7200 s. The sum counted a plain
    // duration, so one hour (7200 - 3600 s) is taken off to land on the requested local clock
    // time.
    if (!utc) {
        std::tm a{}, b{};
        double rest;
        std::time_t s0 = base;
        localtime_r(&s0, &a);
        std::time_t s1;
        splitMs(t, s1, rest);
        if (localtime_r(&s1, &b)) t -= static_cast<double>(b.tm_gmtoff - a.tm_gmtoff) * 1000.0;
    }
    return timeClip(t);
}

std::string two(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

std::string zoneText(long gmtoff) {
    char buf[48];
    // The offset is taken in whole minutes and printed as hours and minutes. Example: 28800 s
    // gives GMT+0800 and -18000 s gives GMT-0500.
    const long m = std::labs(gmtoff) / 60;
    std::snprintf(buf, sizeof buf, "GMT%c%02ld%02ld", gmtoff < 0 ? '-' : '+', m / 60, m % 60);
    return buf;
}

int monthIndex(const char* word) {
    for (int i = 0; i < 12; ++i)
        if (strncasecmp(word, kMonths[i], 3) == 0) return i;
    return -1;
}

}  // namespace

Date::Date() : time_(timeClip(now())) {}

Date::Date(double timeValue) : time_(timeClip(timeValue)) {}

Date::Date(double year, double month, double date, double hours, double minutes, double seconds, double ms)
    : time_(compose(year, month, date, hours, minutes, seconds, ms, false)) {}

// Floors the loop clock's wall time, which can carry fractions on the real clock.
double Date::now() { return std::floor(Loop::instance().clock().wallTime()); }

double Date::UTC(double year, double month, double date, double hours, double minutes, double seconds, double ms) {
    return compose(year, month, date, hours, minutes, seconds, ms, true);
}

bool Date::isValid() const { return !std::isnan(time_); }

// Answers the stored value, which is NaN when t was out of range.
double Date::setTime(double t) { return time_ = timeClip(t); }

Date::Parts Date::parts(bool utc) const {
    std::tm tm{};
    double ms = 0;
    // An invalid date gives NaN in every part, and compose then answers NaN for any setter built
    // on these parts.
    if (!breakDown(time_, utc, tm, ms)) return {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};
    return {tm.tm_year + 1900.0, double(tm.tm_mon), double(tm.tm_mday), double(tm.tm_hour),
            double(tm.tm_min),   double(tm.tm_sec), ms};
}

double Date::setParts(const Parts& p, bool utc) {
    return time_ = compose(p.year, p.month, p.date, p.hours, p.minutes, p.seconds, p.ms, utc);
}

double Date::fullYear() const { return parts(false).year; }
double Date::month() const { return parts(false).month; }
double Date::date() const { return parts(false).date; }
double Date::hours() const { return parts(false).hours; }
double Date::minutes() const { return parts(false).minutes; }
double Date::seconds() const { return parts(false).seconds; }
double Date::milliseconds() const { return parts(false).ms; }
double Date::day() const {
    std::tm tm{};
    double ms;
    return breakDown(time_, false, tm, ms) ? double(tm.tm_wday) : kNaN;
}
double Date::timezoneOffset() const {
    std::tm tm{};
    double ms;
    // tm_gmtoff is in seconds east of UTC, so the result is in minutes with the sign reversed.
    // Example: GMT+0800 gives -480; adding 0.0 turns -0 into 0 at UTC.
    return breakDown(time_, false, tm, ms) ? -double(tm.tm_gmtoff) / 60.0 + 0.0 : kNaN;
}

double Date::fullYearUTC() const { return parts(true).year; }
double Date::monthUTC() const { return parts(true).month; }
double Date::dateUTC() const { return parts(true).date; }
double Date::hoursUTC() const { return parts(true).hours; }
double Date::minutesUTC() const { return parts(true).minutes; }
double Date::secondsUTC() const { return parts(true).seconds; }
double Date::millisecondsUTC() const { return parts(true).ms; }
double Date::dayUTC() const {
    std::tm tm{};
    double ms;
    return breakDown(time_, true, tm, ms) ? double(tm.tm_wday) : kNaN;
}

// Each setter is written once and expanded for local time (empty suffix) and for UTC. It starts
// from the current parts, replaces only the given ones and composes again, so date 32 moves into
// the next month. On an invalid date only setFullYear recovers; the others stay NaN.
#define RT_DATE_SETTERS(Suffix, utc)                                                            \
    double Date::setFullYear##Suffix(double year, Opt month, Opt date) {                        \
        Parts p = parts(utc);                                                                   \
        if (std::isnan(time_)) p = Date(0.0).parts(utc); /* an invalid date starts from 0 */    \
        p.year = year;                                                                          \
        if (month) p.month = *month;                                                            \
        if (date) p.date = *date;                                                               \
        return setParts(p, utc);                                                                \
    }                                                                                           \
    double Date::setMonth##Suffix(double month, Opt date) {                                     \
        Parts p = parts(utc);                                                                   \
        p.month = month;                                                                        \
        if (date) p.date = *date;                                                               \
        return setParts(p, utc);                                                                \
    }                                                                                           \
    double Date::setDate##Suffix(double date) {                                                 \
        Parts p = parts(utc);                                                                   \
        p.date = date;                                                                          \
        return setParts(p, utc);                                                                \
    }                                                                                           \
    double Date::setHours##Suffix(double hours, Opt minutes, Opt seconds, Opt ms) {             \
        Parts p = parts(utc);                                                                   \
        p.hours = hours;                                                                        \
        if (minutes) p.minutes = *minutes;                                                      \
        if (seconds) p.seconds = *seconds;                                                      \
        if (ms) p.ms = *ms;                                                                     \
        return setParts(p, utc);                                                                \
    }                                                                                           \
    double Date::setMinutes##Suffix(double minutes, Opt seconds, Opt ms) {                      \
        Parts p = parts(utc);                                                                   \
        p.minutes = minutes;                                                                    \
        if (seconds) p.seconds = *seconds;                                                      \
        if (ms) p.ms = *ms;                                                                     \
        return setParts(p, utc);                                                                \
    }                                                                                           \
    double Date::setSeconds##Suffix(double seconds, Opt ms) {                                   \
        Parts p = parts(utc);                                                                   \
        p.seconds = seconds;                                                                    \
        if (ms) p.ms = *ms;                                                                     \
        return setParts(p, utc);                                                                \
    }                                                                                           \
    double Date::setMilliseconds##Suffix(double ms) {                                           \
        Parts p = parts(utc);                                                                   \
        p.ms = ms;                                                                              \
        return setParts(p, utc);                                                                \
    }

RT_DATE_SETTERS(, false)
RT_DATE_SETTERS(UTC, true)
#undef RT_DATE_SETTERS

std::string Date::toString() const {
    std::tm tm{};
    double ms;
    if (!breakDown(time_, false, tm, ms)) return "Invalid Date";
    // The day of the month is not padded and the time fields are padded to two digits; this is the
    // first form that parse() reads back.
    return std::string(kDays[tm.tm_wday]) + " " + kMonths[tm.tm_mon] + " " + std::to_string(tm.tm_mday) + " " +
           two(tm.tm_hour) + ":" + two(tm.tm_min) + ":" + two(tm.tm_sec) + " " + zoneText(tm.tm_gmtoff) + " " +
           std::to_string(tm.tm_year + 1900);
}

std::string Date::toDateString() const {
    std::tm tm{};
    double ms;
    if (!breakDown(time_, false, tm, ms)) return "Invalid Date";
    return std::string(kDays[tm.tm_wday]) + " " + kMonths[tm.tm_mon] + " " + std::to_string(tm.tm_mday) + " " +
           std::to_string(tm.tm_year + 1900);
}

std::string Date::toTimeString() const {
    std::tm tm{};
    double ms;
    if (!breakDown(time_, false, tm, ms)) return "Invalid Date";
    return two(tm.tm_hour) + ":" + two(tm.tm_min) + ":" + two(tm.tm_sec) + " " + zoneText(tm.tm_gmtoff);
}

std::string Date::toLocaleTimeString() const {
    std::tm tm{};
    double ms;
    if (!breakDown(time_, false, tm, ms)) return "Invalid Date";
    // Hours 0 and 12 both print as 12. Example: hour 0 gives 12 AM and hour 13 gives 01 PM.
    const int h12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    return two(h12) + ":" + two(tm.tm_min) + ":" + two(tm.tm_sec) + (tm.tm_hour < 12 ? " AM" : " PM");
}

std::string Date::toLocaleDateString() const { return toDateString(); }

std::string Date::toLocaleString() const {
    // Checked here because otherwise the two joined halves would each print "Invalid Date".
    if (!isValid()) return "Invalid Date";
    return toDateString() + " " + toLocaleTimeString();
}

std::string Date::toUTCString() const {
    std::tm tm{};
    double ms;
    if (!breakDown(time_, true, tm, ms)) return "Invalid Date";
    // Matches the second form that parse() accepts.
    return std::string(kDays[tm.tm_wday]) + " " + kMonths[tm.tm_mon] + " " + std::to_string(tm.tm_mday) + " " +
           two(tm.tm_hour) + ":" + two(tm.tm_min) + ":" + two(tm.tm_sec) + " " + std::to_string(tm.tm_year + 1900) +
           " UTC";
}

double Date::parse(const std::string& text) {
    const char* s = text.c_str();
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, msec = 0, n = 0;
    char wday[8] = {}, mon[8] = {}, zone[8] = {};
    // The runtime's own forms: "Wed Apr 12 15:30:17 GMT+0800 2006" and "Wed Apr 12 07:30:17 2006 UTC".
    char sign = 0;
    int off = 0;
    if (std::sscanf(s, "%3s %3s %d %d:%d:%d GMT%c%4d %d%n", wday, mon, &d, &h, &mi, &sec, &sign, &off, &y, &n) == 9 &&
        monthIndex(mon) >= 0 && (sign == '+' || sign == '-')) {
        // The offset is read as hhmm. Example: +0800 gives (8*60 + 0) * 60000 = 28,800,000 ms, and
        // -0530 gives -19,800,000. Subtracting it from the UTC reading gives the instant.
        const double offMs = ((off / 100) * 60 + off % 100) * 60000.0 * (sign == '-' ? -1 : 1);
        return timeClip(UTC(y, monthIndex(mon), d, h, mi, sec) - offMs);
    }
    // The trailing word is read up to seven characters and must be exactly "UTC".
    if (std::sscanf(s, "%3s %3s %d %d:%d:%d %d %7s", wday, mon, &d, &h, &mi, &sec, &y, zone) == 8 &&
        monthIndex(mon) >= 0 && std::strcmp(zone, "UTC") == 0)
        return UTC(y, monthIndex(mon), d, h, mi, sec);
    // ISO-like: 2015-03-01, 2015-03-01T10:20, 2015-03-01T10:20:30.123Z
    // (the attempts above may have filled some fields: start afresh)
    y = mo = d = h = mi = sec = msec = n = 0;
    // n == 10 requires a date of exactly ten characters, so "2015-3-1" fails here and, having no
    // slashes, ends as NaN.
    if (std::sscanf(s, "%4d-%2d-%2d%n", &y, &mo, &d, &n) == 3 && n == 10) {
        const char* rest = s + n;
        if (*rest == 'T' || *rest == ' ') {
            int m2 = 0;
            // Hours and minutes are required after the separator; seconds and milliseconds are
            // read only when ':' or '.' follows.
            if (std::sscanf(rest + 1, "%2d:%2d%n", &h, &mi, &m2) < 2) return kNaN;
            rest += 1 + m2;
            if (*rest == ':') {
                if (std::sscanf(rest + 1, "%2d%n", &sec, &m2) < 1) return kNaN;
                rest += 1 + m2;
                if (*rest == '.') {
                    // %3d takes at most three digits, so ".123" gives 123 ms; a fourth digit stays
                    // in rest and makes the result NaN.
                    if (std::sscanf(rest + 1, "%3d%n", &msec, &m2) < 1) return kNaN;
                    rest += 1 + m2;
                }
            }
        }
        // Only a final Z makes the fields UTC; otherwise they are local time. Months arrive
        // 1-based and are passed on 0-based.
        if (*rest == 'Z' && rest[1] == 0) return UTC(y, mo - 1, d, h, mi, sec, msec);
        if (*rest != 0) return kNaN;
        return Date(y, mo - 1, d, h, mi, sec, msec).time();
    }
    // Slashed forms, local time.
    int a = 0, b = 0, c = 0;
    h = mi = sec = n = 0;
    if (std::sscanf(s, "%d/%d/%d%n", &a, &b, &c, &n) == 3) {
        const char* rest = s + n;
        if (*rest == ' ') {
            // Seconds are optional here, but hours and minutes are required.
            int got = std::sscanf(rest + 1, "%d:%d:%d", &h, &mi, &sec);
            if (got < 2) return kNaN;
        } else if (*rest != 0) {
            return kNaN;
        }
        // A first number over 31 can only be a year; otherwise the month comes first. Example:
        // 2015/03/01 and 3/1/2015 both give 1 March 2015 local time.
        if (a > 31) return Date(a, b - 1, c, h, mi, sec).time();  // YYYY/MM/DD
        return Date(c, a - 1, b, h, mi, sec).time();               // MM/DD/YYYY
    }
    return kNaN;
}

bool Date::getBuiltin(std::string_view name, Value& out) const {
    static const struct {
        const char* name;
        double (Date::*get)() const;
    } getters[] = {
        {"time", &Date::getTime},           {"fullYear", &Date::fullYear},
        {"month", &Date::month},            {"date", &Date::date},
        {"day", &Date::day},                {"hours", &Date::hours},
        {"minutes", &Date::minutes},        {"seconds", &Date::seconds},
        {"milliseconds", &Date::milliseconds}, {"timezoneOffset", &Date::timezoneOffset},
        {"fullYearUTC", &Date::fullYearUTC}, {"monthUTC", &Date::monthUTC},
        {"dateUTC", &Date::dateUTC},        {"dayUTC", &Date::dayUTC},
        {"hoursUTC", &Date::hoursUTC},      {"minutesUTC", &Date::minutesUTC},
        {"secondsUTC", &Date::secondsUTC},  {"millisecondsUTC", &Date::millisecondsUTC},
    };
    for (auto& g : getters) {
        if (name == g.name) {
            const double v = (this->*g.get)();
            // Whole values within int32 are handed out as int, so month reads as int 3 rather than
            // Number 3.0; NaN and fractions stay Number.
            if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 2147483648.0) out = static_cast<int>(v);
            else out = v;
            return true;
        }
    }
    return ScriptObject::getBuiltin(name, out);
}

bool Date::setBuiltin(std::string_view name, const Value& v) {
    // The value is converted with toNumber before the name is checked, and each property write
    // sets only its own part through the one-argument setter.
    const double x = v.toNumber();
    if (name == "time") setTime(x);
    else if (name == "fullYear") setFullYear(x);
    else if (name == "month") setMonth(x);
    else if (name == "date") setDate(x);
    else if (name == "hours") setHours(x);
    else if (name == "minutes") setMinutes(x);
    else if (name == "seconds") setSeconds(x);
    else if (name == "milliseconds") setMilliseconds(x);
    else if (name == "fullYearUTC") setFullYearUTC(x);
    else if (name == "monthUTC") setMonthUTC(x);
    else if (name == "dateUTC") setDateUTC(x);
    else if (name == "hoursUTC") setHoursUTC(x);
    else if (name == "minutesUTC") setMinutesUTC(x);
    else if (name == "secondsUTC") setSecondsUTC(x);
    else if (name == "millisecondsUTC") setMillisecondsUTC(x);
    else if (name == "day" || name == "dayUTC" || name == "timezoneOffset")
        throw ReferenceError("Error #1074: Illegal write to read-only property " + std::string(name) + " on Date.",
                             1074);
    else return ScriptObject::setBuiltin(name, v);
    return true;
}

bool Date::hasBuiltin(std::string_view name) const {
    // Any name the getter answers counts, including the names ScriptObject answers; the value read
    // is discarded.
    Value v;
    return getBuiltin(name, v);
}

}  // namespace rt
