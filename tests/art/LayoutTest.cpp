// The positions and sizes the screens rely on, measured on the libraries the
// build wrote.
#include <gtest/gtest.h>

#include <set>

#include "ArtFiles.h"
#include "art/Catalogue.h"

using namespace marbek::art;
using rt::lib::ChildKind;
using rt::lib::SymbolKind;

namespace marbek::testing {

namespace {

// Returns the library named by kLibUI; ui0() below does the same for kLibUI0, which holds the
// category buttons the shop and clothing tests measure.
const rt::lib::Library& ui() { return library(std::string(kLibUI)); }
const rt::lib::Library& ui0() { return library(std::string(kLibUI0)); }

}  // namespace

TEST(ArtLayout, OnlyWhatTheFullEditionHidesLiesAtTheTopLeftOfTheMainScreen) {
    // The full edition hides every child at x <= 0 and y <= 0, so only the
    // coin display and the coin buttons (and their glows) may sit there.
    const std::set<std::string> hiddenInFullEdition = {"moneyText",      "btn_shop",       "btn_freeMoney",
                                                       "btn_adMoney",    "btn_adMoneyEff", "btn_freeMoneyEff"};
    const rt::lib::Symbol* game = ui().find("GameView");
    ASSERT_NE(game, nullptr);
    int named = 0;
    for (const rt::lib::Placement& p : game->frames[0].children) {
        // Unnamed children are skipped and not counted, so only named children are held to the
        // corner rule.
        if (p.name.empty()) continue;
        ++named;
        // Both coordinates must be at or below zero for a child to count as hidden: a child at
        // (-10, 0) must be in the set, but one at (0, 50) or (-10, 5) is not checked.
        if (p.matrix.tx <= 0 && p.matrix.ty <= 0)
            EXPECT_TRUE(hiddenInFullEdition.count(p.name)) << p.name << " would vanish in the full edition";
    }
    // This pins the number of named children on the first frame (index 0), so adding or removing a
    // named child of GameView means changing 18.
    EXPECT_EQ(named, 18);
}

TEST(ArtLayout, ShopCellsAndCategoriesAreCentredOnTheirGridPoints) {
    // Only the first two grid points on each axis are measured: grid x values 100 and 250 give a
    // cell 150 wide.
    const double cellW = layout::kShopGridX[1] - layout::kShopGridX[0], cellH = layout::kShopGridY[1] - layout::kShopGridY[0];
    const rt::lib::Placement* ctn = child(ui(), "ShopItemView", "ctn");
    ASSERT_NE(ctn, nullptr);
    // The ctn child sits on the cell's origin, so the cell's box is measured around that same
    // origin.
    EXPECT_EQ(ctn->matrix.tx, 0);
    EXPECT_EQ(ctn->matrix.ty, 0);
    Box cell = symbolBox(ui(), "ShopItemView");
    EXPECT_LE(cell.width(), cellW);
    EXPECT_LE(cell.height(), cellH);
    // A sum near 0 means the box is centred horizontally: -70 to 71 sums to 1 and passes, -60 to
    // 80 sums to 20 and fails.
    EXPECT_NEAR(cell.x0 + cell.x1, 0, 2);
    // the icon, centred on the cell's origin, stays on the card
    EXPECT_LE(cell.x0, -kIconSize / 2.0);
    EXPECT_LE(cell.y0, -kIconSize / 2.0);
    // BtnItem_1 to BtnItem_12 in ui0 must each be centred within 2 pixels on both axes and fit one
    // cell.
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        Box b = symbolBox(ui0(), "BtnItem_" + std::to_string(n));
        EXPECT_NEAR(b.x0 + b.x1, 0, 2);
        EXPECT_NEAR(b.y0 + b.y1, 0, 2);
        EXPECT_LE(b.width(), cellW);
        EXPECT_LE(b.height(), cellH);
    }
}

TEST(ArtLayout, SharePanelsShowAllTheirButtonsInTheirTop290Pixels) {
    for (const char* view : {"ShareGameView", "SharePhotoView"}) {
        const SymbolSpec* want = findSymbol(view);
        ASSERT_NE(want, nullptr);
        // The children come from the catalogue's spec, so a child the build left out fails the
        // ASSERT below instead of being skipped.
        for (const ChildSpec* c : directChildren(*want)) {
            SCOPED_TRACE(std::string(view) + "." + c->path);
            const rt::lib::Placement* p = child(ui(), view, c->path);
            ASSERT_NE(p, nullptr);
            // The box is compared with the panel's own origin: y from 0 to kSharePanelRise, x from
            // 0 to the stage width.
            Box b = placementBox(ui(), *p);
            EXPECT_GE(b.y0, 0);
            EXPECT_LE(b.y1, layout::kSharePanelRise);
            EXPECT_GE(b.x0, 0);
            EXPECT_LE(b.x1, layout::kStageWidth);
        }
    }
}

TEST(ArtLayout, AchievementProgressBarIs260WideAndMaskedToItsTrack) {
    std::string owner;
    // owner receives the symbol that holds the last step of the path; the mask is looked up there,
    // beside the bar.
    const rt::lib::Placement* bar = childAtPath(ui(), "AchievementDescribeView", "progressBar.bar", &owner);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->matrix.tx, 0);  // full at x = 0, empty at x = -260
    Box b = placementBox(ui(), *bar);
    EXPECT_NEAR(b.width(), layout::kProgressBarWidth, 0.5);
    ASSERT_FALSE(bar->mask.empty()) << "without a mask the bar shows beside its track when not full";
    const rt::lib::Placement* mask = child(ui(), owner, bar->mask);
    ASSERT_NE(mask, nullptr);
    Box m = placementBox(ui(), *mask);
    // The mask starts at 0 and is as wide as the bar, so a bar slid to -260 lies wholly outside
    // it.
    EXPECT_NEAR(m.x0, 0, 0.5);
    EXPECT_NEAR(m.width(), layout::kProgressBarWidth, 0.5);
}

TEST(ArtLayout, ClothingPanelIsOneSidePanelWideAndATallScreenHigh) {
    Box panel = symbolBox(ui(), "ClothingTypeCtn");
    EXPECT_NEAR(panel.x0, 0, 0.5);
    EXPECT_NEAR(panel.width(), layout::kClothingPanelWidth, 0.5);
    EXPECT_GE(panel.height(), layout::kTallStageHeight);
    // Each category button must be strictly narrower than the panel; the icon may match its width.
    for (int n = 1; n <= 12; ++n) {
        Box b = symbolBox(ui0(), "Btn_ClothingType_" + std::to_string(n));
        EXPECT_LT(b.width(), panel.width());
    }
    EXPECT_LE(kIconSize, panel.width());
}

TEST(ArtLayout, ListBarsFitAPageAndSlideOutByTheirWidth) {
    for (const char* bar : {"TaskDescribeView", "AchievementDescribeView"}) {
        SCOPED_TRACE(bar);
        // Each bar must start at or right of 0 and end within kListSlide. A page of kListPageSize
        // bars, each height plus kListGap, stacked from kListY, must end by the stage height: with
        // kListY 100, five bars of 120 and a gap of 10, the page ends at 750.
        Box b = symbolBox(ui(), bar);
        EXPECT_GE(b.x0, 0);
        EXPECT_LE(b.x1, layout::kListSlide);
        EXPECT_LE(layout::kListX + b.x1, layout::kStageWidth);
        EXPECT_LE(layout::kListY + layout::kListPageSize * (b.height() + layout::kListGap), layout::kStageHeight);
    }
}

TEST(ArtLayout, TheMusicSwitchIsMadeOfPicturesOnly) {
    // The screen leaves the music clip's children on input, so a tap must
    // find nothing interactive inside it.
    const rt::lib::Placement* music = child(ui(), "GameView", "btn_music");
    ASSERT_NE(music, nullptr);
    // The clip's symbol is looked up so that every frame is checked, not only the first.
    const rt::lib::Symbol* clip = ui().find(music->symbol);
    ASSERT_NE(clip, nullptr);
    for (const rt::lib::Frame& f : clip->frames)
        for (const rt::lib::Placement& p : f.children) {
            // Shapes are allowed; anything else must be an instance of a bitmap symbol, so a
            // nested button or clip fails.
            if (p.kind == ChildKind::Shape) continue;
            ASSERT_EQ(p.kind, ChildKind::Instance);
            EXPECT_EQ(ui().find(p.symbol)->kind, SymbolKind::Bitmap);
        }
}

TEST(ArtLayout, EffectsRestEmptyAndTheFlashCoversTheDesignFrame) {
    const rt::lib::Placement* effect = child(ui(), "GameView", "effect");
    ASSERT_NE(effect, nullptr);
    const rt::lib::Symbol* clip = ui().find(effect->symbol);
    ASSERT_NE(clip, nullptr);
    // it rests on frame 1 and stops on its last frame: both show nothing
    EXPECT_TRUE(symbolBox(ui(), effect->symbol, 1).empty());
    // Frames are numbered from 1, so the frame count is the last frame.
    EXPECT_TRUE(symbolBox(ui(), effect->symbol, static_cast<int>(clip->frames.size())).empty());
    // Frame 2 must draw something, so an effect that is empty on every frame does not pass.
    EXPECT_FALSE(symbolBox(ui(), effect->symbol, 2).empty());
    const rt::lib::Symbol* flash = ui().find("Effect_Photo");
    // Every frame of Effect_Photo must cover exactly 0..640 by 0..960.
    for (size_t f = 1; f <= flash->frames.size(); ++f) {
        Box b = symbolBox(ui(), "Effect_Photo", static_cast<int>(f));
        EXPECT_EQ(b.x0, 0);
        EXPECT_EQ(b.y0, 0);
        EXPECT_EQ(b.width(), 640);
        EXPECT_EQ(b.height(), 960);
    }
}

TEST(ArtLayout, StartScreenFramesFitTheirScreens) {
    // Frame 1 is checked against 960 and frame 2 against 1136. The bottom edge must lie inside its
    // screen and within 200 of that screen's foot: for frame 2, above 936 and at most 1136.
    for (auto [frame, height] : {std::pair{1, 960}, std::pair{2, 1136}}) {
        Box b = symbolBox(ui(), "StartGameView", frame);
        EXPECT_LE(b.y1, height);
        EXPECT_GT(b.y1, height - 200) << "frame " << frame << " should use its own screen's lower part";
    }
}

TEST(ArtLayout, TheModelIsCentredOnTheScreenAboveTheButtons) {
    const rt::lib::Placement* role = child(ui(), "GameView", "rolePoint");
    ASSERT_NE(role, nullptr);
    const rt::lib::Library& model = modelLibrary();
    Box body = symbolBox(model, std::string(kModelSymbol));
    // The rolePoint offset plus the centre of the body's box must be within 4 of half the stage
    // width.
    EXPECT_NEAR(role->matrix.tx + (body.x0 + body.x1) / 2, layout::kStageWidth / 2.0, 4);
    // the figure fills most of the frame and stands above the bottom row of buttons
    EXPECT_GT(body.height(), 0.7 * layout::kStageHeight);
    const rt::lib::Placement* shop = child(ui(), "GameView", "btn_shop");
    ASSERT_NE(shop, nullptr);
    // The figure's foot, at ty plus y1, may reach at most 20 below the shop button's ty.
    EXPECT_LE(role->matrix.ty + body.y1, shop->matrix.ty + 20);
}

}  // namespace marbek::testing
