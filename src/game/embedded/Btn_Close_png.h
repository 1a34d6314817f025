#pragma once
// The program's own picture: the close button of the campaign pictures.
#include <memory>

#include "art/Catalogue.h"
#include "framework/embedded/EmbeddedImage.h"

namespace marbek {

class Btn_Close_png : public EmbeddedImage {
public:
    Btn_Close_png() : EmbeddedImage(std::string(art::kImageBtnClose)) {}
    static std::shared_ptr<Btn_Close_png> make() { return std::make_shared<Btn_Close_png>(); }
    std::string className() const override { return "Btn_Close_png"; }
};

}  // namespace marbek
