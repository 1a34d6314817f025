#pragma once
// Small art libraries written by the tests, each holding just what one
// behaviour needs.
#include <string>
#include <vector>

#include "GameFixture.h"
#include "rt/files/LibraryFormat.h"

namespace marbek::testing {

inline std::vector<rt::lib::ShapeCommand> box(double w, double h, uint32_t colour) {
    using C = rt::lib::ShapeCommand;
    return {C::beginFill(colour), C::drawRect(0, 0, w, h), C::endFill()};
}

// "1_UI.swf" with "ProbeView": the buttons "btn_yes" at (100, 100) and
// "btn_no" at (300, 100), each 100 x 60, and the clip button "btn_clip" at
// (100, 400) whose child clip "inner" covers it.
inline rt::lib::Library probeUiLibrary() {
    using namespace rt::lib;
    Library lib;
    auto face = [](uint32_t c) { return std::vector<Placement>{Placement::shapeOf(1, "", box(100, 60, c))}; };
    lib.addButton("ProbeButton", face(0x00AA00), face(0x00CC00), face(0x008800), face(0x000000));
    lib.addSprite("InnerFace", {Placement::shapeOf(1, "", box(100, 60, 0xAA0000))});
    Frame inner;
    inner.children = {Placement::instance(1, "face", "InnerFace")};
    lib.addClip("InnerClip", {inner}, false);
    Frame clipButton;
    clipButton.children = {Placement::instance(1, "inner", "InnerClip")};
    lib.addClip("ClipButton", {clipButton}, false);
    Frame f;
    f.children = {Placement::shapeOf(1, "", box(640, 960, 0x202020)),
                  Placement::instance(2, "btn_yes", "ProbeButton", Matrix2D::translate(100, 100)),
                  Placement::instance(3, "btn_no", "ProbeButton", Matrix2D::translate(300, 100)),
                  Placement::instance(4, "btn_clip", "ClipButton", Matrix2D::translate(100, 400))};
    lib.addClip("ProbeView", {f});
    return lib;
}

// "4_Sound.swf" with the sounds of those names.
inline rt::lib::Library soundLibrary(const std::vector<std::string>& names) {
    rt::lib::Library lib;
    for (const auto& n : names) lib.addSoundSymbol(n, rt::lib::SoundFormat::Wav, tinyWav());
    return lib;
}

// "5_Bg.swf" with "BgView" of `frames` frames, each a box of its own colour.
inline rt::lib::Library backgroundLibrary(int frames) {
    using namespace rt::lib;
    Library lib;
    std::vector<Frame> fs;
    for (int i = 0; i < frames; ++i) {
        Frame f;
        f.children = {Placement::shapeOf(1, "bg" + std::to_string(i + 1), box(640, 1136, 0x101010u * uint32_t(i + 1)))};
        fs.push_back(f);
    }
    lib.addClip("BgView", fs);
    return lib;
}

// "1_UI.swf" with an effect clip "Effect_Buy" of `frames` frames that loops
// when nothing stops it, and a one-frame "Effect_Photo".
inline rt::lib::Library effectLibrary(int frames) {
    using namespace rt::lib;
    Library lib;
    std::vector<Frame> fs;
    for (int i = 0; i < frames; ++i) {
        Frame f;
        f.children = {Placement::shapeOf(1, "spark", box(10 + i, 10, 0xFFFF00))};
        fs.push_back(f);
    }
    lib.addClip("Effect_Buy", fs);
    Frame flash;
    flash.children = {Placement::shapeOf(1, "flash", box(320, 480, 0xFFFFFF))};
    lib.addClip("Effect_Photo", {flash});
    return lib;
}

}  // namespace marbek::testing
