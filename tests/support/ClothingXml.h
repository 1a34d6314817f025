#pragma once
// The clothing tables as the data files write them, built from records, for
// tests that give the game a wardrobe of their own (stored under the
// CLOTHING and INITCLOTHING keys of the text store).
//
//   store(keyOf("CLOTHING"), clothingXml({{.id = 101, .type = 1, .series = 1},
//                                        {.id = 201, .type = 2, .series = 1, .money = 30}}));
//   store(keyOf("INITCLOTHING"), initClothingXml({{1, 101}, {2, 201}}));
#include <string>
#include <utility>
#include <vector>

namespace marbek::testing {

// One <clothing> record. An empty name, description or icon is written as
// "c<id>", "d" and "icon_1_0001".
struct ClothingRecord {
    int id = 0;
    int type = 1;    // the model slot
    int series = 0;  // clothesId
    int frame = 2;
    int money = 10;
    std::string name;
    std::string describe;
    std::string icon;
    bool bought = false;
};

inline std::string clothingXml(const std::vector<ClothingRecord>& records) {
    std::string x = "<clothings>";
    for (const ClothingRecord& c : records) {
        const std::string id = std::to_string(c.id);
        x += "<clothing><id>" + id + "</id><name>" + (c.name.empty() ? "c" + id : c.name) + "</name><type>" +
             std::to_string(c.type) + "</type><conflict/><clothesId>" + std::to_string(c.series) + "</clothesId><money>" +
             std::to_string(c.money) + "</money><describe>" + (c.describe.empty() ? "d" : c.describe) +
             "</describe><frame>" + std::to_string(c.frame) + "</frame><icon>" +
             (c.icon.empty() ? "icon_1_0001" : c.icon) + "</icon><buy>" + (c.bought ? "1" : "0") + "</buy></clothing>";
    }
    return x + "</clothings>";
}

// The items worn at the first start: (type, clothing id) pairs.
inline std::string initClothingXml(const std::vector<std::pair<int, int>>& worn) {
    std::string x = "<initclothings>";
    for (const auto& [type, id] : worn)
        x += "<initclothing><type>" + std::to_string(type) + "</type><clothesId>" + std::to_string(id) +
             "</clothesId></initclothing>";
    return x + "</initclothings>";
}

}  // namespace marbek::testing
