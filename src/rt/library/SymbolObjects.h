#pragma once
// What the symbol classes of an art library build. Symbol classes are open:
// their instances take properties of their own by name, like movie clips.
#include <string>

#include "rt/display/BitmapData.h"
#include "rt/display/SimpleButton.h"
#include "rt/display/Sprite.h"

namespace rt {

class SymbolSprite : public Sprite {
public:
    bool isDynamic() const override { return true; }
};

class SymbolButton : public SimpleButton {
public:
    using SimpleButton::SimpleButton;
    bool isDynamic() const override { return true; }
};

class SymbolBitmapData : public BitmapData {
public:
    using BitmapData::BitmapData;
    bool isDynamic() const override { return true; }
};

}  // namespace rt
