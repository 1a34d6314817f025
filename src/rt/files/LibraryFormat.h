#pragma once
// The art library file: the project's own format for the pictures, buttons,
// clips and sounds that the game looks up by symbol name. docs/library-format.md
// describes the bytes. This header brings the whole format; each part has its
// own header beside it:
//   LibraryModel.h   the in-memory model and its builders,
//   ImageHeader.h    the format and size of a PNG or JPEG from its header,
//   LibraryChecks.h  the checks every library passes, written or read,
//   LibraryWriter.h  the build-time writer,
//   LibraryReader.h  the runtime's reader.
//
// A library holds
//  - images (PNG or JPEG files, kept as they are) and sounds (WAV or OGG files);
//  - symbols, each with a unique name and a kind:
//      Bitmap     an image at its size (the class builds bitmap data),
//      Button     four states (up, over, down, hit), each a list of children,
//      MovieClip  frames with labels, each frame the full list of its children,
//      Sprite     one list of children,
//      Sound      a sound;
//    an exported symbol becomes a class in the shared class domain, a private
//    one only serves as a part of other symbols;
//  - a root clip (the library's main timeline), built when the library loads.
//
// A child placement names its depth, its instance name (how the game reaches
// it), what it is (an instance of a symbol, a vector shape given as drawing
// commands, or a text field with its format and text), its matrix, alpha,
// visibility and, optionally, a colour transform, filters and a mask (the
// instance name of a sibling on the same frame).
//
// Frames list every child present on them. A child on consecutive frames with
// the same depth, name and content is the same instance moving on, so a clip
// keeps its state (its own frame, properties set by the game) across frames.
//
// The reader trusts nothing: it checks the magic, the version, the checksum,
// every count against the bytes left, every index and symbol reference, the
// arguments of every drawing command, refuses symbols that contain themselves
// and symbols that would expand to an absurd number of display objects. Any
// fault is a LibraryFormatError naming it.
#include "rt/files/ImageHeader.h"
#include "rt/files/LibraryChecks.h"
#include "rt/files/LibraryModel.h"
#include "rt/files/LibraryReader.h"
#include "rt/files/LibraryWriter.h"
