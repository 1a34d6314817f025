#pragma once
// Local reminders through the notification bridge: the come-back reminder a
// day after each activation, and the free-coins reminder the free-coins
// controller sends on deactivation. No title, no recurrence, id 0.
//
// Fire times are seconds since 1970 in 64 bits here (a time past 2038 is not
// wrapped into the past); the bridge refuses what its native side cannot carry.
#include <cstdint>
#include <string>

#include "framework/system/JAbsControl.h"

namespace marbek {

class JNotificationControl : public JAbsControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl", JNotificationControl)

public:
    static constexpr int64_t ONE_DAY_SECONDS = 86400;

    // Nothing to do at start: the reminders are scheduled on activation.
    virtual void initNotification();
    // Cancels every pending reminder, then schedules the come-back reminder
    // ("notification_1") for now + one day.
    virtual void cancelLocalNotification();
    // Schedules one reminder showing message (and title) at timestamp.
    virtual void sendLocalNotification(const std::string& message, int64_t timestamp, const std::string& title);
};

}  // namespace marbek
