#pragma once
// Connects the display list to the media layer: text fields measure with real
// fonts, BitmapData.draw uses the renderer, BitmapData.encode the image
// codecs, and the sound symbols of art libraries become Sounds. Installed by the
// bootstrap, and again by every reset of the loop (Loop::resetForTests).
namespace rt {

void installMediaHooks();

}  // namespace rt
