#pragma once
// Static configuration every subsystem reads. The constants are fixed; the four
// variables are written once during start-up, when the platform controller has
// measured the screen, and only read afterwards.
#include <limits>

namespace marbek {

class JConfig {
public:
    JConfig() = delete;  // a static table, never made

    static constexpr bool DEBUG = false;
    static constexpr const char* VERSION = "V1.0.6";
    static constexpr const char* VIEW_MODE = "gfx";
    static constexpr int STAGE_FRAME = 60;
    static constexpr double IS_HD = 2;
    static constexpr int IS_WD = 1;
    static constexpr int MANUFACTURER_IOS = 1;
    static constexpr int MANUFACTURER_ANDROID = 2;
    static constexpr int MANUFACTURER_WINDOWS = 3;

    // The four variables are defined in JConfig.cpp, beside their reset, so
    // that whatever reads them links the reset too.
    // Platform code of this run (one of the three above after start-up).
    static int MANUFACTURER;
    // The fitted screen rectangle. The values at load (960 x 640) are the
    // reference proportion the fitting reads before it overwrites them.
    static int STAGE_WIDTH;
    static int STAGE_HEIGTH;
    // 4 selects the 640 x 1136 design frame, 3 the 640 x 960 one.
    static double STAGE_ASPECT_RATIO;

    // Back to the values at load; every reset of the loop (a fresh start of
    // the system) does it.
    static void resetToLoadValues();
};

}  // namespace marbek
