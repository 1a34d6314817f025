#pragma once
// Small art libraries written with the library writer, for tests that load a
// library without the whole generated art (see LoadedArt.h for that).
#include <string>
#include <vector>

#include "rt/pictures/ImageCodec.h"
#include "rt/files/LibraryFormat.h"

namespace marbek::testing {

using rt::lib::Frame;
using rt::lib::Placement;
using rt::lib::ShapeCommand;

inline Placement dot(uint16_t depth, uint32_t color) {
    return Placement::shapeOf(depth, "", {ShapeCommand::beginFill(color), ShapeCommand::drawCircle(0, 0, 5),
                                          ShapeCommand::endFill()});
}

// A model library in the shape the game expects: the root clip's first child
// is the model clip, whose children are clips of several frames (frame 1
// empty, frame k an item) and one plain shape. Symbol names carry a prefix so
// that libraries of different tests do not collide in the shared domain.
inline rt::lib::Library modelLibrary(const std::string& prefix) {
    rt::lib::Library lib;
    for (const char* part : {"hair", "dress"}) {
        std::vector<Frame> frames;
        frames.push_back(Frame{});
        frames.push_back(Frame{{}, {dot(1, 0xCC3366)}, false});
        frames.push_back(Frame{{}, {dot(1, 0x3366CC)}, false});
        lib.addClip(prefix + "m_" + part, frames, false);
    }
    lib.addClip(prefix + "ModelView",
                {Frame{{},
                       {Placement::instance(1, "m_hair", prefix + "m_hair"), dot(2, 0x000000),
                        Placement::instance(3, "m_dress", prefix + "m_dress")},
                       false}});
    lib.addClip(prefix + "Root", {Frame{{}, {Placement::instance(1, "model", prefix + "ModelView"), dot(2, 0xFFFFFF)}, true}},
                false);
    lib.root = prefix + "Root";
    return lib;
}

// A user-interface library with a few exported symbols.
inline rt::lib::Library uiLibrary(const std::string& prefix) {
    rt::lib::Library lib;
    lib.addSprite(prefix + "Panel", {dot(1, 0x112233)});
    lib.addBitmap(prefix + "Icon", rt::image::encodePng(rt::image::solid(4, 4, 0xFF00FF00)));
    return lib;
}

}  // namespace marbek::testing
