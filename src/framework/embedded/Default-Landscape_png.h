#pragma once
// The landscape launch picture the program carries itself
// (assets/Default-Landscape.png beside the program); nothing shows it, the
// document only keeps its class at hand.
#include <memory>
#include <string>

#include "framework/embedded/EmbeddedImage.h"

namespace marbek {

class Default_Landscape_png : public EmbeddedImage {
public:
    // Pixel snapping "auto", smoothing off. A file that cannot be read leaves
    // the bitmap empty and says which on standard error.
    Default_Landscape_png();
    static std::shared_ptr<Default_Landscape_png> make() { return std::make_shared<Default_Landscape_png>(); }
    std::string className() const override { return "Default-Landscape_png"; }

    // The decoded picture of the current asset folder; null when unreadable.
    static rt::BitmapDataPtr pixels();
};

}  // namespace marbek
