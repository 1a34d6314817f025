// The model package the build wrote: unscrambled and read back, the model
// clip shows an item exactly when its type's clips stand on the item's frame.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ArtFiles.h"
#include "art/Catalogue.h"
#include "art/Wardrobe.h"
#include "sheet/LibraryRenderer.h"

using namespace marbek::art;
using namespace artgen;

namespace {

// Colour channels here are unpremultiplied, each from 0 to 255.
struct Rgba {
    int r, g, b, a;
};

// The model drawn with the given items put on (each item's type clips on its frame).
Surface drawModel(const std::vector<const ClothingItem*>& worn) {
    // The renderer is made fresh for each drawing, so nested frames set for one drawing do not
    // carry into the next; the bare model sets none.
    LibraryRenderer r(arttest::modelLibrary());
    for (const ClothingItem* it : worn)
        for (const std::string& layer : modelLayerNames(it->type)) r.setNestedFrame(layer, it->frame);
    Surface s = newSurface(400, 820);
    Ctx cr(s);
    r.draw(cr, std::string(kModelSymbol), 1, false);
    // The surface is flushed so that pixel() reads the finished drawing.
    cairo_surface_flush(s.get());
    return s;
}

Rgba pixel(const Surface& s, int x, int y) {
    const unsigned char* d = cairo_image_surface_get_data(s.get());
    // A cairo ARGB32 pixel is one 32-bit word with alpha in the top byte and colour premultiplied
    // by alpha.
    uint32_t p = reinterpret_cast<const uint32_t*>(d + y * cairo_image_surface_get_stride(s.get()))[x];
    int a = p >> 24;
    // un() undoes the premultiplication and caps the result at 255: with alpha 128 and a stored
    // red of 64, it gives 64*255/128 = 127. A fully transparent pixel gives 0 in every channel.
    auto un = [&](int c) { return a ? std::min(255, c * 255 / a) : 0; };
    return {un((p >> 16) & 0xff), un((p >> 8) & 0xff), un(p & 0xff), a};
}

// Each colour channel must lie within tolerance on its own; alpha is not compared.
bool near(const Rgba& p, uint32_t rgb, int tolerance) {
    return std::abs(p.r - int(rgb >> 16)) <= tolerance && std::abs(p.g - int((rgb >> 8) & 0xff)) <= tolerance &&
           std::abs(p.b - int(rgb & 0xff)) <= tolerance;
}

// Returns the first item, in clothingItems() order, that matches type, style and pattern, or null
// if none does.
const ClothingItem* find(int type, int st, Pattern pattern) {
    for (const ClothingItem& it : clothingItems())
        if (it.type == type && it.look.style == st && it.look.pattern == pattern) return &it;
    return nullptr;
}

}  // namespace

TEST(ModelPackage, PuttingItemsOnChangesTheModelWhereTheyAreWorn) {
    const ClothingItem* gown = find(kDress, style::Gown, Pattern::Plain);
    const ClothingItem* hat = find(kHat, style::SunHat, Pattern::Plain);
    const ClothingItem* hair = find(kHair, style::LongStraight, Pattern::Plain);
    ASSERT_TRUE(gown && hat && hair);
    Surface bare = drawModel({});
    Surface dressed = drawModel({gown, hat, hair});

    struct Probe {
        const char* what;
        int x, y;
        uint32_t colour;
    };
    // between the legs, at the wide brim's edge, and beside the neck
    for (const Probe& p : {Probe{"gown", 200, 700, gown->look.colour}, Probe{"hat brim", 92, 100, hat->look.colour},
                           Probe{"side lock of hair", 260, 230, hair->look.colour}}) {
        SCOPED_TRACE(p.what);
        // Each probe must be empty on the bare model, fully opaque when dressed, and within 70 per
        // channel of the item's colour.
        EXPECT_EQ(pixel(bare, p.x, p.y).a, 0) << "nothing is drawn there on the bare model";
        Rgba worn = pixel(dressed, p.x, p.y);
        EXPECT_EQ(worn.a, 255);
        EXPECT_TRUE(near(worn, p.colour, 70)) << worn.r << "," << worn.g << "," << worn.b;
    }
    // the face stays the face
    Rgba cheek = pixel(bare, 170, 180), cheekDressed = pixel(dressed, 170, 180);
    // Only the colour channels of the cheek are compared, not its alpha.
    EXPECT_EQ(cheek.r, cheekDressed.r);
    EXPECT_EQ(cheek.g, cheekDressed.g);
    EXPECT_EQ(cheek.b, cheekDressed.b);
}

// For each type, every layer of that type must be empty on frame 1, and at least one layer must
// draw on each item's frame.
TEST(ModelPackage, EveryItemDrawsOnItsFrameAndFrameOneIsEmpty) {
    const rt::lib::Library& lib = arttest::modelLibrary();
    for (int type = 1; type <= kClothingTypes; ++type) {
        std::vector<std::string> layers = modelLayerNames(type);
        for (const ClothingItem& it : clothingItems()) {
            if (it.type != type) continue;
            SCOPED_TRACE(it.id);
            bool drawn = false;
            for (const std::string& layer : layers) {
                const rt::lib::Placement* p = arttest::child(lib, std::string(kModelSymbol), layer);
                ASSERT_NE(p, nullptr) << layer;
                EXPECT_TRUE(arttest::symbolBox(lib, p->symbol, 1).empty());
                // One layer drawing is enough; the other layers of the type may stay empty on that
                // frame.
                if (!arttest::symbolBox(lib, p->symbol, it.frame).empty()) drawn = true;
            }
            EXPECT_TRUE(drawn) << "item " << it.id << " shows nothing on frame " << it.frame;
        }
    }
}
