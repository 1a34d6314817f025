// The generated libraries loaded the way the game loads them: through the
// runtime's Loader into the shared class domain, and the model through its
// scrambled package. Every catalogue symbol builds what the screens expect,
// and items put on the model change its pixels where they are worn.
#include <gtest/gtest.h>

#include "ArtFiles.h"
#include "support/LoadedArt.h"
#include "art/Catalogue.h"
#include "art/Wardrobe.h"
#include "framework/loading/JEncryptFile.h"
#include "rt/core/Function.h"
#include "rt/display/BitmapData.h"
#include "rt/display/MovieClip.h"
#include "rt/display/SimpleButton.h"
#include "rt/display/TextField.h"
#include "rt/library/ApplicationDomain.h"
#include "rt/files/File.h"
#include "rt/library/Loader.h"
#include "rt/net/URLRequest.h"
#include "rt/shell/MediaHooks.h"
#include "rt/system/Loop.h"

using namespace marbek::art;

namespace {

// This gives the tests in this file the fixture's setup and the make() they call.
class LoadedArt : public marbek::testing::LoadedArtTest {};

// What a child found by name is, in the catalogue's terms.
std::string kindOf(const rt::Value& v) {
    // The checks run in this order and the first match wins; a null or undefined value is
    // "missing" and any other is "other".
    if (v.as<rt::TextField>()) return kindName(Kind::Text);
    if (v.as<rt::SimpleButton>()) return kindName(Kind::Button);
    if (v.as<rt::MovieClip>()) return kindName(Kind::Clip);
    return v.isNullish() ? "missing" : "other";
}

// The tests read alpha as the top byte of this value (>> 24).
uint32_t argbAt(const rt::BitmapData& b, int x, int y) { return b.getPixel32(x, y); }

}  // namespace

TEST_F(LoadedArt, EveryCatalogueSymbolBuildsWithItsSizeFramesAndNamedChildren) {
    for (const SymbolSpec& want : catalogue()) {
        // Model symbols are skipped here because the package's own test, below, covers them.
        if (want.library == kLibModel) continue;  // handed out by the package, below
        SCOPED_TRACE(want.name);
        rt::Value v = make(want.name);
        switch (want.kind) {
            case Kind::Bitmap: {
                auto bmp = v.as<rt::BitmapData>();
                ASSERT_TRUE(bmp);
                // Bitmaps must match their size exactly; buttons and clips are allowed 1 pixel.
                EXPECT_EQ(bmp->width(), want.width);
                EXPECT_EQ(bmp->height(), want.height);
                break;
            }
            case Kind::Button: {
                auto button = v.as<rt::SimpleButton>();
                ASSERT_TRUE(button);
                EXPECT_NEAR(button->width(), want.width, 1);
                EXPECT_NEAR(button->height(), want.height, 1);
                break;
            }
            case Kind::Clip: {
                auto clip = v.as<rt::MovieClip>();
                ASSERT_TRUE(clip);
                EXPECT_GE(clip->totalFrames(), want.minFrames);
                for (const ChildSpec& c : want.children) {
                    SCOPED_TRACE(c.path);
                    // The dotted path is walked one name at a time: for "progressBar.bar" the
                    // first dot is at 11, so get("progressBar") runs, then start becomes 12 and
                    // get("bar") runs.
                    rt::Value child = v;
                    size_t start = 0;
                    while (true) {
                        size_t dot = c.path.find('.', start);
                        child = child.get(c.path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
                        if (dot == std::string::npos) break;
                        start = dot + 1;
                    }
                    EXPECT_EQ(kindOf(child), kindName(c.kind));
                    // The frame count is checked only for children that are clips.
                    if (auto mc = child.as<rt::MovieClip>()) EXPECT_GE(mc->totalFrames(), c.minFrames);
                }
                // A width of 0 in the spec leaves the size unchecked; otherwise the width is
                // checked within 1 and the height as a minimum.
                if (want.width > 0) {
                    EXPECT_NEAR(clip->width(), want.width, 1);
                    EXPECT_GE(clip->height(), want.height);
                }
                break;
            }
            // A sound only has to exist; for text, the kind checks above are all there is.
            case Kind::Sound: EXPECT_FALSE(v.isNullish()); break;
            case Kind::Text: break;
        }
    }
}

TEST_F(LoadedArt, TheModelClipShowsAnItemOnlyWhileItsClipsStandOnItsFrame) {
    // The package hands out the same clip whatever name is asked for, which the next line
    // requires.
    std::shared_ptr<rt::MovieClip> model = marbek::testing::LoadedArt::modelFile()->getClassByName("ModelView");
    ASSERT_TRUE(model);
    EXPECT_EQ(marbek::testing::LoadedArt::modelFile()->getClassByName("anything else"), model);
    auto snapshot = [&] {
        // Each snapshot draws into a new 400 by 820 transparent bitmap, so earlier drawings never
        // leak into it.
        auto b = rt::BitmapData::make(400, 820, true, 0);
        b->draw(model);
        return b;
    };
    auto wear = [&](const ClothingItem& it, int frame) {
        for (const std::string& layer : modelLayerNames(it.type)) {
            auto clip = model->getChildByName(layer);
            ASSERT_TRUE(clip) << layer;
            // Every layer of the item's type is stopped on the given frame; frame 1 takes the item
            // off.
            std::dynamic_pointer_cast<rt::MovieClip>(clip)->gotoAndStop(frame);
        }
    };
    const ClothingItem* gown = nullptr;
    const ClothingItem* hat = nullptr;
    for (const ClothingItem& it : clothingItems()) {
        // The first plain gown is taken; for the hat, a sun hat of any pattern will do.
        if (!gown && it.type == kDress && it.look.style == style::Gown && it.look.pattern == Pattern::Plain) gown = &it;
        if (!hat && it.type == kHat && it.look.style == style::SunHat) hat = &it;
    }
    ASSERT_TRUE(gown && hat);
    auto bare = snapshot();
    wear(*gown, gown->frame);
    wear(*hat, hat->frame);
    auto dressed = snapshot();
    // between the legs the gown now shows; at the brim's edge the hat
    EXPECT_EQ(argbAt(*bare, 200, 700) >> 24, 0u);
    // Only alpha is checked here: transparent on the bare model, opaque once dressed.
    EXPECT_EQ(argbAt(*dressed, 200, 700) >> 24, 0xFFu);
    EXPECT_EQ(argbAt(*bare, 92, 100) >> 24, 0u);
    EXPECT_EQ(argbAt(*dressed, 92, 100) >> 24, 0xFFu);
    // the face is untouched
    EXPECT_EQ(argbAt(*bare, 170, 180), argbAt(*dressed, 170, 180));
    // taking both off again (frame 1) gives the bare model back
    wear(*gown, 1);
    // After both items return to frame 1, the full ARGB value at all three points must equal the
    // bare model's.
    wear(*hat, 1);
    auto undressed = snapshot();
    for (auto [x, y] : {std::pair{200, 700}, std::pair{92, 100}, std::pair{170, 180}})
        EXPECT_EQ(argbAt(*undressed, x, y), argbAt(*bare, x, y));
}
