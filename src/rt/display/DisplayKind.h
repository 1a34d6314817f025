#pragma once
// What a display object is, for the questions the renderer and the stage's
// timeline step ask of every object in every frame. A dynamic_cast that fails walks the class's bases
// comparing class names; here each class is classified once, by its
// type_info, and later questions are a lookup.
#include <cstdint>
#include <typeinfo>

#include "rt/display/DisplayObject.h"

namespace rt {

class Bitmap;
class Shape;
class TextField;
class SimpleButton;
class DisplayObjectContainer;
class Sprite;
class MovieClip;

struct DisplayKind {
    // The flags kept on each object, one per question below.
    enum Bits : uint8_t {
        kKnown = 1, kBitmap = 2, kShape = 4, kText = 8, kButton = 16, kContainer = 32, kSprite = 64, kMovieClip = 128
    };
    bool bitmap = false, shape = false, text = false, button = false, container = false, sprite = false, movieClip = false;
};

// The kind's flags for the object's class, worked out from the class (a
// lookup once the class has been seen). Never zero.
uint8_t classifyDisplayKind(const DisplayObject& o);

// Asked of every object several times a frame, so the answer kept on the
// object is read here, inline. An object's class never changes once it is
// made (asked during construction it would be a base's answer; no
// constructor asks).
inline uint8_t kindBitsOf(const DisplayObject& o) {
    uint8_t bits = o.kindBits_.load(std::memory_order_relaxed);
    if (!bits) [[unlikely]] {
        bits = classifyDisplayKind(o);
        o.kindBits_.store(bits, std::memory_order_relaxed);
    }
    return bits;
}

inline DisplayKind kindOf(const DisplayObject& o) {
    const uint8_t bits = kindBitsOf(o);
    DisplayKind k;
    k.bitmap = bits & DisplayKind::kBitmap;
    k.shape = bits & DisplayKind::kShape;
    k.text = bits & DisplayKind::kText;
    k.button = bits & DisplayKind::kButton;
    k.container = bits & DisplayKind::kContainer;
    k.sprite = bits & DisplayKind::kSprite;
    k.movieClip = bits & DisplayKind::kMovieClip;
    return k;
}

// The object as T when it is one (T among the classes above), else null.
template <class T>
const T* displayAs(const DisplayObject& o);
template <> const Bitmap* displayAs<Bitmap>(const DisplayObject& o);
template <> const Shape* displayAs<Shape>(const DisplayObject& o);
template <> const TextField* displayAs<TextField>(const DisplayObject& o);
template <> const SimpleButton* displayAs<SimpleButton>(const DisplayObject& o);
template <> const DisplayObjectContainer* displayAs<DisplayObjectContainer>(const DisplayObject& o);
template <> const Sprite* displayAs<Sprite>(const DisplayObject& o);
template <> const MovieClip* displayAs<MovieClip>(const DisplayObject& o);
template <class T>
T* displayAs(DisplayObject& o) {
    return const_cast<T*>(displayAs<T>(static_cast<const DisplayObject&>(o)));
}

}  // namespace rt
