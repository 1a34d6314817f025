/*
 * Classifies a display object's concrete class into kind flags, once per class per thread, and
 * gives typed views of an object from those flags. kindBitsOf keeps the result on the object and
 * calls into classify only when that is still zero. The displayAs specialisations then turn a flag
 * test into a static_cast, with no dynamic_cast after the first look at a class.
 */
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
    // kKnown makes the result nonzero even for a class matching none of the types, so kindBitsOf
    // never reclassifies it.
    uint8_t bits = kKnown;
    if (dynamic_cast<const Bitmap*>(&o)) bits |= kBitmap;
    if (dynamic_cast<const Shape*>(&o)) bits |= kShape;
    if (dynamic_cast<const TextField*>(&o)) bits |= kText;
    if (dynamic_cast<const SimpleButton*>(&o)) bits |= kButton;
    // The tests are independent and cumulative. Example: a MovieClip that derives from Sprite and
    // DisplayObjectContainer gets kKnown | kContainer | kSprite | kMovieClip = 225.
    if (dynamic_cast<const DisplayObjectContainer*>(&o)) bits |= kContainer;
    if (dynamic_cast<const Sprite*>(&o)) bits |= kSprite;
    if (dynamic_cast<const MovieClip*>(&o)) bits |= kMovieClip;
    return known.emplace(type, bits).first->second;
}

}  // namespace

uint8_t classifyDisplayKind(const DisplayObject& o) { return classify(o); }

namespace {

// The object as T when its kind has T's flag.
template <class T>
const T* as(const DisplayObject& o, uint8_t flag) {
    // The static_cast relies on the flag having been set only after a dynamic_cast to T succeeded
    // for this object's class.
    return (kindBitsOf(o) & flag) ? static_cast<const T*>(&o) : nullptr;
}

}  // namespace

template <> const Bitmap* displayAs<Bitmap>(const DisplayObject& o) { return as<Bitmap>(o, DisplayKind::kBitmap); }
template <> const Shape* displayAs<Shape>(const DisplayObject& o) { return as<Shape>(o, DisplayKind::kShape); }
template <> const TextField* displayAs<TextField>(const DisplayObject& o) {
    return as<TextField>(o, DisplayKind::kText);
}
template <> const SimpleButton* displayAs<SimpleButton>(const DisplayObject& o) {
    return as<SimpleButton>(o, DisplayKind::kButton);
}
template <> const DisplayObjectContainer* displayAs<DisplayObjectContainer>(const DisplayObject& o) {
    return as<DisplayObjectContainer>(o, DisplayKind::kContainer);
}
template <> const Sprite* displayAs<Sprite>(const DisplayObject& o) { return as<Sprite>(o, DisplayKind::kSprite); }
template <> const MovieClip* displayAs<MovieClip>(const DisplayObject& o) {
    return as<MovieClip>(o, DisplayKind::kMovieClip);
}

}  // namespace rt
