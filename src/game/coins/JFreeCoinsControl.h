#pragma once
// Free coins and ad coins (reached as _crtl->FreeCoinsControl()), both
// offered by buttons of the main screen, and the two local reminders.
//
// Timed free coins: due 11 s after start; each claim pays FREECOINS with a
// native alert (and may show an interstitial) and sets a growing wait: three
// waits of 11 s, then 2, 4, 8 ... up to 1,024 minutes. A claim pays only
// while the coins are due. The schedule is kept in the save file under
// "LOCAL_DATA_FREECOINS" as [due time in ms since 1970, step, day of the week
// it was stored on], written at every claim, so quitting and restarting the
// same day neither resets the wait nor pays again; on another day the
// schedule starts afresh.
//
// Ad coins: the offer stands 15 s after cacheInterstitial; a claim while it
// stands asks for an interstitial and pays ADCOINS at once, whether an ad
// shows or not; the offer comes back 15 s later.
//
// Reminders: at start and on every activation all pending reminders are
// cancelled (and the come-back reminder set); on deactivation, while the
// free coins are not yet due, one is set for the due time.
//
// In review mode no ad is asked for; the full edition pays nothing here.
#include <limits>
#include <string>

#include "framework/system/JAbsControl.h"
#include "rt/core/Value.h"

namespace marbek {

class JFreeCoinsControl : public JAbsControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl", JFreeCoinsControl)

public:
    static constexpr double FIRST_WAIT_MS = 11000;
    static constexpr int FIRST_STEP = -3;
    static constexpr int LAST_STEP = 10;
    static constexpr double AD_OFFER_DELAY_MS = 15000;
    static constexpr double AD_RECACHE_DELAY_MS = 30000;

    // Reads the saved schedule, then cancels the pending reminders and
    // listens for the application's activation and deactivation.
    virtual void initFreeCoins();
    // Prepares the first ad-coins offer (the main screen calls it once).
    virtual void addEvent();

    // Claims the ad coins; nothing while no offer stands.
    virtual void getAdFreeCoins();
    // Claims the timed free coins; nothing while they are not due.
    virtual void getTimeFreeCoins();

    // Milliseconds until the free coins are due (negative once they are).
    double timeFreeCoinsTime() const;
    bool isAdFreeCoins() const { return _adFreeCoins; }
    // True once the due time has passed.
    bool isTimeFreeCoins() const;

    // The schedule's step and due time (ms since 1970), as they stand.
    int timeFreeCoinsIndex() const { return _timeFreeCoinsIndex; }
    double dueTime() const { return _timeFreeCoins; }

    // The wait that follows a claim which left the schedule at step t_index.
    static double waitAfterStep(int t_index);

private:
    void cacheInterstitial(const rt::Value& t_evt = rt::Value::null());
    void event_active(const rt::Value& evt = rt::Value::null());
    void event_deactive(const rt::Value& evt);
    void event_adLoadedReady(const rt::Value& evt = rt::Value::null());
    void event_adClosed(const rt::Value& evt);

    // Takes the saved schedule when it is today's and sound; false otherwise.
    bool restoreSchedule(const rt::Value& saved, double now);
    void store();
    void alert(const char* t_message, int t_coins);
    void requestAd();

    bool _adFreeCoins = false;
    int _timeFreeCoinsIndex = FIRST_STEP;
    double _timeFreeCoins = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace marbek
