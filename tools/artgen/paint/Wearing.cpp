/*
 * Turns clothing looks into images: item layers cropped to their ink, card icons, items fitted
 * into boxes and the dressed model. record draws into an unbounded recording surface and reads its
 * ink extents; renderItemLayer uses these to crop and drawItemFitted to scale and centre.
 * drawOutfit walks the model's drawing order, painting the body in its slot and each matching item
 * part in its own, and renderOutfit runs it on a 400 by 820 canvas times a scale.
 */
#include "paint/Wearing.h"

#include <algorithm>
#include <cmath>

#include "art/Catalogue.h"
#include "paint/Body.h"
#include "paint/Item.h"

namespace artgen {

using namespace marbek::art;

namespace {

// Records a drawing so its ink extents can be measured before it is placed.
struct Recording {
    // The surface is owned through a shared_ptr whose deleter is cairo_surface_destroy; x, y, w
    // and h receive the ink extents in drawing coordinates.
    std::shared_ptr<cairo_surface_t> s;
    double x = 0, y = 0, w = 0, h = 0;
};

template <class F>
Recording record(F draw) {
    Recording r;
    // Null extents make the recording surface unbounded, so drawing at any coordinate is kept; the
    // context is destroyed before the extents are read.
    r.s.reset(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr), cairo_surface_destroy);
    {
        cairo_t* cr = cairo_create(r.s.get());
        draw(cr);
        cairo_destroy(cr);
    }
    cairo_recording_surface_ink_extents(r.s.get(), &r.x, &r.y, &r.w, &r.h);
    return r;
}

uint32_t cardTint(int type) {
    static const uint32_t tints[] = {0xe9defc, 0xffdfe9, 0xffe6d6, 0xd9f5e8, 0xdcecff,
                                     0xfff3c9, 0xf0e0ff, 0xffe0dc, 0xd6f4f4, 0xf2e8da};
    // Types 1 to 10 index the table at type-1; any other type gets the fallback tint.
    return type >= 1 && type <= 10 ? tints[type - 1] : 0xf0f0f0;
}

void drawLook(cairo_t* cr, const Look& look) {
    // Hair is clipped to 400 by 330 so long ends are cut; layer 1 goes behind the bust, which is
    // clipped at 300, and layer 2 goes in front of it.
    if (look.type == kHair) {
        // a hairstyle reads best around the face: long ends are cut at the chest
        Saved s(cr);
        cairo_rectangle(cr, 0, 0, 400, 330);
        cairo_clip(cr);
        paintItem(cr, look, 1);
        {
            Saved b(cr);
            cairo_rectangle(cr, 0, 0, 400, 300);
            cairo_clip(cr);
            paintBust(cr, 0.95);
        }
        paintItem(cr, look, 2);
        return;
    }
    // Every other type paints layers 1 to clothingTypeLayers in order.
    for (int layer = 1; layer <= clothingTypeLayers(look.type); ++layer) paintItem(cr, look, layer);
}

}  // namespace

Placed renderItemLayer(const ClothingItem& item, int layer) {
    Recording r = record([&](cairo_t* cr) { paintItem(cr, item.look, layer); });
    Placed p;
    // Empty ink returns a default Placed.
    if (r.w <= 0 || r.h <= 0) return p;
    // floor and ceil round outwards, then 1 px is added on each side: extents x 10.4 and w 20.2
    // give x0 9 and x1 32, an image 23 wide placed at x 9.
    int x0 = static_cast<int>(std::floor(r.x)) - 1, y0 = static_cast<int>(std::floor(r.y)) - 1;
    int x1 = static_cast<int>(std::ceil(r.x + r.w)) + 1, y1 = static_cast<int>(std::ceil(r.y + r.h)) + 1;
    p.image = newSurface(x1 - x0, y1 - y0);
    p.x = x0;
    p.y = y0;
    Ctx cr(p.image);
    // Offsetting by -x0, -y0 moves the ink into the image; p.x and p.y put it back at its drawing
    // position.
    cairo_set_source_surface(cr, r.s.get(), -x0, -y0);
    cairo_paint(cr);
    return p;
}

Surface renderIcon(const ClothingItem& item) {
    const int size = kIconSize;
    Surface icon = newSurface(size, size);
    Ctx cr(icon);
    // the card
    uint32_t tint = cardTint(item.type);
    roundRect(cr, 3, 3, size - 6, size - 6, 20);
    cairo_pattern_t* g = cairo_pattern_create_radial(size / 2.0, size * 0.4, 8, size / 2.0, size / 2.0, size * 0.75);
    addStop(g, 0, 0xffffff);
    addStop(g, 1, tint);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColour(cr, darken(tint, 0.18));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    roundRect(cr, 7, 7, size - 14, size - 14, 16);
    setColour(cr, 0xffffff, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // a soft floor shadow
    ellipsePath(cr, size / 2.0, size - 20, 38, 6);
    setColour(cr, darken(tint, 0.4), 0.18);
    cairo_fill(cr);

    // The look is fitted into a centred 108 by 108 box on the card.
    drawItemFitted(cr, item.look, (size - 108) / 2.0, (size - 108) / 2.0, 108, 108);
    return icon;
}

void drawItemFitted(cairo_t* cr, const Look& look, double x, double y, double w, double h, double maxScale) {
    Recording r = record([&](cairo_t* c) { drawLook(c, look); });
    if (r.w <= 0 || r.h <= 0) return;
    // The scale is the smallest of the two box fits and maxScale, so the item never grows past
    // maxScale; ink of 200 by 100 in a 108 by 108 box gives 0.54. The translation then maps the
    // ink centre onto the box centre.
    double scale = std::min({w / r.w, h / r.h, maxScale});
    Saved s(cr);
    cairo_translate(cr, x + w / 2 - (r.x + r.w / 2) * scale, y + h / 2 - (r.y + r.h / 2) * scale);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, r.s.get(), 0, 0);
    cairo_paint(cr);
}

void drawOutfit(cairo_t* cr, const std::vector<int>& itemIds) {
    for (const std::string& layer : modelDrawingOrder()) {
        if (layer == kModelBodyChild) {
            paintBody(cr);
            continue;
        }
        // Layer names other than the body carry the clothing type as digits from the third
        // character and an optional part after an underscore, with part 1 when there is none; stoi
        // throws if no digits are found there. Ids with no catalogue item are skipped.
        int type = std::stoi(layer.substr(2));
        size_t us = layer.find('_', 2);
        int part = us == std::string::npos ? 1 : std::stoi(layer.substr(us + 1));
        for (int id : itemIds) {
            const ClothingItem* it = findClothing(id);
            if (it && it->type == type) paintItem(cr, it->look, part);
        }
    }
}

Surface renderOutfit(const std::vector<int>& itemIds, double scale) {
    // The 400 by 820 canvas is multiplied by scale and rounded up, so scale 0.5 gives 200 by 410.
    Surface s = newSurface(static_cast<int>(std::ceil(400 * scale)), static_cast<int>(std::ceil(820 * scale)));
    Ctx cr(s);
    cairo_scale(cr, scale, scale);
    drawOutfit(cr, itemIds);
    return s;
}

}  // namespace artgen
