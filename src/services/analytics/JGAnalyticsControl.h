#pragma once
// Web-style analytics: one screen view per start, "GameID:" + the game id, on
// the tracker named by the game id, with the settings' "flurryId" as the
// bridge's default tracking id. No other hit is sent.
#include "framework/system/JAbsControl.h"

namespace marbek {

class JGAnalyticsControl : public JAbsControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl", JGAnalyticsControl)

public:
    // Sends the screen view on iOS and Android. The bridge raises an error
    // when its extension is missing (or on a second creation); that error is
    // reported on standard error and start-up goes on with the next service.
    virtual void initGAnalytics();
};

}  // namespace marbek
