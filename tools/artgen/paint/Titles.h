#pragma once
// The game's name pictures: the start screen's title pictures, the banner
// under the design frame, the splash logos, and the small images the program
// carries (the close button and the landscape launch picture).
#include <vector>

#include "paint/Canvas.h"

namespace artgen {

// The start screen background, 640 wide and `h` high (960 or 1136).
Surface paintTitlePicture(int h);
// The 640 x 176 strip under the design frame on tall screens.
Surface paintBanner();
// The splash logo at a size (JPEG later, so opaque).
Surface paintSplash(int w, int h);
// A round close button.
Surface paintCloseButton(int size);

// The outfit the title pictures show.
std::vector<int> titleOutfit();

}  // namespace artgen
