/*
 * Builds the wardrobe tables once from fixed per-type and per-series data, then writes them out as
 * the game's XML files. buildItems walks types 1 to 10 and, for each item index, works out id,
 * frame, icon, series, style, colours, pattern, name, blurb and price with modular arithmetic, so
 * one index settles everything the art and the data show for an item. clothingItems and
 * achievements cache their tables in function-local statics on the first call. Achievements look
 * items up through clothingItems, so items are always built first. Each *Xml function feeds one
 * table through XmlOut, used as: construct, then open/field/close per record, then done once.
 */
#include "art/Wardrobe.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "art/Catalogue.h"

namespace marbek::art {

// A type has as many items as its icon group has icons. Types outside 1..kClothingTypes give 0
// before iconGroupSize is asked.
int clothingItemCount(int type) { return type >= 1 && type <= kClothingTypes ? iconGroupSize(type) : 0; }

// Hair is the only type drawn by two clips: m_1_1 behind the body and m_1_2 near the front, as
// modelDrawingOrder places them. Every other type has the single clip m_<type>.
int clothingTypeLayers(int type) { return type == kHair ? 2 : 1; }

const char* clothingTypeName(int type) {
    static const char* names[] = {"发型", "上衣", "连衣裙", "半身裙", "裤子", "鞋子",
                                  "帽子", "包包", "饰品", "外套", "袜子", "手套"};
    // Type numbers are 1-based, so type 1 reads names[0]. Any number outside 1..12 gives an empty
    // label.
    return type >= 1 && type <= 12 ? names[type - 1] : "";
}

// Twelve children: the body, both hair layers and one clip for each of types 2 to 10.
std::vector<std::string> modelDrawingOrder() {
    // Back hair behind the body, the front locks and bangs over everything
    // but the hat; skirts over trousers, dresses over tops, coats over both.
    return {"m_1_1", std::string(kModelBodyChild), "m_6", "m_5", "m_4", "m_2", "m_3",
            "m_10",  "m_9",                        "m_8", "m_1_2", "m_7"};
}

namespace {

// A named colour. The name goes into item names; rgb is 0xRRGGBB, as stored in Look.
struct Colour {
    const char* name;
    uint32_t rgb;
};

const char* kSeriesNames[kSeriesCount] = {"学院", "甜心", "街头", "海滨", "晚宴", "田园", "冬日", "活力"};

// Five colours per series, indexed [series - 1][colour]. Item colours pick an index modulo 5, so
// every row must keep exactly five entries.
const Colour kPalettes[kSeriesCount][5] = {
    {{"藏蓝", 0x2d3e6b}, {"酒红", 0x8e2c3c}, {"象牙白", 0xf5efdf}, {"墨绿", 0x2f5d4f}, {"驼色", 0xc29a6a}},
    {{"樱粉", 0xf6a5c3}, {"奶油黄", 0xfbe59c}, {"香芋紫", 0xc9b4e6}, {"蜜桃", 0xffb39c}, {"薄荷", 0xaee8d2}},
    {{"酷黑", 0x2b2a30}, {"牛仔蓝", 0x4b6ea8}, {"荧光绿", 0xb4ec3a}, {"银灰", 0xa3a8b0}, {"亮橙", 0xff7b2e}},
    {{"海蓝", 0x2f86c4}, {"珊瑚", 0xff7e6b}, {"浪花白", 0xfbfbf7}, {"柠檬黄", 0xffe25c}, {"湖水蓝", 0x7dd5d8}},
    {{"正红", 0xc3182e}, {"香槟金", 0xdfc07a}, {"午夜蓝", 0x1f2860}, {"紫罗兰", 0x6b2d93}, {"丝绒黑", 0x19181d}},
    {{"嫩绿", 0x9dcc67}, {"米白", 0xf4ebd4}, {"向日葵", 0xf5c443}, {"雾粉", 0xe9b5b9}, {"晴空蓝", 0x9fcbe2}},
    {{"莓红", 0x9b2438}, {"燕麦", 0xe5d4b6}, {"松绿", 0x32573f}, {"雪白", 0xfdfdfd}, {"烟灰", 0x8c8c93}},
    {{"元气红", 0xe94b5e}, {"天蓝", 0x3ea8f4}, {"明黄", 0xffd23e}, {"纯白", 0xfdfdfd}, {"石墨", 0x3d3e47}},
};

// Hair colours ignore the series. buildItems steps through them by 3 modulo 10, which visits all
// ten before repeating because 3 and 10 share no factor.
const Colour kHairColours[10] = {{"栗棕", 0x7a4a2a}, {"乌黑", 0x2e2529}, {"奶金", 0xe8c57a}, {"樱粉", 0xf29fbd},
                                 {"薰衣草", 0xb49fe0}, {"天蓝", 0x84c2ec}, {"酒红", 0x9a3a46}, {"银白", 0xdde2ea},
                                 {"薄荷", 0x98d9bf}, {"蜜茶", 0xc08d5c}};

// Patterns a patterned type may take in each series. Rows differ in length and are indexed modulo
// their own size, so a row may grow or shrink but must not be empty.
const std::vector<Pattern> kSeriesPatterns[kSeriesCount] = {
    {Pattern::Plain, Pattern::Plaid, Pattern::Stripes},
    {Pattern::Dots, Pattern::Hearts, Pattern::Plain, Pattern::Lace},
    {Pattern::Plain, Pattern::Stars, Pattern::Stripes},
    {Pattern::Stripes, Pattern::Plain, Pattern::Dots},
    {Pattern::Plain, Pattern::Sequins},
    {Pattern::Floral, Pattern::Plain, Pattern::Plaid},
    {Pattern::Knit, Pattern::Plaid, Pattern::Plain},
    {Pattern::Stripes, Pattern::Plain, Pattern::Stars},
};

// Plain yields an empty string, so an unpatterned item's name has no pattern word. The return
// after the switch covers values outside the enum.
const char* patternName(Pattern p) {
    switch (p) {
        case Pattern::Plain: return "";
        case Pattern::Stripes: return "条纹";
        case Pattern::Dots: return "波点";
        case Pattern::Plaid: return "格纹";
        case Pattern::Floral: return "碎花";
        case Pattern::Stars: return "星星";
        case Pattern::Hearts: return "爱心";
        case Pattern::Sequins: return "亮片";
        case Pattern::Knit: return "针织";
        case Pattern::Lace: return "蕾丝";
    }
    return "";
}

struct TypeInfo {
    // Number of silhouettes. Item i takes style i % styles, and that style also indexes nouns and
    // blurbs, so both lists need at least this many entries.
    int styles;
    bool patterned;   // the art prints a pattern on it
    int colourShift;  // which palette colour its first item takes
    int basePrice;
    std::vector<const char*> nouns;
    std::vector<const char*> blurbs;
    // Copied unchanged into every item of the type as its conflict field; empty means none.
    const char* conflict;
};

const TypeInfo& typeInfo(int type) {
    static const std::map<int, TypeInfo> info = {
        {kHair,
         {style::kHairStyles, false, 0, 120,
          {"长直发", "波浪卷", "双马尾", "高马尾", "波波头", "丸子头", "麻花辫", "精灵短发", "公主卷"},
          {"柔顺的长发垂在肩头，安静又温柔。", "大波浪随风轻摆，成熟又浪漫。", "两束马尾活泼俏皮，青春满分。",
           "高高扎起的马尾，干练又精神。", "圆润的波波头，显得脸小又可爱。", "两个小丸子，萌度加倍。",
           "细细的麻花辫，带着一点复古味道。", "清爽的短发，利落又帅气。", "优雅的侧边卷发，像童话里的公主。"},
          ""}},
        {kTop,
         {style::kTopStyles, true, 2, 150,
          {"衬衫", "T恤", "吊带衫", "毛衣", "短上衣", "泡泡袖衫"},
          {"小翻领干净利落，上课约会都合适。", "宽松舒适的短袖，随手一搭就好看。", "细细的肩带，夏日清凉必备。",
           "软软的长袖毛衣，抱起来暖乎乎。", "露出一点腰线，显得腿更长。", "蓬蓬的泡泡袖，甜美又复古。"},
          "3"}},
        {kDress,
         {style::kDressStyles, true, 0, 260,
          {"吊带裙", "公主裙", "长礼服", "衬衫裙", "蛋糕裙", "鱼尾裙", "背心裙"},
          {"轻盈的吊带裙，一件就能出门。", "蓬松的裙摆和泡泡袖，像童话里的公主。", "曳地的长礼服，走上红毯也不输阵。",
           "衬衫领和收腰设计，知性又大方。", "一层层的蛋糕裙摆，甜得刚刚好。", "贴身的鱼尾裙，勾勒出优美曲线。",
           "A字背心裙，减龄又百搭。"},
          "2,4,5"}},
        {kSkirt,
         {style::kSkirtStyles, true, 1, 140,
          {"百褶裙", "A字裙", "蓬蓬裙", "包臀裙", "长裙"},
          {"整齐的百褶，转个圈就散开。", "经典的A字版型，谁穿都好看。", "蓬蓬的纱裙，像一朵小花。",
           "修身的包臀裙，干练有型。", "长及脚踝的长裙，温柔又飘逸。"},
          "3,5"}},
        {kTrousers,
         {style::kTrouserStyles, true, 1, 150,
          {"牛仔裤", "短裤", "阔腿裤", "九分裤", "打底裤"},
          {"经典的直筒牛仔裤，怎么穿都不会错。", "清爽的短裤，夏天的好选择。", "垂坠的阔腿裤，走路带风。",
           "露出脚踝的九分裤，显高又利落。", "贴身的打底裤，配裙子刚刚好。"},
          "3,4"}},
        {kShoes,
         {style::kShoeStyles, false, 0, 160,
          {"玛丽珍鞋", "运动鞋", "高跟鞋", "短靴", "长靴", "凉鞋"},
          {"圆头搭扣的玛丽珍鞋，乖巧又可爱。", "轻便的运动鞋，跑跑跳跳都不累。", "细细的高跟，气场全开。",
           "利落的短靴，四季都能穿。", "过膝的长靴，又暖和又显腿长。", "露趾的凉鞋，踩着阳光去散步。"},
          ""}},
        {kHat,
         {style::kHatStyles, false, 0, 100,
          {"贝雷帽", "蝴蝶结发箍", "棒球帽", "遮阳草帽", "小皇冠", "花环", "毛线帽", "运动发带"},
          {"歪歪戴着的贝雷帽，满满的文艺气息。", "大大的蝴蝶结，甜度加倍。", "反戴的棒球帽，酷酷的。",
           "宽檐草帽，挡住夏日的阳光。", "闪闪发光的小皇冠，今晚你就是公主。", "鲜花编成的花环，像春天的精灵。",
           "毛茸茸的毛线帽，冬天也不怕冷。", "吸汗的运动发带，元气满满。"},
          ""}},
        {kBag,
         {style::kBagStyles, true, 3, 180,
          {"斜挎包", "手提包", "双肩包", "手拿包", "水桶包", "草编篮"},
          {"小巧的斜挎包，装得下手机和口红。", "精致的手提包，优雅随行。", "能装很多东西的双肩包，出游必备。",
           "亮晶晶的手拿包，晚宴的好搭档。", "圆圆的水桶包，随性又时髦。", "手工编织的草编篮，野餐正好用。"},
          ""}},
        {kAccessory,
         {style::kAccessoryStyles, false, 0, 90,
          {"圆框眼镜", "珍珠项链", "墨镜", "贝壳项链", "宝石耳饰", "丝巾", "针织围巾", "运动腕带"},
          {"圆圆的镜框，看起来更聪明了。", "温润的珍珠，低调又有光彩。", "大大的墨镜，走在阳光下也很酷。",
           "海边捡来的贝壳，串成了项链。", "闪耀的宝石耳饰，点亮整张脸。", "系在颈间的小丝巾，法式浪漫。",
           "厚厚的针织围巾，把寒风挡在外面。", "运动时戴上腕带，帅气又实用。"},
          ""}},
        {kCoat,
         {style::kCoatStyles, true, 1, 280,
          {"西装外套", "开衫", "机车夹克", "牛仔外套", "斗篷", "风衣", "羽绒服", "运动外套"},
          {"挺括的小西装，正式场合也能应付。", "软糯的针织开衫，随手一披就温柔。", "皮质的机车夹克，酷到没朋友。",
           "做旧的牛仔外套，百搭不过时。", "飘逸的斗篷，神秘又优雅。", "长款风衣，秋天的必备单品。",
           "蓬松的羽绒服，再冷也不怕。", "拉链运动外套，运动休闲两相宜。"},
          ""}},
    };
    // at() throws std::out_of_range for a type missing from the map; buildItems only asks for
    // 1..kClothingTypes.
    return info.at(type);
}

const char* kSeriesBlurbs[kSeriesCount] = {"书卷气十足的学院风。", "甜美又俏皮的少女风。", "个性满满的街头风。",
                                           "带着海风的清爽气息。", "华丽优雅的晚宴风。", "像春日花园一样清新。",
                                           "温暖柔软的冬日风。",   "轻快有活力的运动风。"};

double seriesPriceFactor(int series) {
    static const double f[kSeriesCount] = {1.0, 1.1, 1.1, 1.0, 1.8, 1.0, 1.3, 1.0};
    // Series is 1-based, so series 5 reads f[4], the 1.8 factor.
    return f[series - 1];
}

std::vector<ClothingItem> buildItems() {
    std::vector<ClothingItem> out;
    // Ids owned at the start are gathered first so that each item built below can be marked as not
    // for sale.
    std::vector<int> initiallyOwned;
    for (const InitialClothing& ic : initialClothing())
        for (int id : ic.ids) initiallyOwned.push_back(id);

    for (int t = 1; t <= kClothingTypes; ++t) {
        const TypeInfo& ti = typeInfo(t);
        int n = clothingItemCount(t);
        for (int i = 0; i < n; ++i) {
            ClothingItem it;
            it.type = t;
            // The id encodes type and 1-based index: type 2, index 0 gives 2001, the id that
            // initialClothing and initialOutfit refer to.
            it.id = t * 1000 + i + 1;
            // Frame 1 of each model clip is empty, so index 0 shows on frame 2.
            it.frame = i + 2;
            it.icon = iconName(t, i + 1);
            // Series cycle 1..8 along the index, and round counts completed cycles: index 9 gives
            // series 2, round 1. Round then moves colour and pattern, so a series that comes back
            // gets a different colour.
            it.series = i % kSeriesCount + 1;
            it.conflict = ti.conflict;
            Look& lk = it.look;
            lk.type = t;
            lk.style = i % ti.styles;
            lk.series = it.series;
            int round = i / kSeriesCount;
            std::string colourName;
            if (t == kHair) {
                // Index 4 takes colour (4 * 3) % 10 = 2.
                const Colour& c = kHairColours[(i * 3) % 10];
                lk.colour = c.rgb;
                lk.accent = kPalettes[it.series - 1][(round + 1) % 5].rgb;  // ribbons and ties
                colourName = c.name;
            } else {
                // Top has colourShift 2. Its index 0 (series 1, round 0) takes palette colour 2
                // and accent (2 + 2) % 5 = 4.
                int ci = (round + ti.colourShift) % 5;
                const Colour& c = kPalettes[it.series - 1][ci];
                lk.colour = c.rgb;
                lk.accent = kPalettes[it.series - 1][(ci + 2) % 5].rgb;
                colourName = c.name;
            }
            // Unpatterned types keep Pattern::Plain from Look's default.
            if (ti.patterned) {
                const std::vector<Pattern>& ps = kSeriesPatterns[it.series - 1];
                // Adding the type number gives different types in the same series and round
                // different patterns.
                lk.pattern = ps[(round + t) % ps.size()];
            }
            // Joins series, colour, pattern word (empty for Plain) and the style's noun, with no
            // separators.
            it.name = std::string(kSeriesNames[it.series - 1]) + colourName + patternName(lk.pattern) + ti.nouns[lk.style];
            it.describe = std::string(kSeriesBlurbs[it.series - 1]) + ti.blurbs[lk.style];
            // Dress (base 260) at index 1 is series 2 (factor 1.1), round 0, style 1: 286 + 0 + 5
            // = 291. lround(29.1) * 10 = 290, so every price ends in 0.
            double price = ti.basePrice * seriesPriceFactor(it.series) + round * 10 + lk.style * 5;
            it.money = static_cast<int>(std::lround(price / 10.0)) * 10;
            // buy is false only for ids listed in initialClothing.
            it.buy = std::find(initiallyOwned.begin(), initiallyOwned.end(), it.id) == initiallyOwned.end();
            out.push_back(std::move(it));
        }
    }
    return out;
}

// The first item of a type and series, preferring a given style.
int pick(int type, int series, int preferredStyle) {
    int fallback = 0;
    for (const ClothingItem& it : clothingItems()) {
        if (it.type != type || it.series != series) continue;
        if (it.look.style == preferredStyle) return it.id;
        if (!fallback) fallback = it.id;
    }
    return fallback;
}

// Joins ids with commas, with no spaces and no trailing comma. An empty list gives an empty
// string, which XmlOut writes as a self-closing element.
std::string idList(const std::vector<int>& ids) {
    std::string s;
    for (int id : ids) {
        if (!s.empty()) s += ",";
        s += std::to_string(id);
    }
    return s;
}

// Each collection achievement takes one item per slot from a fixed series (5, 4, 7 and 1). pick
// reads clothingItems, so the items table is built before this one.
std::vector<AchievementRecord> buildAchievements() {
    std::string gala = idList({pick(kDress, 5, style::Gown), pick(kShoes, 5, style::Heels), pick(kHat, 5, style::Tiara),
                               pick(kAccessory, 5, style::Jewels), pick(kBag, 5, style::Clutch)});
    std::string beach = idList({pick(kTop, 4, style::Camisole), pick(kTrousers, 4, style::Shorts),
                                pick(kHat, 4, style::SunHat), pick(kShoes, 4, style::Sandals),
                                pick(kBag, 4, style::Basket), pick(kAccessory, 4, style::ShellPendant)});
    std::string winter = idList({pick(kCoat, 7, style::Puffer), pick(kHat, 7, style::Beanie),
                                 pick(kAccessory, 7, style::KnitScarf), pick(kShoes, 7, style::KneeBoots),
                                 pick(kTop, 7, style::Sweater)});
    std::string school = idList({pick(kTop, 1, style::Shirt), pick(kSkirt, 1, style::Pleated),
                                 pick(kShoes, 1, style::MaryJane), pick(kHat, 1, style::Beret),
                                 pick(kAccessory, 1, style::Glasses)});
    // Fields follow AchievementRecord: id, name, type, clothesId list, taskNum, clothingNum,
    // money, item, describe. Only type 2 rows carry an id list.
    return {
        {1, "初出茅庐", 1, "", 1, 0, 50, "", "完成1个搭配任务"},
        {2, "搭配能手", 1, "", 4, 0, 150, "", "完成4个搭配任务"},
        {3, "时尚女王", 1, "", 8, 0, 500, "", "完成全部8个搭配任务"},
        {4, "小小衣橱", 3, "", 0, 20, 100, "", "拥有20件服饰"},
        {5, "衣帽间", 3, "", 0, 60, 300, "", "拥有60件服饰"},
        {6, "时尚收藏家", 3, "", 0, 150, 800, "", "拥有150件服饰"},
        {7, "星光晚宴", 2, gala, 0, 0, 300, "", "集齐星光晚宴的5件指定服饰"},
        {8, "海边假日", 2, beach, 0, 0, 200, "", "集齐海边假日的6件指定服饰"},
        {9, "冬日暖暖", 2, winter, 0, 0, 200, "", "集齐冬日暖暖的5件指定服饰"},
        {10, "学院之星", 2, school, 0, 0, 0, "", "集齐学院之星的5件指定服饰"},
    };
}

// Only &, < and > are replaced. field writes values only between tags, never into attributes.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

// Writes the files in the layout the game's readers expect: one root, one
// element per record, one element per field.
class XmlOut {
public:
    // root_ keeps the pointer, not a copy, so the root name must outlive the writer; done() uses
    // it again for the closing tag.
    explicit XmlOut(const char* root) : root_(root) {
        s_ << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           << "<!-- Generated from src/art/Wardrobe.cpp by the art generator (its write-data option); edit it there. -->\n"
           << "<" << root_ << ">\n";
    }
    void open(const char* rec) { s_ << "  <" << rec << ">\n"; }
    void close(const char* rec) { s_ << "  </" << rec << ">\n"; }
    void field(const char* name, const std::string& v) {
        // An empty value becomes a self-closing element such as <item/> rather than an empty pair.
        if (v.empty()) s_ << "    <" << name << "/>\n";
        else s_ << "    <" << name << ">" << escape(v) << "</" << name << ">\n";
    }
    void field(const char* name, int v) { field(name, std::to_string(v)); }
    // Closes the root and returns the whole text. Call it once, after the last record, since a
    // second call appends another closing tag.
    std::string done() {
        s_ << "</" << root_ << ">\n";
        return s_.str();
    }

private:
    const char* root_;
    std::ostringstream s_;
};

}  // namespace

// Series are 1-based; 0 or anything above kSeriesCount gives an empty name.
const char* seriesName(int series) { return series >= 1 && series <= kSeriesCount ? kSeriesNames[series - 1] : ""; }

const std::vector<ClothingItem>& clothingItems() {
    // Built on the first call and kept for the program's life, so pointers returned by
    // findClothing stay valid.
    static const std::vector<ClothingItem> items = buildItems();
    return items;
}

// Linear search over all items; null when no item has the id.
const ClothingItem* findClothing(int id) {
    for (const ClothingItem& it : clothingItems())
        if (it.id == id) return &it;
    return nullptr;
}

std::vector<InitialClothing> initialClothing() {
    // A school outfit to start from, and a spare hairstyle and trousers to play with.
    std::vector<InitialClothing> out;
    // One entry per type in type order, so out[type - 1] reaches a type directly. Types without
    // starting clothes keep an empty list.
    for (int t = 1; t <= kClothingTypes; ++t) out.push_back({t, {}});
    out[kHair - 1].ids = {1001, 1002};
    out[kTop - 1].ids = {2001};
    out[kSkirt - 1].ids = {4001};
    out[kTrousers - 1].ids = {5001};
    out[kShoes - 1].ids = {6001};
    return out;
}

// Each id here also appears in initialClothing, so the first outfit is made of clothes the player
// already owns.
std::vector<int> initialOutfit() { return {1001, 2001, 4001, 6001}; }

const std::vector<TaskRecord>& tasks() {
    // Fields follow TaskRecord: id, name, taskType, scoreMax, series asked for, items that pass,
    // items for five stars, star, money, then three texts. Task 3 asks for series 4 and passes at
    // 3 items.
    static const std::vector<TaskRecord> t = {
        {1, "甜心约会", 1, 5, 2, 2, 4, 1, 100, "周末要和好朋友去逛街，换上至少2件甜心系列的服饰吧！",
         "还可以再甜一点哦，多搭配几件甜心系列的服饰。", "这个任务暂时无法完成。"},
        {2, "开学第一天", 1, 5, 1, 2, 4, 1, 120, "新学期开始啦！换上2件以上新的学院系列服饰去上学吧。",
         "学院系列的服饰换得越多，评价越高哦。", "这个任务暂时无法完成。"},
        {3, "海边假日", 1, 5, 4, 3, 5, 2, 200, "阳光、沙滩和海浪在等你，换上至少3件海滨系列的服饰出发吧！",
         "再多搭配几件海滨系列的服饰，假期会更完美。", "这个任务暂时无法完成。"},
        {4, "花园下午茶", 1, 5, 6, 3, 5, 3, 250, "受邀参加花园里的下午茶，挑选至少3件田园系列的服饰赴约吧。",
         "田园系列的服饰还不够多，再换几件试试。", "这个任务暂时无法完成。"},
        {5, "街头潮人", 1, 5, 3, 3, 5, 3, 300, "街拍摄影师就在街角！用至少3件街头系列的服饰秀出个性吧。",
         "个性还差一点点，多换几件街头系列的服饰。", "这个任务暂时无法完成。"},
        {6, "运动达人", 1, 5, 8, 3, 5, 4, 350, "校运会就要开始了，换上至少3件活力系列的服饰去加油吧！",
         "再多几件活力系列的服饰，元气就满格啦。", "这个任务暂时无法完成。"},
        {7, "冬日暖阳", 1, 5, 7, 4, 5, 4, 400, "下雪啦！穿上至少4件冬日系列的服饰去堆雪人吧。",
         "外面很冷，再多穿几件冬日系列的服饰吧。", "这个任务暂时无法完成。"},
        {8, "星光晚宴", 1, 5, 5, 4, 5, 5, 500, "你收到了年度晚宴的邀请函！用至少4件晚宴系列的服饰惊艳全场吧。",
         "还不够闪耀哦，多搭配几件晚宴系列的服饰。", "这个任务暂时无法完成。"},
    };
    return t;
}

const std::vector<AchievementRecord>& achievements() {
    // Built on the first call; it needs clothingItems, which pick triggers.
    static const std::vector<AchievementRecord> a = buildAchievements();
    return a;
}

// One clothing element per item, in table order. The series goes out under the data files' name
// clothesId, and buy as 1 or 0.
std::string clothingXml() {
    XmlOut x("clothings");
    for (const ClothingItem& it : clothingItems()) {
        x.open("clothing");
        x.field("id", it.id);
        x.field("name", it.name);
        x.field("type", it.type);
        x.field("conflict", it.conflict);
        x.field("clothesId", it.series);
        x.field("money", it.money);
        x.field("describe", it.describe);
        x.field("frame", it.frame);
        x.field("icon", it.icon);
        x.field("buy", it.buy ? 1 : 0);
        x.close("clothing");
    }
    return x.done();
}

std::string initClothingXml() {
    XmlOut x("initclothings");
    for (const InitialClothing& ic : initialClothing()) {
        x.open("initclothing");
        x.field("type", ic.type);
        // Types without starting clothes get an empty, self-closing clothesId element.
        x.field("clothesId", idList(ic.ids));
        x.close("initclothing");
    }
    return x.done();
}

std::string taskXml() {
    XmlOut x("tasks");
    for (const TaskRecord& t : tasks()) {
        x.open("task");
        x.field("id", t.id);
        x.field("taskName", t.taskName);
        x.field("taskType", t.taskType);
        x.field("scoreMax", t.scoreMax);
        x.field("clothesId", t.clothesId);
        x.field("clothesIdMin", t.clothesIdMin);
        x.field("clothesIdMax", t.clothesIdMax);
        // star goes through the string overload, which writes the same text the int overload
        // would.
        x.field("star", std::to_string(t.star));
        x.field("money", t.money);
        x.field("describe1", t.describe1);
        x.field("describe2", t.describe2);
        x.field("describe3", t.describe3);
        x.close("task");
    }
    return x.done();
}

std::string achievementXml() {
    XmlOut x("achievements");
    for (const AchievementRecord& a : achievements()) {
        x.open("achievement");
        x.field("id", a.id);
        x.field("name", a.name);
        x.field("type", a.type);
        x.field("clothesId", a.clothesId);
        x.field("taskNum", a.taskNum);
        x.field("clothingNum", a.clothingNum);
        x.field("money", a.money);
        x.field("item", a.item);
        x.field("describe", a.describe);
        x.close("achievement");
    }
    return x.done();
}

}  // namespace marbek::art
