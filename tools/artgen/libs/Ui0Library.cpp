// 0_UI.swf: the title pictures, the banner, and the clothing-type buttons of
// the shop (BtnItem_n) and of the wardrobe panel (Btn_ClothingType_n).
#include <cmath>

#include "art/Catalogue.h"
#include "art/Wardrobe.h"
#include "lib/Builder.h"
#include "libs/Libraries.h"
#include "paint/Body.h"
#include "paint/Titles.h"
#include "paint/UiKit.h"
#include "paint/Wearing.h"

namespace artgen {

using namespace marbek::art;

namespace {

// The picture that stands for a clothing type on its buttons.
Look emblem(int type) {
    Look l;
    l.type = type;
    // Accent defaults to white and is kept by the types whose case does not set it; any type
    // without a case keeps only its type and this accent.
    l.accent = 0xffffff;
    switch (type) {
        case kHair: l.style = style::TwinTails; l.colour = 0xf29fbd; l.accent = 0xff5a8a; break;
        case kTop: l.style = style::PuffBlouse; l.colour = 0xfff3f7; l.accent = 0xff7aa8; break;
        case kDress: l.style = style::PrincessDress; l.colour = 0xffa3c4; l.pattern = Pattern::Dots; break;
        case kSkirt: l.style = style::Tutu; l.colour = 0xc9b4e6; break;
        case kTrousers: l.style = style::Jeans; l.colour = 0x4b6ea8; break;
        case kShoes: l.style = style::Sneakers; l.colour = 0xff8fb3; l.accent = 0x8a5fd6; break;
        case kHat: l.style = style::SunHat; l.colour = 0xfbe7b0; l.accent = 0xff7aa8; break;
        case kBag: l.style = style::Handbag; l.colour = 0xb58cf2; break;
        case kAccessory: l.style = style::Pearls; l.colour = 0xfdf6ff; break;
        case kCoat: l.style = style::Trench; l.colour = 0xd9b98a; l.accent = 0x8a5a3a; break;
        default: break;
    }
    return l;
}

// Types beyond the wardrobe's ten still get a picture of their own.
void spareEmblem(cairo_t* cr, int type, double x, double y, double w, double h) {
    Saved s(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    // The shapes are drawn in a 100-unit box centred on the area and scaled by the smaller side:
    // for w = 108 and h = 120, k = 1.08.
    double k = std::min(w, h) / 100.0;
    cairo_scale(cr, k, k);
    // Type 11 draws socks; every other type that reaches this function draws mittens.
    if (type == 11) {  // striped socks
        for (double d : {-1.0, 1.0}) {
            Saved t(cr);
            cairo_translate(cr, d * 18, 0);
            cairo_move_to(cr, -12, -44);
            cairo_line_to(cr, 12, -44);
            cairo_line_to(cr, 12, 24);
            cairo_curve_to(cr, 30, 28, 30, 46, 12, 46);
            cairo_line_to(cr, -10, 46);
            cairo_curve_to(cr, -16, 46, -12, 30, -12, 24);
            cairo_close_path(cr);
            fillFabric(cr, 0xffffff, 0xff7aa8, Pattern::Stripes, 1.2);
            outline(cr, 0xff7aa8);
            // Clearing the path stops the outline of the first sock from carrying into the second;
            // Saved restores the translation.
            cairo_new_path(cr);
        }
    } else {  // mittens
        for (double d : {-1.0, 1.0}) {
            Saved t(cr);
            cairo_translate(cr, d * 22, 0);
            ellipsePath(cr, 0, -6, 20, 30);
            // -d * 18 puts the thumb on the inner side of each hand, and the body and thumb
            // ellipses are filled together.
            ellipsePath(cr, -d * 18, -4, 8, 13);
            setColour(cr, 0x6ec3f5);
            cairo_fill(cr);
            cairo_rectangle(cr, -20, 20, 40, 16);
            setColour(cr, 0xffffff);
            cairo_fill(cr);
        }
    }
}

void drawEmblem(cairo_t* cr, int type, double x, double y, double w, double h) {
    // Types up to kClothingTypes are drawn from their emblem look; higher ones use the hand-drawn
    // spares.
    if (type <= kClothingTypes) drawItemFitted(cr, emblem(type), x, y, w, h, 1.6);
    else spareEmblem(cr, type, x, y, w, h);
}

ui::Candy typeCandy(int type) {
    static const ui::Candy c[] = {ui::kCandyLavender, ui::kCandyPink, ui::kCandyCoral, ui::kCandyMint,
                                  ui::kCandySky,      ui::kCandyGold, ui::kCandyLavender, ui::kCandyCoral,
                                  ui::kCandyMint,     ui::kCandySky,  ui::kCandyPink,     ui::kCandyGold};
    // Type 1 takes the first entry, and type 13 would wrap back to it.
    return c[(type - 1) % 12];
}

// The shop's category card, 136 x 200.
Surface shopTypeCard(int type) {
    const int w = 136, h = 200;
    Surface s = newSurface(w, h);
    Ctx cr(s);
    ui::Candy c = typeCandy(type);
    // The shadow is the card's shape shifted down 5 px in translucent dark, painted before the
    // card so the card covers all of it except the lower edge.
    roundRect(cr, 4, 8, w - 8, h - 10, 22);
    setColour(cr, 0x4a1a3a, 0.2);
    cairo_fill(cr);
    roundRect(cr, 3, 3, w - 6, h - 10, 22);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    addStop(g, 0, 0xffffff);
    addStop(g, 1, lighten(c.top, 0.35));
    cairo_set_source(cr, g);
    // fill_preserve keeps the card's path so the border can be stroked on the same outline.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColour(cr, c.bottom);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    softGlow(cr, w / 2.0, 78, 56, 0xffffff, 0.9);
    // The emblem fills the top 120 px under a white glow, which leaves the bottom 60 px for the
    // label band.
    drawEmblem(cr, type, 14, 14, w - 28, 120);
    // the label band
    roundRect(cr, 10, h - 60, w - 20, 44, 14);
    cairo_pattern_t* lb = cairo_pattern_create_linear(0, h - 60, 0, h - 16);
    addStop(lb, 0, c.top);
    addStop(lb, 1, c.bottom);
    cairo_set_source(cr, lb);
    cairo_fill(cr);
    cairo_pattern_destroy(lb);
    TextLook t;
    t.size = 24;
    t.bold = true;
    t.colour = 0xffffff;
    t.outline = 2.5;
    t.outlineColour = c.rim;
    // The type name is written inside the band, outlined in the colour's rim shade.
    drawText(cr, clothingTypeName(type), 10, h - 55, w - 20, t);
    return s;
}

// The wardrobe panel's type button, 140 x 140.
Surface panelTypeButton(int type) {
    const int w = 140, h = 140;
    Surface s = newSurface(w, h);
    Ctx cr(s);
    ui::Candy c = typeCandy(type);
    // Both gradient stops are lightened from the type's colours, and the rim uses the darker
    // bottom colour.
    glossyPanel(cr, 4, 4, w - 8, h - 10, 28, lighten(c.top, 0.45), lighten(c.bottom, 0.3), c.bottom, 4);
    drawEmblem(cr, type, 22, 12, w - 44, 84);
    TextLook t;
    t.size = 22;
    t.bold = true;
    t.colour = 0xffffff;
    t.outline = 3;
    t.outlineColour = c.rim;
    drawText(cr, clothingTypeName(type), 4, h - 42, w - 8, t);
    return s;
}

}  // namespace

rt::lib::Library buildUi0Library() {
    Builder b("ui0");
    // These three bitmaps are exported under fixed names rather than private ones.
    b.exportBitmap("Banner", paintBanner());
    b.exportBitmap("Main_1136", paintTitlePicture(1136));
    b.exportBitmap("Main_960", paintTitlePicture(960));
    // Twelve types are built, so types 11 and 12 use the spare emblems.
    for (int n = 1; n <= 12; ++n) {
        Surface up = shopTypeCard(n);
        // registered at the card's centre: the shop centres it on a grid point and tilts it
        b.button("BtnItem_" + std::to_string(n), up, ui::pressed(up), -up.w / 2.0, -up.h / 2.0, true);
    }
    for (int n = 1; n <= 12; ++n) {
        Surface up = panelTypeButton(n);
        // The panel buttons keep their top-left corner at the button's origin.
        b.button("Btn_ClothingType_" + std::to_string(n), up, ui::pressed(up), 0, 0, true);
    }
    // The library is moved out of the builder, which must not be used afterwards.
    return std::move(b.library());
}

}  // namespace artgen
