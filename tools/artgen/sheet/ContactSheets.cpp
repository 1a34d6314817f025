/*
 * Builds review images from a loaded ArtSet and writes them all under one output directory: sheets
 * of pictures, screen mock-ups, views and their frames, buttons, icons, model outfits and
 * backgrounds, plus the raw sound files. writeContactSheets makes one LibraryRenderer per library
 * and passes them to each writer in turn. The renderers' text, visibility, x and nested-frame
 * overrides are therefore shared state, so the screen blocks clear them before setting their own
 * and mostly again after drawing. Each screen is built by stacking symbols with at() in the order
 * the game layers them.
 */
#include "sheet/ContactSheets.h"

#include <filesystem>
#include <cctype>
#include <cstdio>
#include <fstream>

#include "art/Catalogue.h"
#include "art/Wardrobe.h"
#include "audio/Synth.h"
#include "paint/Titles.h"
#include "sheet/LibraryRenderer.h"
#include "sheet/SheetWriter.h"

namespace artgen {

using namespace marbek::art;

namespace {

// One renderer per library, so each keeps its own image cache and its own overrides; setting a
// text on ui1 never affects the model or icon drawings.
struct Renderers {
    LibraryRenderer ui0, ui1, model, icon, bg;
    explicit Renderers(const ArtSet& a) : ui0(a.ui0), ui1(a.ui1), model(a.model), icon(a.icon), bg(a.bg) {}
};

// Moves to (x, y) and draws one frame of a symbol with showEmptyText false, so text fields the
// mock-up left unset stay blank instead of showing the dashed review boxes.
void at(cairo_t* cr, LibraryRenderer& r, const std::string& symbol, double x, double y, int frame = 1) {
    Saved s(cr);
    cairo_translate(cr, x, y);
    r.draw(cr, symbol, frame, false);
}

// Poses the model clip by setting, for each worn item, the frame of every nested layer its type
// uses, then draws it at (x, y). Ids with no catalogue entry are skipped. Overrides are cleared
// before and after, so an earlier outfit never bleeds into this one and this one never leaks into
// later drawings of the model.
void drawModel(cairo_t* cr, LibraryRenderer& model, const std::vector<int>& outfit, double x, double y) {
    model.clearOverrides();
    for (int id : outfit) {
        const ClothingItem* it = findClothing(id);
        if (!it) continue;
        for (const std::string& layer : modelLayerNames(it->type)) model.setNestedFrame(layer, it->frame);
    }
    at(cr, model, std::string(kModelSymbol), x, y);
    model.clearOverrides();
}

// The main screen as a player sees it on a tall screen.
void mainScreen(cairo_t* cr, Renderers& r, const std::vector<int>& outfit, int bgFrame, bool optionsOpen,
                double modelShift = 0, int effectFrame = 1) {
    // Layers go bottom to top: background frame, model, banner at y 960, then the GameView
    // controls over everything. A modelShift of 50 moves the model from x 120 to 70, leaving room
    // for the side panels drawn at x 470.
    at(cr, r.bg, "BgView", 0, 0, bgFrame);
    drawModel(cr, r.model, outfit, 120 - modelShift, 45);
    at(cr, r.ui0, "Banner", 0, 960);
    r.ui1.clearOverrides();
    r.ui1.setText("moneyText", "1280");
    r.ui1.setText("outText", "免费金币\n00:01:30");
    r.ui1.setVisible("mc", false);
    r.ui1.setVisible("rolePoint", false);
    r.ui1.setVisible("btn_freeMoneyEff", false);
    // The four option buttons show only when optionsOpen is set. The other three hidden parts are
    // hidden on every main screen.
    for (const char* n : {"btn_camera", "btn_music", "btn_share", "btn_reset"}) r.ui1.setVisible(n, optionsOpen);
    r.ui1.setNestedFrame("effect", effectFrame);
    at(cr, r.ui1, "GameView", 0, 0);
    r.ui1.clearOverrides();
}

// Every mock-up is 640 wide. Height 1136 is the tall layout and 960 the short one.
Surface screen(int h = 1136) { return newSurface(640, h); }

// Takes the first catalogue item, in catalogue order, that matches each tuple; series 0 accepts
// any series. A tuple with no match adds nothing, so the result can be shorter than the list asked
// for.
std::vector<int> outfitOf(std::initializer_list<std::tuple<int, int, int>> wanted) {
    // (type, style, series): the first item that matches
    std::vector<int> ids;
    for (auto [type, st, series] : wanted)
        for (const ClothingItem& it : clothingItems())
            if (it.type == type && it.look.style == st && (series == 0 || it.series == series)) {
                ids.push_back(it.id);
                break;
            }
    return ids;
}

// Collects the screens into one sheet and also keeps each at full size.
class ScreenSheet {
public:
    // Each screen goes both into the combined sheet and, at full size, into dir/screens, which is
    // created here so writePng has somewhere to write.
    explicit ScreenSheet(const std::string& dir) : dir_(dir + "/screens"), sheet_("Screens (mock-ups from the libraries)", 640, 1136, 4) {
        std::filesystem::create_directories(dir_);
    }
    void add(const Surface& s, const std::string& caption) {
        char name[16];
        // File names are numbered from the sheet's current size: with no screens added yet, the
        // first one gets "01".
        std::snprintf(name, sizeof name, "%02zu", sheet_.size() + 1);
        std::string file = caption;
        // Every character that is not a letter or digit becomes '_'. So caption "start 640x960
        // (frame 1)" is saved as "01_start_640x960__frame_1_.png".
        for (char& c : file)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        writePng(s, dir_ + "/" + name + "_" + file + ".png");
        sheet_.add(s, caption);
    }
    void save(const std::string& path) { sheet_.save(path); }

private:
    std::string dir_;
    SheetWriter sheet_;
};

void writeScreens(Renderers& r, const std::string& dir) {
    ScreenSheet sheet(dir);
    std::vector<int> school = initialOutfit();
    std::vector<int> party = outfitOf({{kHair, style::SideCurls, 0}, {kDress, style::Gown, 5}, {kHat, style::Tiara, 5},
                                       {kShoes, style::Heels, 5}, {kAccessory, style::Jewels, 5}, {kBag, style::Clutch, 5}});
    std::vector<int> beach = outfitOf({{kHair, style::Ponytail, 0}, {kTop, style::Camisole, 4}, {kTrousers, style::Shorts, 4},
                                       {kHat, style::SunHat, 4}, {kShoes, style::Sandals, 4}, {kBag, style::Basket, 4}});
    std::vector<int> winter = outfitOf({{kHair, style::Braids, 0}, {kTop, style::Sweater, 7}, {kSkirt, style::Pleated, 7},
                                        {kCoat, style::Puffer, 7}, {kHat, style::Beanie, 7}, {kAccessory, style::KnitScarf, 7},
                                        {kShoes, style::KneeBoots, 7}});
    // start screen, both layouts
    for (int h : {960, 1136}) {
        Surface s = screen(h);
        Ctx cr(s);
        // The short layout uses frame 1 of StartGameView and the tall layout uses frame 2,
        // matching each background.
        at(cr, r.ui0, h == 960 ? "Main_960" : "Main_1136", 0, 0);
        r.ui1.clearOverrides();
        r.ui1.setText("versionText", "V1.0.6");
        at(cr, r.ui1, "StartGameView", 0, 0, h == 960 ? 1 : 2);
        r.ui1.clearOverrides();
        sheet.add(s, h == 960 ? "start 640x960 (frame 1)" : "start 640x1136 (frame 2)");
    }
    {
        Surface s = screen();
        Ctx cr(s);
        mainScreen(cr, r, school, 1, false);
        sheet.add(s, "main screen");
    }
    {
        Surface s = screen();
        Ctx cr(s);
        mainScreen(cr, r, party, 7, true);
        sheet.add(s, "main screen, options open");
    }
    {
        Surface s = screen();
        Ctx cr(s);
        mainScreen(cr, r, winter, 2, false, 0, 7);
        sheet.add(s, "an item put on: the sparkle (frame 7)");
    }
    {
        Surface s = screen();
        Ctx cr(s);
        mainScreen(cr, r, beach, 4, false, 50);
        // the wardrobe's type panel slid in, the cosplay tab travelling with it
        at(cr, r.ui1, "ClothingTypeCtn", 470, 0);
        // Type buttons stack down the panel 150 apart: button 1 at y 10, button 2 at y 160, and so
        // on.
        for (int n = 1; n <= kClothingTypes; ++n) at(cr, r.ui0, "Btn_ClothingType_" + std::to_string(n), 485, 10 + (n - 1) * 150);
        sheet.add(s, "wardrobe panel");
    }
    {
        Surface s = screen();
        Ctx cr(s);
        mainScreen(cr, r, winter, 6, false, 50);
        at(cr, r.ui1, "ClothingTypeCtn", 470, 0);
        int k = 0;
        for (const ClothingItem& it : clothingItems())
            if (it.type == kCoat && k < 8) at(cr, r.icon, it.icon, 489, 10 + 142 * k++);
        sheet.add(s, "showcase panel");
    }
    {
        Surface s = screen();
        Ctx cr(s);
        r.ui1.clearOverrides();
        r.ui1.setText("moneyText", "1280");
        at(cr, r.ui1, "ShopView", 0, 0);
        // The grid has 12 slots, but only the first kClothingTypes get a button. Slot n sits at
        // column (n-1)%4 and row (n-1)/4, so n = 6 lands in column 1, row 1.
        for (int n = 1; n <= 12; ++n)
            if (n <= kClothingTypes)
                at(cr, r.ui0, "BtnItem_" + std::to_string(n), layout::kShopGridX[(n - 1) % 4], layout::kShopGridY[(n - 1) / 4]);
        sheet.add(s, "shop: categories");
    }
    {
        Surface s = screen();
        Ctx cr(s);
        r.ui1.clearOverrides();
        r.ui1.setText("moneyText", "1280");
        r.ui1.setText("pageText", "1/5");
        at(cr, r.ui1, "ShopView", 0, 0);
        int k = 0;
        for (const ClothingItem& it : clothingItems()) {
            // The loop uses continue rather than break, so it scans the whole catalogue but draws
            // only the first twelve dresses.
            if (it.type != kDress || k >= 12) continue;
            double x = layout::kShopGridX[k % 4], y = layout::kShopGridY[k / 4];
            // Every fifth cell, starting at k = 2 (so k 2 and 7), shows the buy button's second
            // frame.
            r.ui1.setNestedFrame("buy", k % 5 == 2 ? 2 : 1);
            // ShopView has already been drawn with 1280, so overriding moneyText per cell changes
            // only each card's price, not the header.
            r.ui1.setText("moneyText", std::to_string(it.money));
            at(cr, r.ui1, "ShopItemView", x, y);
            // Subtracting 66, half of the 132-pixel icon, centres the icon on the cell's point.
            at(cr, r.icon, it.icon, x - 66, y - 66);
            ++k;
        }
        r.ui1.clearOverrides();
        sheet.add(s, "shop: a page of dresses");
    }
    {
        Surface s = screen();
        Ctx cr(s);
        r.ui1.clearOverrides();
        r.ui1.setText("moneyText", "60");
        r.ui1.setText("pageText", "1/5");
        at(cr, r.ui1, "ShopView", 0, 0);
        at(cr, r.ui1, "ItemBuyView", 0, 0);
        sheet.add(s, "buy dialog, not enough coins");
        r.ui1.clearOverrides();
    }
    {
        Surface s = screen();
        Ctx cr(s);
        r.ui1.clearOverrides();
        r.ui1.setText("moneyText", "1280");
        at(cr, r.ui1, "ShopView", 0, 0);
        // Item 3002 is looked up directly and dereferenced without a null check.
        const ClothingItem& it = *findClothing(3002);
        r.ui1.setText("describeText", it.describe);
        at(cr, r.ui1, "ItemDescribeView", 0, 0);
        // The icon is centred at x 320, the middle of the 640-wide screen, and y 350.
        at(cr, r.icon, it.icon, 320 - 66, 350 - 66);
        r.ui1.clearOverrides();
        sheet.add(s, "description dialog");
    }
    {
        Surface s = screen();
        Ctx cr(s);
        r.ui1.clearOverrides();
        r.ui1.setText("taskPageText", "1/2");
        at(cr, r.ui1, "TaskView", 0, 0);
        for (int i = 0; i < 5; ++i) {
            const TaskRecord& t = tasks()[i];
            r.ui1.setText("taskName", t.taskName);
            r.ui1.setNestedFrame("star", t.star);
            // Each row's complete marker gets frame 5-i, but it is visible only on rows 0 and 1.
            // notactivate shows on rows 3 and 4, so row 2 shows neither.
            r.ui1.setNestedFrame("complete", 5 - i);
            r.ui1.setVisible("complete", i < 2);
            r.ui1.setVisible("notactivate", i > 2);
            at(cr, r.ui1, "TaskDescribeView", layout::kListX, layout::kListY + i * 140);
        }
        r.ui1.clearOverrides();
        sheet.add(s, "task list");
    }
    {
        Surface s = screen();
        Ctx cr(s);
        mainScreen(cr, r, school, 2, false);
        const TaskRecord& t = tasks()[2];
        r.ui1.clearOverrides();
        r.ui1.setText("taskNameText", t.taskName);
        r.ui1.setText("taskDescribeText", t.describe1);
        r.ui1.setText("taskMoney", std::to_string(t.money));
        for (const char* n : {"btn_submit", "btn_no", "btn_back"}) r.ui1.setVisible(n, false);
        at(cr, r.ui1, "TaskInfoView", 0, 0);
        r.ui1.clearOverrides();
        sheet.add(s, "task dialog");
    }
    {
        Surface s = screen();
        Ctx cr(s);
        r.ui1.clearOverrides();
        r.ui1.setText("taskPageText", "1/2");
        at(cr, r.ui1, "AchievementView", 0, 0);
        for (int i = 0; i < 5; ++i) {
            // Uses every second achievement: indices 0, 2, 4, 6 and 8.
            const AchievementRecord& a = achievements()[i * 2];
            // Type 1 counts tasks and type 3 counts clothing; any other type is shown out of 5.
            int need = a.type == 1 ? a.taskNum : a.type == 3 ? a.clothingNum : 5;
            // Invents varied progress values. For i = 0, got = min(need, 0 + need) = need, so the
            // first row is complete. With need 5 and i = 1, got = 7 % 6 = 1, giving "1/5".
            int got = std::min(need, (i * 7) % (need + 1) + (i == 0 ? need : 0));
            r.ui1.setText("achievementName", a.name);
            r.ui1.setText("describe", a.describe);
            r.ui1.setText("progressText", std::to_string(got) + "/" + std::to_string(need));
            r.ui1.setNestedFrame("rewards", a.money ? 1 : 2);
            r.ui1.setVisible("complete", got >= need);
            // the fill slides to got/need of its 260 pixels, as the screen moves it
            r.ui1.setX("bar", double(got) / need * layout::kProgressBarWidth - layout::kProgressBarWidth);
            at(cr, r.ui1, "AchievementDescribeView", layout::kListX, layout::kListY + i * 140);
        }
        r.ui1.clearOverrides();
        sheet.add(s, "achievements");
    }
    {
        Surface s = screen();
        Ctx cr(s);
        mainScreen(cr, r, party, 5, false);
        // The share panel's top sits kSharePanelRise above the bottom edge, as if it had slid up
        // from below.
        at(cr, r.ui1, "SharePhotoView", 0, 1136 - layout::kSharePanelRise);
        sheet.add(s, "share the photo");
    }
    {
        Surface s = screen(960);
        Ctx cr(s);
        mainScreen(cr, r, beach, 3, false);
        at(cr, r.ui1, "ShareGameView", 0, 960 - layout::kSharePanelRise);
        sheet.add(s, "share the game (640x960)");
    }
    {
        Surface s = screen();
        Ctx cr(s);
        mainScreen(cr, r, school, 8, false);
        // Half-transparent black covers the whole main screen before the ad view is drawn on top
        // of it.
        cairo_rectangle(cr, 0, 0, 640, 1136);
        setColour(cr, 0x000000, 0.5);
        cairo_fill(cr);
        at(cr, r.ui1, "ADView", 0, 0);
        sheet.add(s, "ad wall (empty column)");
    }
    sheet.save(dir + "/02_screens.png");
}

void writePictures(Renderers& r, const std::string& dir) {
    SheetWriter sheet("Pictures: 0_UI bitmaps and the images the program carries", 320, 568, 4);
    // UI bitmaps are taken with margin 0, so each picture is exactly its ink. The other images are
    // painted directly rather than read from a library.
    for (const char* name : {"Main_960", "Main_1136", "Banner"}) sheet.add(r.ui0.picture(name, 1, 0), name);
    sheet.add(paintSplash(640, 960), "GameLogo_960_jpg");
    sheet.add(paintSplash(640, 1136), "GameLogo_1136_jpg");
    sheet.add(paintCloseButton(100), "Btn_Close_png");
    sheet.add(paintSplash(1024, 768), "Default-Landscape_png");
    sheet.save(dir + "/01_pictures.png");
}

void writeViews(Renderers& r, const ArtSet& art, const std::string& dir) {
    SheetWriter sheet("1_UI views, frame by frame (dashed boxes: text fields the game fills)", 320, 568, 5);
    // Walks the UI symbol list in spec order, skipping any name the built library lacks. Frames
    // are 1-based, and "#f" is added to the caption only when the symbol has more than one frame.
    for (const SymbolSpec* want : symbolsIn(kLibUI)) {
        const rt::lib::Symbol* sym = art.ui1.find(want->name);
        if (!sym) continue;
        for (size_t f = 1; f <= sym->frames.size(); ++f)
            sheet.add(r.ui1.picture(want->name, static_cast<int>(f)),
                      want->name + (sym->frames.size() > 1 ? " #" + std::to_string(f) : ""));
    }
    sheet.save(dir + "/03_views.png");

    // the private clips with several frames: switches, stars, effects, animations
    SheetWriter parts("1_UI animated and switching parts, every frame", 160, 160, 12);
    for (const rt::lib::Symbol& sym : art.ui1.symbols) {
        // Together these two checks let through only movie clips with at least two frames, whether
        // exported or private.
        if (sym.exported && sym.frames.size() < 2) continue;
        if (sym.kind != rt::lib::SymbolKind::MovieClip || sym.frames.size() < 2) continue;
        for (size_t f = 1; f <= sym.frames.size(); ++f)
            parts.add(r.ui1.picture(sym.name, static_cast<int>(f)), sym.name + " #" + std::to_string(f));
    }
    parts.save(dir + "/04_view_frames.png");
}

void writeButtons(Renderers& r, const std::string& dir) {
    SheetWriter sheet("0_UI buttons: up and pressed states", 150, 210, 8);
    for (const SymbolSpec* want : symbolsIn(kLibUI0)) {
        if (want->kind != Kind::Button) continue;
        sheet.add(r.ui0.picture(want->name), want->name);
    }
    sheet.save(dir + "/05_buttons.png");
}

void writeIcons(Renderers& r, const std::string& dir) {
    SheetWriter sheet("3_Icon: all 320 icons", 132, 132, 20);
    // The big sheet has every icon. Each group sheet below captions an icon with the item that
    // uses it.
    for (const SymbolSpec* want : symbolsIn(kLibIcon)) sheet.add(r.icon.picture(want->name, 1, 0), want->name);
    sheet.save(dir + "/06_icons.png");
    // and one group a sheet, at a size where details show
    std::filesystem::create_directories(dir + "/icons");
    for (int g = 1; g <= kIconGroups; ++g) {
        SheetWriter group("3_Icon group " + std::to_string(g) + " (" + clothingTypeName(g) + ")", 132, 132, 10);
        for (int i = 1; i <= iconGroupSize(g); ++i) {
            std::string name = iconName(g, i);
            const ClothingItem* item = nullptr;
            // There is no break here, so if several items share an icon name, the last one in
            // catalogue order supplies the caption.
            for (const ClothingItem& it : clothingItems())
                if (it.icon == name) item = &it;
            group.add(r.icon.picture(name, 1, 0), name + (item ? " " + item->name : ""));
        }
        group.save(dir + "/icons/group_" + std::to_string(g) + ".png");
    }
}

void writeModel(Renderers& r, const std::string& dir) {
    SheetWriter sheet("2_Model: the model clip in a few outfits", 400, 820, 6);
    const std::vector<std::pair<std::string, std::vector<int>>> outfits = {
        {"nothing worn", {}},
        {"start outfit", initialOutfit()},
        {"sweet", outfitOf({{kHair, style::TwinTails, 0}, {kDress, style::PrincessDress, 2}, {kHat, style::BowHeadband, 2},
                            {kShoes, style::MaryJane, 2}, {kAccessory, style::Pearls, 2}, {kBag, style::Handbag, 2}})},
        {"street", outfitOf({{kHair, style::Bob, 0}, {kTop, style::CropTop, 3}, {kTrousers, style::Jeans, 3},
                             {kCoat, style::Biker, 3}, {kHat, style::Cap, 3}, {kShoes, style::Sneakers, 3},
                             {kAccessory, style::Sunglasses, 3}})},
        {"garden", outfitOf({{kHair, style::Braids, 0}, {kDress, style::TieredDress, 6}, {kHat, style::FlowerCrown, 6},
                             {kShoes, style::Sandals, 6}, {kBag, style::Basket, 6}, {kAccessory, style::SilkScarf, 6}})},
        {"gala", outfitOf({{kHair, style::SideCurls, 0}, {kDress, style::MermaidDress, 5}, {kHat, style::Tiara, 5},
                           {kShoes, style::Heels, 5}, {kAccessory, style::Jewels, 5}, {kBag, style::Clutch, 5}})},
        {"school", outfitOf({{kHair, style::Ponytail, 0}, {kTop, style::Shirt, 1}, {kSkirt, style::Pleated, 1},
                             {kCoat, style::Blazer, 1}, {kHat, style::Beret, 1}, {kAccessory, style::Glasses, 1},
                             {kShoes, style::MaryJane, 1}, {kBag, style::Backpack, 1}})},
        {"winter", outfitOf({{kHair, style::LongWavy, 0}, {kTop, style::Sweater, 7}, {kSkirt, style::Maxi, 7},
                             {kCoat, style::Trench, 7}, {kHat, style::Beanie, 7}, {kAccessory, style::KnitScarf, 7},
                             {kShoes, style::KneeBoots, 7}, {kBag, style::Bucket, 7}})},
        {"sporty", outfitOf({{kHair, style::Ponytail, 0}, {kTop, style::Tee, 8}, {kTrousers, style::Leggings, 8},
                             {kCoat, style::TrackJacket, 8}, {kHat, style::SportBand, 8}, {kShoes, style::Sneakers, 8},
                             {kAccessory, style::Wristband, 8}, {kBag, style::Crossbody, 8}})},
        {"seaside", outfitOf({{kHair, style::LongWavy, 0}, {kDress, style::SlipDress, 4}, {kHat, style::SunHat, 4},
                              {kShoes, style::Sandals, 4}, {kAccessory, style::ShellPendant, 4}, {kBag, style::Basket, 4}})},
        {"pixie in a cape", outfitOf({{kHair, style::Pixie, 0}, {kDress, style::ShirtDress, 5}, {kCoat, style::Cape, 5},
                                      {kShoes, style::AnkleBoots, 5}})},
        {"buns and tutu", outfitOf({{kHair, style::Buns, 0}, {kTop, style::PuffBlouse, 2}, {kSkirt, style::Tutu, 2},
                                    {kShoes, style::MaryJane, 2}, {kCoat, style::Cardigan, 2}})},
    };
    // "nothing worn" passes an empty list, so drawModel only clears overrides and the clip draws
    // with its nested layers at frame 1.
    for (const auto& [caption, ids] : outfits) {
        Surface s = newSurface(400, 820);
        Ctx cr(s);
        drawModel(cr, r.model, ids, 0, 0);
        sheet.add(s, caption);
    }
    sheet.save(dir + "/07_model.png");
}

void writeBackgrounds(Renderers& r, const ArtSet& art, const std::string& dir) {
    SheetWriter sheet("5_Bg: BgView, one background a frame", 320, 480, 4);
    const rt::lib::Symbol* bg = art.bg.find("BgView");
    // If BgView is missing, the loop never runs and an empty sheet is still saved. Each cell is
    // captioned with its frame's first label, if it has one.
    for (size_t f = 1; bg && f <= bg->frames.size(); ++f) {
        Surface s = newSurface(640, 960);
        Ctx cr(s);
        r.bg.draw(cr, "BgView", static_cast<int>(f), false);
        std::string label = bg->frames[f - 1].labels.empty() ? "" : " " + bg->frames[f - 1].labels[0];
        sheet.add(s, "frame " + std::to_string(f) + label);
    }
    sheet.save(dir + "/08_backgrounds.png");
}

void writeSounds(const ArtSet& art, const std::string& dir) {
    std::filesystem::create_directories(dir + "/sounds");
    // The stored sound bytes are written unchanged to name.wav, one file per Sound symbol; all
    // other symbol kinds are skipped.
    for (const rt::lib::Symbol& sym : art.sound.symbols) {
        if (sym.kind != rt::lib::SymbolKind::Sound) continue;
        const rt::SharedBytes& bytes = art.sound.sounds.at(sym.sound).bytes;
        std::ofstream out(dir + "/sounds/" + sym.name + ".wav", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

}  // namespace

void writeContactSheets(const ArtSet& art, const std::string& dir) {
    // The root directory is created first because the sheet writers save directly into it.
    // Subfolders are made by the writers that need them.
    std::filesystem::create_directories(dir);
    Renderers r(art);
    writePictures(r, dir);
    writeScreens(r, dir);
    writeViews(r, art, dir);
    writeButtons(r, dir);
    writeIcons(r, dir);
    writeModel(r, dir);
    writeBackgrounds(r, art, dir);
    writeSounds(art, dir);
}

}  // namespace artgen
