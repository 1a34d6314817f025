// Every symbol of the catalogue, looked for in the libraries the build wrote:
// its library, kind, size, frames and named children (nested ones included).
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "ArtFiles.h"
#include "art/Catalogue.h"

using namespace marbek::art;
using rt::lib::ChildKind;
using rt::lib::SymbolKind;

namespace marbek::testing {

namespace {

SymbolKind libraryKind(Kind k) {
    switch (k) {
        case Kind::Bitmap: return SymbolKind::Bitmap;
        case Kind::Button: return SymbolKind::Button;
        case Kind::Clip: return SymbolKind::MovieClip;
        case Kind::Sound: return SymbolKind::Sound;
        case Kind::Text: break;
    }
    return SymbolKind::Sprite;
}

// What a child placement is, in the catalogue's terms ("shape" is never what
// a named child is declared as).
std::string childKind(const rt::lib::Library& lib, const rt::lib::Placement& p, int& frames) {
    frames = 1;
    if (p.kind == ChildKind::Text) return kindName(Kind::Text);
    if (p.kind == ChildKind::Shape) return "shape";
    const rt::lib::Symbol* s = lib.find(p.symbol);
    if (!s) return "missing symbol";
    switch (s->kind) {
        case SymbolKind::Button: return kindName(Kind::Button);
        case SymbolKind::MovieClip: frames = static_cast<int>(s->frames.size()); return kindName(Kind::Clip);
        case SymbolKind::Bitmap: return kindName(Kind::Bitmap);
        default: return "other";
    }
}

const std::vector<std::string_view> kLibraries = {kLibUI0, kLibUI, kLibModel, kLibIcon, kLibSound, kLibBg};

}  // namespace

TEST(CatalogueSelfCheck, EverySymbolHasItsKindSizeAndFrames) {
    for (const SymbolSpec& want : catalogue()) {
        SCOPED_TRACE(want.name);
        const rt::lib::Library& lib = libraryFor(want.library);
        const rt::lib::Symbol* sym = lib.find(want.name);
        ASSERT_NE(sym, nullptr) << want.name << " missing from " << want.library;
        EXPECT_TRUE(sym->exported);
        EXPECT_EQ(sym->kind, libraryKind(want.kind));
        if (want.kind == Kind::Bitmap) {
            EXPECT_EQ(int(sym->width), want.width);
            EXPECT_EQ(int(sym->height), want.height);
        }
        if (want.kind == Kind::Clip) EXPECT_GE(int(sym->frames.size()), want.minFrames);
        if (want.kind == Kind::Button && want.width > 0) {
            Box b = symbolBox(lib, want.name);
            EXPECT_NEAR(b.width(), want.width, 1);
            EXPECT_NEAR(b.height(), want.height, 1);
        }
        if (want.kind == Kind::Sound) EXPECT_GE(sym->sound, 0);
    }
}

TEST(CatalogueSelfCheck, NamedChildrenExistWithTheirKindsAndFrames) {
    for (const SymbolSpec& want : catalogue()) {
        const rt::lib::Library& lib = libraryFor(want.library);
        for (const ChildSpec& c : want.children) {
            SCOPED_TRACE(want.name + "." + c.path);
            const rt::lib::Placement* p = childAtPath(lib, want.name, c.path);
            ASSERT_NE(p, nullptr) << "no child " << c.path << " in " << want.name;
            int frames = 0;
            EXPECT_EQ(childKind(lib, *p, frames), kindName(c.kind));
            EXPECT_GE(frames, c.minFrames);
        }
    }
}

TEST(CatalogueSelfCheck, ClipsNameExactlyTheirCatalogueChildrenOnEveryFrameTheScreensUse) {
    // A name is a routing key ("event_" + name) and the main screen shows and
    // hides children by "btn_" in their names, so a stray named child is as
    // wrong as a missing one. The start screen reads its children after it has
    // gone to its second frame, so they must stand on every frame in use.
    for (const SymbolSpec& want : catalogue()) {
        if (want.kind != Kind::Clip) continue;
        SCOPED_TRACE(want.name);
        const rt::lib::Library& lib = libraryFor(want.library);
        const rt::lib::Symbol* sym = lib.find(want.name);
        ASSERT_NE(sym, nullptr);
        std::set<std::string> expected;
        for (const ChildSpec* c : directChildren(want)) expected.insert(c->path);
        for (int f = 1; f <= want.minFrames && f <= int(sym->frames.size()); ++f) {
            SCOPED_TRACE(f);
            std::set<std::string> named;
            for (const rt::lib::Placement& p : sym->frames[f - 1].children)
                if (!p.name.empty()) EXPECT_TRUE(named.insert(p.name).second) << p.name << " placed twice";
            EXPECT_EQ(named, expected);
        }
    }
}

TEST(CatalogueSelfCheck, LibrariesExportOnlyTheirCatalogueSymbolsUnderDistinctNames) {
    std::set<std::string> seen;
    for (std::string_view libName : kLibraries) {
        SCOPED_TRACE(std::string(libName));
        std::set<std::string> expected;
        for (const SymbolSpec* s : symbolsIn(libName)) expected.insert(s->name);
        for (const rt::lib::Symbol& s : libraryFor(libName).symbols) {
            if (!s.exported) continue;
            EXPECT_TRUE(expected.count(s.name)) << s.name << " is exported but not in the catalogue";
            EXPECT_TRUE(seen.insert(s.name).second) << s.name << " is exported by two libraries";
        }
    }
}

TEST(CatalogueSelfCheck, IconGroupsAreCountedWithoutGaps) {
    // The groups' sizes are fixed by the clothing data's icon names; the
    // wardrobe derives its items from them, so only this table catches a slip.
    const int groupSizes[kIconGroups] = {26, 48, 55, 25, 40, 30, 25, 30, 25, 16};
    int total = 0;
    for (int g = 1; g <= kIconGroups; ++g) {
        EXPECT_EQ(iconGroupSize(g), groupSizes[g - 1]) << "group " << g;
        total += iconGroupSize(g);
        EXPECT_NE(findSymbol(iconName(g, iconGroupSize(g))), nullptr);
        EXPECT_EQ(findSymbol(iconName(g, iconGroupSize(g) + 1)), nullptr);
    }
    EXPECT_EQ(total, 320);
    EXPECT_EQ(iconName(10, 16), "icon_10_0016");
    EXPECT_EQ(iconName(1, 1), "icon_1_0001");
    EXPECT_EQ(iconGroupSize(0), 0);
    EXPECT_EQ(iconGroupSize(kIconGroups + 1), 0);
    EXPECT_EQ(symbolsIn(kLibIcon).size(), 320u);
    EXPECT_EQ(symbolsIn(kLibUI).size(), 17u);
    EXPECT_EQ(symbolsIn(kLibUI0).size(), 27u);
}

TEST(CatalogueSelfCheck, EachViewHasAsManyNamedChildrenAsTheScreensUse) {
    // Direct children only; nested names (such as "mc" in "btn_moregames") come on top.
    const std::pair<const char*, int> views[] = {
        {"ADView", 2},          {"AchievementDescribeView", 6}, {"AchievementView", 2}, {"ClothingTypeCtn", 0},
        {"Effect_Buy", 0},      {"Effect_Photo", 0},            {"GameView", 18},       {"ItemBuyView", 3},
        {"ItemDescribeView", 2}, {"ShareGameView", 6},          {"SharePhotoView", 7},  {"ShopItemView", 2},
        {"ShopView", 3},        {"StartGameView", 3},           {"TaskDescribeView", 4}, {"TaskInfoView", 8},
        {"TaskView", 2}};
    std::set<std::string> listed;
    for (auto [name, count] : views) {
        SCOPED_TRACE(name);
        const SymbolSpec* s = findSymbol(name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->library, kLibUI);
        EXPECT_EQ(s->kind, Kind::Clip);
        EXPECT_EQ(int(directChildren(*s).size()), count);
        listed.insert(name);
    }
    for (const SymbolSpec* s : symbolsIn(kLibUI)) EXPECT_TRUE(listed.count(s->name)) << s->name;
}

TEST(CatalogueSelfCheck, TheModelLibraryHandsOutItsModelAsTheRootsFirstChild) {
    const rt::lib::Library& lib = modelLibrary();
    const rt::lib::Symbol* root = lib.find(lib.root);
    ASSERT_NE(root, nullptr);
    ASSERT_FALSE(root->frames.empty());
    ASSERT_FALSE(root->frames[0].children.empty());
    const rt::lib::Placement& first = root->frames[0].children.front();
    EXPECT_EQ(first.symbol, std::string(kModelSymbol));
    // its direct children are all clips, frame 1 of every clothing layer is empty
    const rt::lib::Symbol* model = lib.find(first.symbol);
    ASSERT_NE(model, nullptr);
    for (const rt::lib::Placement& p : model->frames[0].children) {
        SCOPED_TRACE(p.name);
        ASSERT_EQ(p.kind, ChildKind::Instance);
        const rt::lib::Symbol* layer = lib.find(p.symbol);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->kind, SymbolKind::MovieClip);
        if (p.name != kModelBodyChild) EXPECT_TRUE(layer->frames[0].children.empty());
    }
}

TEST(CatalogueSelfCheck, SoundsAreWavesOfUsefulLengthsAndTheMusicLoopsWithoutAJump) {
    const rt::lib::Library& lib = library(std::string(kLibSound));
    auto seconds = [&](const char* name, std::vector<int16_t>* samples) {
        const rt::lib::Symbol* s = lib.find(name);
        const rt::SharedBytes& w = lib.sounds.at(s->sound).bytes;
        auto u32 = [&](size_t at) { return uint32_t(w[at]) | uint32_t(w[at + 1]) << 8 | uint32_t(w[at + 2]) << 16 | uint32_t(w[at + 3]) << 24; };
        EXPECT_EQ(std::string(w.begin(), w.begin() + 4), "RIFF");
        uint32_t rate = u32(24), bytesPerSecond = u32(28), dataSize = u32(40);
        EXPECT_GT(rate, 8000u);
        if (samples)
            for (size_t i = 44; i + 1 < w.size(); i += 2) samples->push_back(int16_t(w[i] | w[i + 1] << 8));
        return double(dataSize) / bytesPerSecond;
    };
    std::vector<int16_t> music;
    EXPECT_GE(seconds("MainMusic", &music), 15.0);
    EXPECT_LT(seconds("S_Btn_Down", nullptr), 0.5);
    EXPECT_LT(seconds("S_Btn_Camera", nullptr), 1.0);
    ASSERT_GT(music.size(), 2u);
    // played with 9999 loops: the end must run into the start without a click
    EXPECT_LT(std::abs(int(music.back()) - int(music.front())), 2000);
}

}  // namespace marbek::testing
