#pragma once
// The game's interface pieces, drawn in one visual language: rounded glossy
// buttons in candy colours with white pictograms, cream panels with a pink
// rim and a title ribbon, coin pills, price tags, stars and stamps.
#include <string>
#include <vector>

#include "paint/Canvas.h"
#include "rt/files/LibraryFormat.h"

namespace artgen::ui {

// Theme colours.
inline constexpr uint32_t kPink = 0xff7aa8, kPinkDeep = 0xe8508a, kLavender = 0xb58cf2, kLavenderDeep = 0x8a5fd6;
inline constexpr uint32_t kMint = 0x5fd3b3, kMintDeep = 0x2fae8e, kSky = 0x6ec3f5, kSkyDeep = 0x3a95d6;
inline constexpr uint32_t kGold = 0xffc845, kGoldDeep = 0xe89a12, kCoral = 0xff8a6e, kCoralDeep = 0xe55a45;
inline constexpr uint32_t kCream = 0xfff8f1, kText = 0x6b3a4e, kGrey = 0xb9b4c2, kGreyDeep = 0x8d879a;

enum class Picto {
    Hanger, Bag, Scroll, Trophy, Landscape, Gear, Camera, Note, NoteOff, Share, Reset, Back, Check, Cross,
    Tv, Gift, Chat, Ring, Globe, Plane, People, Photo, Coin, Lock, More, Star,
};

void pictogram(cairo_t* cr, Picto p, double cx, double cy, double size, uint32_t colour);

struct Candy {
    uint32_t top, bottom, rim;
};
inline constexpr Candy kCandyPink{0xffa3c4, kPinkDeep, 0xc93a72};
inline constexpr Candy kCandyLavender{0xd2b6ff, kLavenderDeep, 0x6f45b8};
inline constexpr Candy kCandyMint{0x8ff0d2, kMintDeep, 0x218a70};
inline constexpr Candy kCandySky{0xa6dcff, kSkyDeep, 0x2a74ad};
inline constexpr Candy kCandyGold{0xffe38a, kGoldDeep, 0xb87400};
inline constexpr Candy kCandyCoral{0xffb4a2, kCoralDeep, 0xb83c2c};
inline constexpr Candy kCandyGrey{0xe4e1ea, kGreyDeep, 0x6f6a7c};

// A pill button with a label (and an optional pictogram at its left).
Surface pillButton(const std::string& label, int w, int h, Candy c, bool withPicto = false, Picto p = Picto::Check,
                   double textSize = 0);
// A round button with a pictogram and a caption under it (caption may be empty).
Surface roundButton(Picto p, int diameter, Candy c, const std::string& caption, int captionW = 0);
// The pressed state of a button picture: darker and sunk by two pixels.
Surface pressed(const Surface& up);

// A dialog panel with a title ribbon (empty title: none).
Surface panel(int w, int h, const std::string& title);
// A title ribbon.
Surface ribbon(const std::string& title, int w, int h, Candy c);
// A coin pill for showing a balance (the number is a text field on top).
Surface coinPill(int w, int h);
// A price tag (coin at the left; the number is a text field).
Surface priceTag(int w, int h);
// An "owned" ribbon.
Surface ownedMark(int w, int h);
// A row of `total` stars, the first `lit` of them gold.
Surface starRow(int lit, int total, double size, double gap);
// A rubber stamp with a word, slightly tilted.
Surface stamp(const std::string& word, int w, int h, uint32_t colour);
// A full-screen dim layer for dialogs.
std::vector<rt::lib::ShapeCommand> dimShape(double alpha = 0.45);
// A soft radial glow ring for highlighting a button.
Surface glowRing(int w, int h, uint32_t colour);

}  // namespace artgen::ui
