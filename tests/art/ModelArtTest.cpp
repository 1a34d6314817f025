// The model package the build wrote, unscrambled and read back: every item
// has a picture on its frame of its type's clips, and frame 1 is empty.
#include <gtest/gtest.h>

#include "ArtFiles.h"
#include "art/Catalogue.h"
#include "art/Wardrobe.h"

using namespace marbek::art;

TEST(ModelArt, EveryItemDrawsOnItsFrameAndFrameOneIsEmpty) {
    const rt::lib::Library& lib = marbek::testing::modelLibrary();
    for (int type = 1; type <= kClothingTypes; ++type) {
        std::vector<std::string> layers = modelLayerNames(type);
        for (const ClothingItem& it : clothingItems()) {
            if (it.type != type) continue;
            SCOPED_TRACE(it.id);
            bool drawn = false;
            for (const std::string& layer : layers) {
                const rt::lib::Placement* p = marbek::testing::child(lib, std::string(kModelSymbol), layer);
                ASSERT_NE(p, nullptr) << layer;
                EXPECT_TRUE(marbek::testing::symbolBox(lib, p->symbol, 1).empty());
                if (!marbek::testing::symbolBox(lib, p->symbol, it.frame).empty()) drawn = true;
            }
            EXPECT_TRUE(drawn) << "item " << it.id << " shows nothing on frame " << it.frame;
        }
    }
}
