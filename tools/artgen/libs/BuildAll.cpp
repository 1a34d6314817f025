/*
 * Builds the six art libraries one after another into a single ArtSet.
 */
#include "libs/Libraries.h"

namespace artgen {

ArtSet buildAll() {
    ArtSet a;
    a.ui0 = buildUi0Library();
    a.ui1 = buildUi1Library();
    a.model = buildModelLibrary();
    a.icon = buildIconLibrary();
    a.sound = buildSoundLibrary();
    a.bg = buildBgLibrary();
    return a;
}

}  // namespace artgen
