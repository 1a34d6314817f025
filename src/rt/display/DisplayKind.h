#pragma once
// What a display object is, for the questions the renderer and the stage's
// timeline step ask of every object in every frame. A dynamic_cast that fails walks the class's bases
// comparing class names; here each class is classified once, by its
// type_info, and later questions are a lookup.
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
    bool bitmap = false, shape = false, text = false, button = false, container = false, sprite = false, movieClip = false;
};

DisplayKind kindOf(const DisplayObject& o);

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
