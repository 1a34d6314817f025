#pragma once
// A small library that uses every feature of the format: a bitmap, a sound,
// a clip with two labelled frames, nested named children, a private symbol, a
// sprite drawn with shapes, a button with four states, text fields, colour
// transforms, filters, a mask and a root clip.
#include <cstring>
#include <vector>

#include "rt/pictures/ImageCodec.h"
#include "rt/files/LibraryFormat.h"

namespace marbek::testing {

inline std::vector<uint8_t> tinyWav() {
    // RIFF/WAVE header with an empty data chunk: enough for a library entry.
    std::vector<uint8_t> w(44, 0);
    auto put = [&](size_t at, const char* s) { std::memcpy(&w[at], s, 4); };
    auto u32 = [&](size_t at, uint32_t v) { std::memcpy(&w[at], &v, 4); };
    auto u16 = [&](size_t at, uint16_t v) { std::memcpy(&w[at], &v, 2); };
    put(0, "RIFF");
    u32(4, 36);
    put(8, "WAVE");
    put(12, "fmt ");
    u32(16, 16);
    u16(20, 1);
    u16(22, 1);
    u32(24, 22050);
    u32(28, 44100);
    u16(32, 2);
    u16(34, 16);
    put(36, "data");
    u32(40, 0);
    return w;
}

inline rt::lib::Library sampleLibrary() {
    using namespace rt::lib;
    Library lib;
    lib.addBitmap("Banner", rt::image::encodePng(rt::image::solid(16, 4, 0xFF3366CC)));
    lib.addBitmap("icon_1_0001", rt::image::encodeJpeg(rt::image::solid(8, 8, 0xFF00FF00), 80));
    lib.addSoundSymbol("S_Btn_Down", SoundFormat::Wav, tinyWav());

    TextSpec money;
    money.text = "100";
    money.width = 80;
    money.format.size = 20;
    money.format.color = 0xFFCC00;
    money.format.bold = true;
    money.format.align = "right";

    // A private clip: the animated part inside a named child.
    lib.addClip("Glow", {Frame{{}, {Placement::shapeOf(1, "", {ShapeCommand::beginFill(0xFFFFFF, 0.5), ShapeCommand::drawCircle(0, 0, 10), ShapeCommand::endFill()})}, false},
                         Frame{{}, {Placement::shapeOf(1, "", {ShapeCommand::beginFill(0xFFFFFF, 0.2), ShapeCommand::drawCircle(0, 0, 14), ShapeCommand::endFill()})}, true}},
                false);
    lib.addSprite("MoreGames", {Placement::instance(1, "mc", "Glow"), Placement::instance(2, "btn_moregamesEff", "Glow", Matrix2D::translate(3, 4))}, false);

    Placement up = Placement::shapeOf(1, "", {ShapeCommand::beginFill(0x3366CC), ShapeCommand::drawRoundRect(0, 0, 100, 40, 10, 10), ShapeCommand::endFill()});
    Placement down = up;
    down.shape[0] = ShapeCommand::beginFill(0x224488);
    lib.addButton("BtnItem_1", {up}, {up}, {down}, {up});

    Placement panelShape = Placement::shapeOf(
        1, "bg",
        {ShapeCommand::lineStyle(2, 0x000000, 1),
         ShapeCommand::beginGradientFill(false, {0xFF0000, 0x0000FF}, {1, 0.5}, {0, 255}, Matrix2D{0.1, 0, 0, 0.1, 50, 50}),
         ShapeCommand::moveTo(0, 0), ShapeCommand::lineTo(100, 0), ShapeCommand::curveTo(120, 50, 100, 100),
         ShapeCommand::drawEllipse(10, 10, 20, 30), ShapeCommand::drawRect(0, 0, 100, 100), ShapeCommand::beginBitmapFill(0),
         ShapeCommand::endFill()});
    lib.addSprite("Panel", {panelShape});

    Placement moneyText = Placement::textField(3, "moneyText", money, Matrix2D::translate(500, 20));
    Placement shop = Placement::instance(2, "btn_shop", "BtnItem_1", Matrix2D{1.5, 0, 0, 1.5, 10, 20});
    shop.alpha = 0.75;
    shop.filters.push_back({FilterKind::Glow, {0xFFFF00, 1, 6, 6, 2, 1, 0, 0}});
    Placement more = Placement::instance(4, "btn_moregames", "MoreGames");
    more.hasColorTransform = true;
    more.colorTransform.redOffset = 40;
    Placement banner = Placement::instance(1, "banner", "Banner");
    banner.smoothing = true;
    Placement maskShape = Placement::shapeOf(5, "clip", {ShapeCommand::drawRect(0, 0, 640, 960)});
    banner.mask = "clip";
    Placement hidden = Placement::instance(6, "notMoney", "Panel");
    hidden.visible = false;
    lib.addClip("GameView", {Frame{{"on"}, {banner, shop, moneyText, more, maskShape, hidden}, false},
                             Frame{{"off"}, {banner, shop, moneyText, maskShape}, true}});

    lib.addClip("Root", {Frame{{}, {Placement::instance(1, "game", "GameView")}, false}}, false);
    lib.root = "Root";
    return lib;
}

// A WAV file of `dataBytes` bytes of silence.
inline std::vector<uint8_t> silentWav(uint32_t dataBytes) {
    std::vector<uint8_t> w = tinyWav();
    const uint32_t riff = 36 + dataBytes;
    std::memcpy(&w[4], &riff, 4);
    std::memcpy(&w[40], &dataBytes, 4);
    w.resize(w.size() + dataBytes, 0);
    return w;
}

// The sample library with a long silent sound: a body of `bodyBytes` and
// more that deflates to a few kilobytes.
inline rt::lib::Library largeLibrary(uint32_t bodyBytes) {
    rt::lib::Library lib = sampleLibrary();
    lib.addSoundSymbol("S_Silence", rt::lib::SoundFormat::Wav, silentWav(bodyBytes));
    return lib;
}

// The library file `file` with the header's declared body size replaced.
inline std::vector<uint8_t> withDeclaredBody(std::vector<uint8_t> file, uint32_t bodyBytes) {
    std::memcpy(&file[8], &bodyBytes, 4);
    return file;
}

}  // namespace marbek::testing
