/*
 * Holds a fixed table of the symbols each art library must provide, with each one's kind, size,
 * minimum frame count and named children, built once on first use and then only read. Small
 * helpers give the icon names and counts per group and the names of a clothing type's model
 * layers; the table's build uses them too. Lookups walk the table in the order it was built, and
 * the pointers they return stay valid for the whole run. A child path with a dot names a child
 * nested in another child.
 */
#include "art/Catalogue.h"

#include <cstdio>

#include "art/Wardrobe.h"

namespace marbek::art {

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Bitmap: return "bitmap";
        case Kind::Button: return "button";
        case Kind::Clip: return "clip";
        case Kind::Sound: return "sound";
        case Kind::Text: return "text";
    }
    // Reached only for a value outside the listed kinds.
    return "?";
}

int iconGroupSize(int group) {
    // Groups are numbered from 1; the listed sizes add up to 320 icons.
    static constexpr int sizes[kIconGroups] = {26, 48, 55, 25, 40, 30, 25, 30, 25, 16};
    // Any group outside 1 to kIconGroups has no icons.
    return group >= 1 && group <= kIconGroups ? sizes[group - 1] : 0;
}

std::string iconName(int group, int index) {
    char buf[32];
    // The index is padded to four digits: group 2, index 7 gives "icon_2_0007".
    std::snprintf(buf, sizeof buf, "icon_%d_%04d", group, index);
    return buf;
}

std::vector<std::string> modelLayerNames(int type) {
    // A type outside 1 to kClothingTypes has no layers.
    if (type < 1 || type > kClothingTypes) return {};
    int layers = clothingTypeLayers(type);
    // A type with one layer, or none, is one clip named by its type alone, as "m_3"; with two
    // layers type 3 gives "m_3_1" and "m_3_2".
    if (layers <= 1) return {"m_" + std::to_string(type)};
    std::vector<std::string> out;
    for (int n = 1; n <= layers; ++n) out.push_back("m_" + std::to_string(type) + "_" + std::to_string(n));
    return out;
}

namespace {

using K = Kind;

SymbolSpec sym(std::string name, std::string_view lib, Kind kind, int w = 0, int h = 0) {
    // A plain symbol: one frame at least and no children.
    return SymbolSpec{std::move(name), lib, kind, w, h, 1, {}};
}

SymbolSpec view(std::string name, std::vector<ChildSpec> children, int minFrames = 1) {
    // A view is always a clip in kLibUI, with no fixed size unless the caller sets one afterwards.
    return SymbolSpec{std::move(name), kLibUI, K::Clip, 0, 0, minFrames, std::move(children)};
}

std::vector<SymbolSpec> build() {
    std::vector<SymbolSpec> t;

    // ---- 0_UI.swf: three bitmaps and 24 buttons
    t.push_back(sym("Banner", kLibUI0, K::Bitmap, 640, 176));
    t.push_back(sym("Main_1136", kLibUI0, K::Bitmap, 640, 1136));
    t.push_back(sym("Main_960", kLibUI0, K::Bitmap, 640, 960));
    for (int n = 1; n <= 12; ++n) t.push_back(sym("BtnItem_" + std::to_string(n), kLibUI0, K::Button, 136, 200));
    for (int n = 1; n <= 12; ++n)
        t.push_back(sym("Btn_ClothingType_" + std::to_string(n), kLibUI0, K::Button, 140, 140));

    // ---- 1_UI.swf: the 17 views, alphabetical as the library lists them
    t.push_back(view("ADView", {{"btn_back", K::Button}, {"ctn", K::Clip}}));
    t.push_back(view("AchievementDescribeView", {{"progressBar", K::Clip},
                                                 {"progressBar.bar", K::Clip},
                                                 {"describe", K::Text},
                                                 {"complete", K::Clip},
                                                 {"rewards", K::Clip, 2},
                                                 {"achievementName", K::Text},
                                                 {"progressText", K::Text}}));
    t.push_back(view("AchievementView", {{"btn_back", K::Button}, {"taskPageText", K::Text}}));
    {
        // The clothing panel's size comes from the layout constants.
        SymbolSpec ctn = view("ClothingTypeCtn", {});
        ctn.width = layout::kClothingPanelWidth;
        ctn.height = layout::kClothingPanelHeight;
        t.push_back(ctn);
    }
    t.push_back(view("Effect_Buy", {}, 6));
    {
        SymbolSpec photo = view("Effect_Photo", {}, 2);
        photo.width = 640;
        photo.height = 960;
        t.push_back(photo);
    }
    t.push_back(view("GameView", {{"moneyText", K::Text},
                                  {"btn_cosplay", K::Button},
                                  {"btn_shop", K::Button},
                                  {"btn_freeMoney", K::Clip},
                                  {"btn_freeMoney.outText", K::Text},
                                  {"btn_freeMoney.mc", K::Clip},
                                  {"btn_reset", K::Button},
                                  {"btn_task", K::Button},
                                  {"effect", K::Clip, 6},
                                  {"btn_options", K::Button},
                                  {"btn_adMoneyEff", K::Clip},
                                  {"btn_music", K::Clip, 2},
                                  {"btn_camera", K::Button},
                                  {"btn_lottery", K::Button},
                                  {"btn_achievement", K::Button},
                                  {"btn_share", K::Button},
                                  {"btn_adMoney", K::Button},
                                  {"btn_moregames", K::Clip},
                                  {"btn_moregames.mc", K::Clip, 2},
                                  {"btn_moregames.btn_moregamesEff", K::Clip, 2},
                                  {"btn_freeMoneyEff", K::Clip},
                                  {"rolePoint", K::Clip}}));
    t.push_back(view("ItemBuyView", {{"notMoney", K::Clip}, {"btn_no", K::Button}, {"btn_yes", K::Button}}));
    t.push_back(view("ItemDescribeView", {{"describeText", K::Text}, {"ctn", K::Clip}}));
    t.push_back(view("ShareGameView", {{"btn_twitter", K::Button},
                                       {"btn_weibo", K::Button},
                                       {"btn_back", K::Button},
                                       {"btn_facebook", K::Button},
                                       {"btn_timeline", K::Button},
                                       {"btn_session", K::Button}}));
    t.push_back(view("SharePhotoView", {{"btn_twitter", K::Button},
                                        {"btn_weibo", K::Button},
                                        {"btn_back", K::Button},
                                        {"btn_photo", K::Button},
                                        {"btn_facebook", K::Button},
                                        {"btn_timeline", K::Button},
                                        {"btn_session", K::Button}}));
    t.push_back(view("ShopItemView", {{"buy", K::Clip, 2}, {"buy.moneyText", K::Text}, {"ctn", K::Clip}}));
    t.push_back(view("ShopView", {{"moneyText", K::Text}, {"pageText", K::Text}, {"btn_back", K::Button}}));
    t.push_back(view("StartGameView",
                     {{"btn_startGame", K::Button},
                      {"btn_moreGame", K::Clip},
                      {"btn_moreGame.mc", K::Clip, 2},
                      {"btn_moreGame.btn_moreGameEff", K::Clip, 2},
                      {"versionText", K::Text}},
                     2));
    t.push_back(view("TaskDescribeView", {{"star", K::Clip, 5},
                                          {"notactivate", K::Clip},
                                          {"taskName", K::Text},
                                          {"complete", K::Clip, 5}}));
    t.push_back(view("TaskInfoView", {{"btn_submit", K::Button},
                                      {"taskMoney", K::Text},
                                      {"taskDescribeText", K::Text},
                                      {"btn_back", K::Button},
                                      {"taskNameText", K::Text},
                                      {"btn_no", K::Button},
                                      {"btn_back2", K::Button},
                                      {"btn_yes", K::Button}}));
    t.push_back(view("TaskView", {{"btn_back", K::Button}, {"taskPageText", K::Text}}));

    // ---- 2_Model.swf: the model clip (the first child of the library's root)
    {
        // Each drawing-order layer becomes a child of the model clip, in that same order.
        SymbolSpec model{std::string(kModelSymbol), kLibModel, K::Clip, 0, 0, 1, {}};
        for (const std::string& layer : modelDrawingOrder()) {
            if (layer == kModelBodyChild) {
                model.children.push_back({layer, K::Clip, 1});
                continue;
            }
            // Every layer except the body must have the type number after two leading characters:
            // "m_3_1" gives substr "3_1", which stoi reads as 3, stopping at the underscore; a
            // name with no digits there makes stoi throw.
            int type = std::stoi(layer.substr(2));
            // A clothing layer needs one frame more than its type's item count.
            model.children.push_back({layer, K::Clip, 1 + clothingItemCount(type)});
        }
        t.push_back(std::move(model));
    }

    // ---- 3_Icon.swf
    for (int g = 1; g <= kIconGroups; ++g)
        for (int i = 1; i <= iconGroupSize(g); ++i)
            t.push_back(sym(iconName(g, i), kLibIcon, K::Bitmap, kIconSize, kIconSize));

    // ---- 4_Sound.swf
    for (const char* s : {"MainMusic", "S_Btn_Down", "S_Btn_Camera"}) t.push_back(sym(s, kLibSound, K::Sound));

    // ---- 5_Bg.swf: one background a frame
    t.push_back({"BgView", kLibBg, K::Clip, 640, 960, 2, {}});
    return t;
}

const std::vector<SymbolSpec>& table() {
    // A function-local static: built once on first call, even with several threads calling, and
    // never changed after.
    static const std::vector<SymbolSpec> t = build();
    return t;
}

}  // namespace

// A view over the static table, valid for the rest of the run.
std::span<const SymbolSpec> catalogue() { return table(); }

// A linear search by exact name; nullptr when no symbol has it.
const SymbolSpec* findSymbol(std::string_view name) {
    for (const SymbolSpec& s : table())
        if (s.name == name) return &s;
    return nullptr;
}

// Compares the library names by content, so any string equal to a library constant matches.
std::vector<const SymbolSpec*> symbolsIn(std::string_view library) {
    std::vector<const SymbolSpec*> out;
    for (const SymbolSpec& s : table())
        if (s.library == library) out.push_back(&s);
    return out;
}

std::vector<const ChildSpec*> directChildren(const SymbolSpec& s) {
    std::vector<const ChildSpec*> out;
    for (const ChildSpec& c : s.children)
        if (c.path.find('.') == std::string::npos) out.push_back(&c);
    return out;
}

}  // namespace marbek::art
