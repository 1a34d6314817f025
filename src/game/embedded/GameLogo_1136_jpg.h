#pragma once
// The program's own picture: the splash logo of tall screens (640 x 1136).
#include <memory>

#include "art/Catalogue.h"
#include "framework/embedded/EmbeddedImage.h"

namespace marbek {

class GameLogo_1136_jpg : public EmbeddedImage {
public:
    GameLogo_1136_jpg() : EmbeddedImage(std::string(art::kImageLogo1136)) {}
    static std::shared_ptr<GameLogo_1136_jpg> make() { return std::make_shared<GameLogo_1136_jpg>(); }
    std::string className() const override { return "GameLogo_1136_jpg"; }
};

}  // namespace marbek
