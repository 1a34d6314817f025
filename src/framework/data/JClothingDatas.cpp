#include "framework/data/JClothingDatas.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/RecordTable.h"
#include "rt/system/ResetStatic.h"

namespace marbek {

KeyedTable<JClothingDatas::Clothing> JClothingDatas::_datas;
KeyedTable<> JClothingDatas::_initDatas;

namespace {

// The tables are built from the data texts, which a fresh start forgets; it forgets the tables with them.
const rt::ResetStatic resetsTables{&JClothingDatas::clear};

}  // namespace

void JClothingDatas::initClothing() {
    using R = RecordTable;
    static const std::vector<R::Field> fields = {
        R::integer("id"), R::text("name"), R::integer("type"), R::list("conflict"), R::integer("clothesId"),
        R::integer("money"), R::text("describe"), R::integer("frame"), R::text("icon"), R::integer("buy")};
    _datas.build([] {
        Clothing out;
        const auto recs = R::read(JEmbedClassPbjData::TYPE_CLOTHING, fields);
        for (const auto& rec : recs) {
            auto& ofType = out.byType[rec->get("type").toInt32()];
            if (!ofType) ofType = rt::Array::make();
            ofType->push(rt::Value(rec));
        }
        out.items = RecordsById::of(recs);
        return out;
    });
}

void JClothingDatas::initInitClothing() {
    using R = RecordTable;
    static const std::vector<R::Field> fields = {R::integer("type"), R::list("clothesId")};
    _initDatas.build(
        [] { return RecordsById::of(R::read(JEmbedClassPbjData::TYPE_INITCLOTHING, fields), "type"); });
}

std::shared_ptr<rt::Object> JClothingDatas::getClothingById(int t_id) {
    initClothing();
    return _datas.rows().items.find(t_id);
}

std::shared_ptr<rt::Array> JClothingDatas::getClothingByType(int t_type) {
    initClothing();
    const auto& byType = _datas.rows().byType;
    auto it = byType.find(t_type);
    return it == byType.end() ? nullptr : it->second;
}

std::shared_ptr<rt::Array> JClothingDatas::getInitClothing() {
    initInitClothing();
    std::vector<std::string> ids;
    for (const auto& [type, rec] : _initDatas.rows().byId) {
        if (auto list = rec->get("clothesId").asArray())
            for (const auto& v : list->toVector()) ids.push_back(v.toString());
    }
    // The runtime's default array sort: texts compared code unit by code unit
    // ("1001" before "201").
    std::stable_sort(ids.begin(), ids.end());
    // Entries that are not a clothing id sort first; the empty list (or one
    // with nothing else) ends empty instead of looping.
    auto first = ids.begin();
    while (first != ids.end() && rt::toInt32(rt::stringToNumber(*first)) == 0) ++first;
    auto out = rt::Array::make();
    for (auto it = first; it != ids.end(); ++it) out->push(rt::Value(*it));
    return out;
}

int JClothingDatas::MAX_CLOTHINGTYPE() {
    initClothing();
    return static_cast<int>(_datas.rows().byType.size());
}

void JClothingDatas::clear() {
    _datas.clear();
    _initDatas.clear();
}

}  // namespace marbek
