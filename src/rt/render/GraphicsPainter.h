#pragma once
// Replays a Graphics command list into a cairo context whose matrix maps the
// drawing's space to the target.
//
// How the list is read: the pen starts at (0, 0). A fill collects outlines
// from its beginFill (or beginBitmapFill) to its endFill, the next fill or the
// end of the list, and is painted even-odd (overlaps leave holes), each
// outline closed. The lines drawn meanwhile are stroked over the fill, each
// piece with the line style it was drawn with. A line of thickness 0 is one
// device pixel wide; line scale mode "none" keeps the thickness in device
// pixels whatever the matrix.
#include <cairo.h>

#include "rt/display/Graphics.h"

namespace rt {

void paintGraphics(cairo_t* cr, const Graphics& graphics);

// True when the list paints bitmaps (whose pixels may change under a cache).
bool graphicsUsesBitmaps(const Graphics& graphics);

}  // namespace rt
