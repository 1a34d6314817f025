#include "DisplayKind.h"

#include <unordered_map>

#include "rt/display/Bitmap.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Shape.h"
#include "rt/display/SimpleButton.h"
#include "rt/display/Sprite.h"
#include "rt/display/TextField.h"

namespace rt {

namespace {

using enum DisplayKind::Bits;

uint8_t classify(const DisplayObject& o) {
    // Keyed by the type_info's address: a class seen through two copies of
    // its type_info only takes two entries, each answered correctly.
    thread_local std::unordered_map<const std::type_info*, uint8_t> known;
    const std::type_info* type = &typeid(o);
    auto it = known.find(type);
    if (it != known.end()) return it->second;
    uint8_t bits = kKnown;
    if (dynamic_cast<const Bitmap*>(&o)) bits |= kBitmap;
    if (dynamic_cast<const Shape*>(&o)) bits |= kShape;
    if (dynamic_cast<const TextField*>(&o)) bits |= kText;
    if (dynamic_cast<const SimpleButton*>(&o)) bits |= kButton;
    if (dynamic_cast<const DisplayObjectContainer*>(&o)) bits |= kContainer;
    if (dynamic_cast<const Sprite*>(&o)) bits |= kSprite;
    if (dynamic_cast<const MovieClip*>(&o)) bits |= kMovieClip;
    return known.emplace(type, bits).first->second;
}

}  // namespace

uint8_t classifyDisplayKind(const DisplayObject& o) { return classify(o); }

template <>
const Bitmap* displayAs<Bitmap>(const DisplayObject& o) {
    return kindOf(o).bitmap ? static_cast<const Bitmap*>(&o) : nullptr;
}
template <>
const Shape* displayAs<Shape>(const DisplayObject& o) {
    return kindOf(o).shape ? static_cast<const Shape*>(&o) : nullptr;
}
template <>
const TextField* displayAs<TextField>(const DisplayObject& o) {
    return kindOf(o).text ? static_cast<const TextField*>(&o) : nullptr;
}
template <>
const SimpleButton* displayAs<SimpleButton>(const DisplayObject& o) {
    return kindOf(o).button ? static_cast<const SimpleButton*>(&o) : nullptr;
}
template <>
const DisplayObjectContainer* displayAs<DisplayObjectContainer>(const DisplayObject& o) {
    return kindOf(o).container ? static_cast<const DisplayObjectContainer*>(&o) : nullptr;
}
template <>
const Sprite* displayAs<Sprite>(const DisplayObject& o) {
    return kindOf(o).sprite ? static_cast<const Sprite*>(&o) : nullptr;
}

template <>
const MovieClip* displayAs<MovieClip>(const DisplayObject& o) {
    return kindOf(o).movieClip ? static_cast<const MovieClip*>(&o) : nullptr;
}

}  // namespace rt
