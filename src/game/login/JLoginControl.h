#pragma once
// The daily login bonus (reached as _crtl->LoginControl()): once a day, when
// play begins, LOGINCOINS coins arrive a second later with a native alert.
// The game flow calls initLogin() once per run, after the bag is ready.
//
// The record "LOCAL_DATA_LOGIN" is {date: the moment of the last start,
// loginCount, loginSequence}. A start on another local calendar date than the
// recorded one is a new day: it raises loginSequence, raises loginCount when
// the recorded start was on the day before (else loginCount becomes 0), and
// schedules the bonus. A restart on the same date only moves the record's
// date. Days are calendar dates, not days of the week: a player who comes
// back exactly one week later is on a new day too.
//
// The bonus is paid and shown on iOS only; elsewhere the record still moves.
// The full edition has no bonus and keeps no record.
#include <memory>

#include "framework/system/JAbsControl.h"
#include "rt/system/Date.h"

namespace marbek {

class JLoginControl : public JAbsControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl", JLoginControl)

public:
    // The bonus comes this long after initLogin.
    static constexpr double BONUS_DELAY_MS = 1000;

    // Reads and moves the record; schedules the bonus on a new day.
    virtual void initLogin();
    // Pays and announces the bonus (iOS only); the timer of initLogin calls it.
    virtual void showLoginView();

    // The bonus: LOGINCOINS of the game settings.
    int money() const;
    int loginCount() const { return _loginCount; }
    int loginSequence() const { return _loginSequence; }

    // Whether two moments fall on the same local calendar date, and whether
    // `earlier` falls on the date just before that of `later`.
    static bool sameDay(const rt::Date& a, const rt::Date& b);
    static bool dayBefore(const rt::Date& earlier, const rt::Date& later);

private:
    void scheduleBonus();
    void store();

    int _loginCount = 0;
    int _loginSequence = 0;
    std::shared_ptr<rt::Date> _loginDate;
};

}  // namespace marbek
