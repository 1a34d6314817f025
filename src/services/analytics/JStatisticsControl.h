#pragma once
// Statistics pings: a GET of a counter file with a random query (so that no
// cache answers), whose answer is ignored. One daily-active ping at every
// start; the campaign banner and the ad wall ping on their taps.
//
// No retry, no queue: a failed ping is traced and forgotten.
#include <string>

#include "framework/system/JAbsControl.h"

namespace marbek {

class JStatisticsControl : public JAbsControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl", JStatisticsControl)

public:
    // The counter files' full URLs (from JURLDatas, as they stand when the
    // controller is made).
    JStatisticsControl();

    const std::string TYPE_DAU;
    const std::string TYPE_INTERSTITIAL;
    const std::string TYPE_BANNER;

    // Pings the daily-active counter.
    virtual void initStatistics();
    // One GET of t_type + "?" + a fresh random number in [0, 1).
    virtual void post(const std::string& t_type);
};

}  // namespace marbek
