#pragma once
// Decides what happens to the older tweens of a target when a new tween
// animates some of the same properties. Mode 1 is applied by the tween at
// construction; modes 2 to 5 here, when the new tween initialises (its first
// render with something to draw).
#include <memory>
#include <vector>

#include "tween/NamedMap.h"
#include "tween/Tween.h"

namespace tween {

class OverwriteManager {
public:
    static constexpr double version = 6.1;
    static constexpr int NONE = 0;           // all tweens run side by side
    static constexpr int ALL_IMMEDIATE = 1;  // all others disabled at construction
    static constexpr int AUTO = 2;           // overlapping ones lose the new tween's properties
    static constexpr int CONCURRENT = 3;     // overlapping ones are disabled
    static constexpr int ALL_ONSTART = 4;    // all others disabled at initialisation
    static constexpr int PREEXISTING = 5;    // those listed before the new tween are disabled

    // The manager's settings; Tween::overwriteManager points here once init has run.
    static inline OverwriteRecord record{0, false, true};
    // The default mode of new tweens and whether the manager is in charge.
    static inline int& mode = record.mode;
    static inline bool& enabled = record.enabled;

    static int init(int defaultMode = AUTO);

    // Applies `mode` to the siblings of `tween` (targetTweens includes the
    // tween itself); props are the names the new tween animates. Answers true
    // when a sibling that lost properties or was disabled had a plug-in
    // reporting activeDisable.
    static bool manageOverwrites(Tween& tween, const NameList& props, const std::vector<TweenPtr>& targetTweens,
                                 int mode);

    // True when the tween or a timeline above it is paused.
    static bool getGlobalPaused(const TweenCore& tween);
};

}  // namespace tween
