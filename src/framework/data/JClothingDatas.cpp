#include "framework/data/JClothingDatas.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/RecordTable.h"

namespace marbek {

void JClothingDatas::initClothing() {
    using R = RecordTable;
    static const std::vector<R::Field> fields = {
        R::integer("id"), R::text("name"), R::integer("type"), R::list("conflict"), R::integer("clothesId"),
        R::integer("money"), R::text("describe"), R::integer("frame"), R::text("icon"), R::integer("buy")};
    if (_datas) return;
    _datas.emplace();
    _clothingDatas.clear();
    for (const auto& rec : R::read(JEmbedClassPbjData::TYPE_CLOTHING, fields)) {
        (*_datas)[rec->get("id").toInt32()] = rec;
        auto& ofType = _clothingDatas[rec->get("type").toInt32()];
        if (!ofType) {
            ofType = rt::Array::make();
            ++_MAX_CLOTHINGTYPE;
        }
        ofType->push(rt::Value(rec));
    }
}

void JClothingDatas::initInitClothing() {
    using R = RecordTable;
    static const std::vector<R::Field> fields = {R::integer("type"), R::list("clothesId")};
    if (_initDatas) return;
    _initDatas.emplace();
    for (const auto& rec : R::read(JEmbedClassPbjData::TYPE_INITCLOTHING, fields))
        (*_initDatas)[rec->get("type").toInt32()] = rec;
}

std::shared_ptr<rt::Object> JClothingDatas::getClothingById(int t_id) {
    initClothing();
    auto it = _datas->find(t_id);
    return it == _datas->end() ? nullptr : it->second;
}

std::shared_ptr<rt::Array> JClothingDatas::getClothingByType(int t_type) {
    initClothing();
    auto it = _clothingDatas.find(t_type);
    return it == _clothingDatas.end() ? nullptr : it->second;
}

std::shared_ptr<rt::Array> JClothingDatas::getInitClothing() {
    initInitClothing();
    std::vector<std::string> ids;
    for (const auto& [type, rec] : *_initDatas) {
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
    return _MAX_CLOTHINGTYPE;
}

void JClothingDatas::clear() {
    _datas.reset();
    _clothingDatas.clear();
    _initDatas.reset();
    _MAX_CLOTHINGTYPE = 0;
}

}  // namespace marbek
