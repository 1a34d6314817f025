#pragma once
// The six art libraries, each assembled from the drawings in paint/ into the
// library model the runtime loads. Every symbol the catalogue lists is here
// under its name, with its kind, size, frames and named children.
#include "rt/files/LibraryFormat.h"

namespace artgen {

rt::lib::Library buildUi0Library();    // 0_UI.swf: title pictures, banner, type buttons
rt::lib::Library buildUi1Library();    // 1_UI.swf: the 17 views
rt::lib::Library buildModelLibrary();  // 2_Model.swf: the model clip with one clip per clothing layer
rt::lib::Library buildIconLibrary();   // 3_Icon.swf: 320 icons
rt::lib::Library buildSoundLibrary();  // 4_Sound.swf: music and sounds
rt::lib::Library buildBgLibrary();     // 5_Bg.swf: the background clip

struct ArtSet {
    rt::lib::Library ui0, ui1, model, icon, sound, bg;
};
ArtSet buildAll();

}  // namespace artgen
