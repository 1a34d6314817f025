#pragma once
// The wardrobe: every clothing item with the look the art draws for it, the
// clothes owned at the start, the tasks and the achievements. This one table
// is the source of both the art (icons and the model's frames) and the game's
// data files (clothing.xml, initclothing.xml, task.xml, achievement.xml), so
// an item's name, icon, frame and picture cannot drift apart.
#include <cstdint>
#include <string>
#include <vector>

namespace marbek::art {

inline constexpr int kClothingTypes = 10;

// Clothing types, numbered as in the data files.
enum ClothingType : int {
    kHair = 1,
    kTop = 2,
    kDress = 3,
    kSkirt = 4,
    kTrousers = 5,
    kShoes = 6,
    kHat = 7,
    kBag = 8,
    kAccessory = 9,
    kCoat = 10,
};

int clothingItemCount(int type);      // items of a type (1..10), 0 otherwise
int clothingTypeLayers(int type);     // clips that draw the type on the model (hair: 2)
const char* clothingTypeName(int type);  // label for types 1..12 ("发型" ...)
// The model clip's children, back to front ("m_1_1", "body", "m_6" ...).
std::vector<std::string> modelDrawingOrder();

// The clothing series that tasks and achievements count (the clothesId field).
inline constexpr int kSeriesCount = 8;
const char* seriesName(int series);  // 1..8: "学院" ...

enum class Pattern { Plain, Stripes, Dots, Plaid, Floral, Stars, Hearts, Sequins, Knit, Lace };

// Silhouettes per type; the art draws one routine per style.
namespace style {
enum Hair { LongStraight, LongWavy, TwinTails, Ponytail, Bob, Buns, Braids, Pixie, SideCurls, kHairStyles };
enum Top { Shirt, Tee, Camisole, Sweater, CropTop, PuffBlouse, kTopStyles };
enum Dress { SlipDress, PrincessDress, Gown, ShirtDress, TieredDress, MermaidDress, PinaforeDress, kDressStyles };
enum Skirt { Pleated, ALine, Tutu, Pencil, Maxi, kSkirtStyles };
enum Trousers { Jeans, Shorts, WideLeg, Cropped, Leggings, kTrouserStyles };
enum Shoes { MaryJane, Sneakers, Heels, AnkleBoots, KneeBoots, Sandals, kShoeStyles };
enum Hat { Beret, BowHeadband, Cap, SunHat, Tiara, FlowerCrown, Beanie, SportBand, kHatStyles };
enum Bag { Crossbody, Handbag, Backpack, Clutch, Bucket, Basket, kBagStyles };
enum Accessory { Glasses, Pearls, Sunglasses, ShellPendant, Jewels, SilkScarf, KnitScarf, Wristband, kAccessoryStyles };
enum Coat { Blazer, Cardigan, Biker, Denim, Cape, Trench, Puffer, TrackJacket, kCoatStyles };
}  // namespace style

struct Look {
    int type = 0;
    int style = 0;
    uint32_t colour = 0;  // 0xRRGGBB
    uint32_t accent = 0;  // trims and pattern ink
    Pattern pattern = Pattern::Plain;
    int series = 0;
};

struct ClothingItem {
    int id = 0;
    std::string name;
    int type = 0;
    std::string conflict;  // comma list of types it clashes with (informative)
    int series = 0;        // the clothesId field
    int money = 0;
    std::string describe;
    int frame = 0;         // frame of the type's model clips that shows it
    std::string icon;
    bool buy = true;       // the shop sells it (false for the clothes owned at the start)
    Look look;
};

// Every item, by type and then in shop order.
const std::vector<ClothingItem>& clothingItems();
const ClothingItem* findClothing(int id);

// Clothes owned at the start, per type (types without any are listed empty).
struct InitialClothing {
    int type;
    std::vector<int> ids;
};
std::vector<InitialClothing> initialClothing();
// The outfit a new model wears: the game settings' initclothes list.
std::vector<int> initialOutfit();

struct TaskRecord {
    int id;
    std::string taskName;
    int taskType;      // 1: a clothes task
    int scoreMax;
    int clothesId;     // the series asked for
    int clothesIdMin;  // changed series items that pass
    int clothesIdMax;  // changed series items that give five stars
    int star;
    int money;
    std::string describe1, describe2, describe3;
};
const std::vector<TaskRecord>& tasks();

struct AchievementRecord {
    int id;
    std::string name;
    int type;               // 1 tasks done, 2 listed items owned, 3 items owned
    std::string clothesId;  // type 2: comma list of clothing ids
    int taskNum;
    int clothingNum;
    int money;
    std::string item;
    std::string describe;
};
const std::vector<AchievementRecord>& achievements();

// The data files as the game reads them.
std::string clothingXml();
std::string initClothingXml();
std::string taskXml();
std::string achievementXml();

}  // namespace marbek::art
