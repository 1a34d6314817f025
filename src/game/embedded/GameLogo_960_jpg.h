#pragma once
// The program's own picture: the splash logo of 3:2 screens (640 x 960).
#include <memory>

#include "art/Catalogue.h"
#include "framework/embedded/EmbeddedImage.h"

namespace marbek {

class GameLogo_960_jpg : public EmbeddedImage {
public:
    GameLogo_960_jpg() : EmbeddedImage(std::string(art::kImageLogo960)) {}
    static std::shared_ptr<GameLogo_960_jpg> make() { return std::make_shared<GameLogo_960_jpg>(); }
    std::string className() const override { return "GameLogo_960_jpg"; }
};

}  // namespace marbek
