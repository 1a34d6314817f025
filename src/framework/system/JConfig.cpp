/*
 * Defines the four start-up variables and returns them to their load values on each reset.
 */
#include "framework/system/JConfig.h"

#include "rt/system/ResetStatic.h"

namespace marbek {

int JConfig::MANUFACTURER = 0;
int JConfig::STAGE_WIDTH = 960;
int JConfig::STAGE_HEIGTH = 640;
double JConfig::STAGE_ASPECT_RATIO = std::numeric_limits<double>::quiet_NaN();

void JConfig::resetToLoadValues() {
    MANUFACTURER = 0;
    STAGE_WIDTH = 960;
    STAGE_HEIGTH = 640;
    STAGE_ASPECT_RATIO = std::numeric_limits<double>::quiet_NaN();
}

namespace {

// Hooks resetToLoadValues to the loop's reset in the same way GameEntry.cpp empties its hooks.
const rt::ResetStatic resetsConfig{&JConfig::resetToLoadValues};

}  // namespace

}  // namespace marbek
