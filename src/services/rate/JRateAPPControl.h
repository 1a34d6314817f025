#pragma once
// The rate prompt: at most once per start, and not before a day after the
// first start, a native two-button alert asks the player to rate the game.
// The first button opens the store's review page (and the question is never
// asked again); the second puts it off by a day.
//
// Its memory is the save record "LOCAL_DATA_REATAPP" = {rate: Boolean,
// date: ms since 1970 from which the prompt is due}. A record that cannot be
// written is reported on standard error; the answer still holds for this run.
#include <limits>

#include "framework/system/JAbsControl.h"

namespace marbek {

class JRateAPPControl : public JAbsControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl", JRateAPPControl)

public:
    static constexpr double ONE_DAY = 86400000;
    // How long into the run the prompt waits.
    static constexpr double PROMPT_DELAY = 30000;

    // Reads (or, at the first start, writes) the record and arms the prompt
    // when it is due.
    virtual void initRateAPP();

    bool isRate() const { return _isRate; }
    double date() const { return _date; }

private:
    virtual void showReat();
    virtual void onClickAlert(int value);
    void store();

    bool _isRate = false;
    double _date = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace marbek
