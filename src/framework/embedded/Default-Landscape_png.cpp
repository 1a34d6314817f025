/*
 * Ties the landscape launch picture's catalogue name to EmbeddedImage's per-path decode cache, for
 * both the bitmap and the bare pixels.
 */
#include "framework/embedded/Default-Landscape_png.h"

#include "art/Catalogue.h"

namespace marbek {

rt::BitmapDataPtr Default_Landscape_png::pixels() { return EmbeddedImage::pixelsOf(std::string(art::kImageDefaultLandscape)); }

Default_Landscape_png::Default_Landscape_png() : EmbeddedImage(std::string(art::kImageDefaultLandscape)) {}

}  // namespace marbek
