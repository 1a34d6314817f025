// The game's wardrobe data files as they lie in the source tree, checked
// against the art they name and against what the game needs of them.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>
#include <set>
#include <sstream>

#include "ArtFiles.h"
#include "art/Catalogue.h"
#include "art/Wardrobe.h"
#include "support/TempDir.h"

using namespace marbek::art;

namespace {

// A data file of the source tree.
std::string dataFile(const std::string& name) {
    return marbek::testing::readText(marbek::testing::sourceDir() + "/assets/xml/" + name);
}

// Records as the game reads them: one child of the root per record, one
// element per field; integers read the platform's way (a missing or
// non-numeric text gives 0).
struct Records {
    pugi::xml_document doc;
    std::vector<pugi::xml_node> rows;
    explicit Records(const std::string& file) {
        std::string text = dataFile(file);
        pugi::xml_parse_result ok = doc.load_string(text.c_str());
        if (!ok) throw std::runtime_error(file + ": " + ok.description());
        for (pugi::xml_node n : doc.document_element().children())
            if (n.type() == pugi::node_element) rows.push_back(n);
    }
    static std::string text(pugi::xml_node r, const char* field) { return r.child(field).text().as_string(""); }
    static int integer(pugi::xml_node r, const char* field) { return r.child(field).text().as_int(0); }
};

std::vector<int> idList(const std::string& s) {
    std::vector<int> out;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, ','))
        if (!part.empty()) out.push_back(std::stoi(part));
    return out;
}

struct Item {
    int id, type, series, frame, money;
    std::string name, icon;
};

std::map<int, Item> clothing() {
    Records r("clothing.xml");
    std::map<int, Item> items;
    for (pugi::xml_node n : r.rows) {
        Item it{Records::integer(n, "id"),    Records::integer(n, "type"),  Records::integer(n, "clothesId"),
                Records::integer(n, "frame"), Records::integer(n, "money"), Records::text(n, "name"),
                Records::text(n, "icon")};
        EXPECT_TRUE(items.emplace(it.id, it).second) << "clothing id " << it.id << " appears twice";
    }
    return items;
}

std::set<int> initiallyOwned() {
    std::set<int> owned;
    Records r("initclothing.xml");
    for (pugi::xml_node n : r.rows)
        for (int id : idList(Records::text(n, "clothesId"))) owned.insert(id);
    return owned;
}

int modelFrames(int type) {
    const SymbolSpec* model = findSymbol(kModelSymbol);
    int frames = 0;
    for (const std::string& layer : modelLayerNames(type))
        for (const ChildSpec& c : model->children)
            if (c.path == layer) frames = frames ? std::min(frames, c.minFrames) : c.minFrames;
    return frames;
}

}  // namespace

TEST(WardrobeData, TheFilesAreWhatTheWardrobeTableGenerates) {
    // The data files and the art come from one table; a hand edit to either
    // side would let an item's name, icon or frame drift from its picture.
    EXPECT_EQ(dataFile("clothing.xml"), clothingXml());
    EXPECT_EQ(dataFile("initclothing.xml"), initClothingXml());
    EXPECT_EQ(dataFile("task.xml"), taskXml());
    EXPECT_EQ(dataFile("achievement.xml"), achievementXml());
}

TEST(WardrobeData, ClothingTypesItemsIconsAndFramesFitTheArt) {
    std::map<int, Item> items = clothing();
    ASSERT_FALSE(items.empty());
    std::map<int, std::set<int>> framesOfType;
    std::set<std::string> names, icons;
    for (const auto& [id, it] : items) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(it.name.empty());
        EXPECT_TRUE(names.insert(it.name).second) << "two items are called " << it.name;
        const SymbolSpec* icon = findSymbol(it.icon);
        ASSERT_NE(icon, nullptr) << "icon " << it.icon << " does not exist";
        EXPECT_EQ(icon->library, kLibIcon);
        EXPECT_TRUE(icons.insert(it.icon).second) << "icon " << it.icon << " is shared";
        // frame 1 is "not worn"; every item needs a frame of its own on its type's clips
        EXPECT_GE(it.frame, 2);
        EXPECT_LE(it.frame, modelFrames(it.type));
        EXPECT_TRUE(framesOfType[it.type].insert(it.frame).second) << "frame " << it.frame << " is shared";
        EXPECT_GT(it.money, 0);
    }
    // types run from 1 without gaps, at most 12 (the shop has twelve buttons)
    int maxType = framesOfType.rbegin()->first;
    EXPECT_EQ(static_cast<int>(framesOfType.size()), maxType);
    EXPECT_EQ(framesOfType.begin()->first, 1);
    EXPECT_LE(maxType, 12);
    // at least one type fills more than one shop page
    size_t largest = 0;
    for (const auto& [type, frames] : framesOfType) largest = std::max(largest, frames.size());
    EXPECT_GE(largest, 13u);
}

TEST(WardrobeData, InitialClothesExistAndCoverTheOutfitANewModelWears) {
    std::map<int, Item> items = clothing();
    Records r("initclothing.xml");
    std::set<int> types;
    for (pugi::xml_node n : r.rows) {
        int type = Records::integer(n, "type");
        EXPECT_TRUE(types.insert(type).second);
        for (int id : idList(Records::text(n, "clothesId"))) {
            ASSERT_TRUE(items.count(id)) << "initial item " << id << " is not in clothing.xml";
            EXPECT_EQ(items[id].type, type);
        }
    }
    std::set<int> owned = initiallyOwned();
    ASSERT_FALSE(owned.empty());
    for (int id : initialOutfit()) EXPECT_TRUE(owned.count(id)) << id;
    // the game settings dress a new model in these: each must be owned at start
    pugi::xml_document config;
    ASSERT_TRUE(config.load_string(dataFile("gameconfig.xml").c_str()));
    std::string initclothes = config.document_element().first_child().child("initclothes").text().as_string();
    for (int id : idList(initclothes)) EXPECT_TRUE(owned.count(id)) << "initclothes lists " << id << ", not owned at start";
}

TEST(WardrobeData, EveryTaskCanBeCompletedWithItemsOfItsSeries) {
    std::map<int, Item> items = clothing();
    std::set<int> owned = initiallyOwned();
    Records r("task.xml");
    ASSERT_GE(r.rows.size(), 6u);
    int expectedId = 1;
    for (pugi::xml_node n : r.rows) {
        int id = Records::integer(n, "id");
        SCOPED_TRACE(id);
        EXPECT_EQ(id, expectedId++) << "task ids must run from 1 without gaps";
        EXPECT_EQ(Records::integer(n, "taskType"), 1);
        int series = Records::integer(n, "clothesId");
        int min = Records::integer(n, "clothesIdMin"), max = Records::integer(n, "clothesIdMax");
        EXPECT_GE(min, 1);
        EXPECT_LE(min, max);
        // five stars at max; beyond five a passed check could score 0
        EXPECT_LE(max, 5);
        EXPECT_GE(min * 5 / max, 1) << "the least passing count must earn a star";
        int star = Records::integer(n, "star");
        EXPECT_GE(star, 1);
        EXPECT_LE(star, 5);
        EXPECT_GT(Records::integer(n, "money"), 0);
        for (const char* d : {"taskName", "describe1", "describe2", "describe3"}) EXPECT_FALSE(Records::text(n, d).empty());
        // a slot counts once; the task needs `max` types with a series item to buy
        std::set<int> types;
        for (const auto& [itemId, it] : items)
            if (it.series == series && !owned.count(itemId)) types.insert(it.type);
        EXPECT_GE(static_cast<int>(types.size()), max);
    }
}

TEST(WardrobeData, AchievementsOfAllThreeKindsCanBeReached) {
    std::map<int, Item> items = clothing();
    int tasksInFile = static_cast<int>(Records("task.xml").rows.size());
    Records r("achievement.xml");
    std::set<int> kinds;
    int expectedId = 1;
    for (pugi::xml_node n : r.rows) {
        int id = Records::integer(n, "id");
        SCOPED_TRACE(id);
        EXPECT_EQ(id, expectedId++);
        int type = Records::integer(n, "type");
        kinds.insert(type);
        EXPECT_FALSE(Records::text(n, "name").empty());
        EXPECT_FALSE(Records::text(n, "describe").empty());
        switch (type) {
            case 1:
                EXPECT_GE(Records::integer(n, "taskNum"), 1);
                EXPECT_LE(Records::integer(n, "taskNum"), tasksInFile);
                break;
            case 2: {
                std::vector<int> ids = idList(Records::text(n, "clothesId"));
                EXPECT_FALSE(ids.empty());
                for (int item : ids) EXPECT_TRUE(items.count(item)) << "lists a missing item " << item;
                break;
            }
            case 3:
                EXPECT_GE(Records::integer(n, "clothingNum"), 1);
                EXPECT_LE(Records::integer(n, "clothingNum"), static_cast<int>(items.size()));
                break;
            default: ADD_FAILURE() << "unknown kind " << type;
        }
    }
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3}));
}
