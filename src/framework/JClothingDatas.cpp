/*
 * Builds, on first use, lookup tables for clothing items from the embedded CLOTHING data and for
 * the starting wardrobe from INITCLOTHING, each guarded by whether its optional map is set. Each
 * lookup calls initData first, so the tables fill lazily. The by-type arrays and the type count
 * are filled in the same pass as the by-id map. clear() empties everything, and the next lookup
 * rebuilds from the embedded data.
 */
#include "framework/JClothingDatas.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/DataFileFields.h"
#include "framework/JEmbedClassPbjData.h"

namespace marbek {

namespace {

// Copies the parts into a new runtime array in order, so a split list such as conflict keeps its
// empty entries.
std::shared_ptr<rt::Array> textList(const std::vector<std::string>& parts) {
    auto out = rt::Array::make();
    for (const auto& p : parts) out->push(rt::Value(p));
    return out;
}

}  // namespace

void JClothingDatas::initData() {
    using F = DataFileFields;
    // The map is set before the data is read, so if reading throws, later calls see it set and do
    // not retry until clear().
    if (!_datas) {
        _datas.emplace();
        _clothingDatas.clear();
        const auto root = JEmbedClassPbjData::getEmbedData(JEmbedClassPbjData::TYPE_CLOTHING);
        const size_t n = F::recordCount(root);
        for (size_t i = 0; i < n; ++i) {
            const auto r = F::record(root, i);
            // The count is of the root's child nodes while record(i) indexes elements, so indexes
            // past the last element give null and are skipped.
            if (!r) continue;
            const int id = F::integer(r, "id");
            const int type = F::integer(r, "type");
            auto rec = rt::Object::make({{"id", id},
                                         {"name", F::text(r, "name")},
                                         {"type", type},
                                         {"conflict", rt::Value(textList(F::list(r, "conflict")))},
                                         {"clothesId", F::integer(r, "clothesId")},
                                         {"money", F::integer(r, "money")},
                                         {"describe", F::text(r, "describe")},
                                         {"frame", F::integer(r, "frame")},
                                         {"icon", F::text(r, "icon")},
                                         {"buy", F::integer(r, "buy")}});
            (*_datas)[id] = rec;
            // operator[] inserts a null array for a new type, and creating it here is what counts
            // each distinct type once. Two records with one id both land in their type arrays,
            // while the by-id map keeps the later one.
            auto& ofType = _clothingDatas[type];
            if (!ofType) {
                ofType = rt::Array::make();
                ++_MAX_CLOTHINGTYPE;
            }
            ofType->push(rt::Value(rec));
        }
    }
    if (!_initDatas) {
        _initDatas.emplace();
        const auto root = JEmbedClassPbjData::getEmbedData(JEmbedClassPbjData::TYPE_INITCLOTHING);
        const size_t n = F::recordCount(root);
        for (size_t i = 0; i < n; ++i) {
            const auto r = F::record(root, i);
            if (!r) continue;
            const int type = F::integer(r, "type");
            (*_initDatas)[type] =
                rt::Object::make({{"type", type}, {"clothesId", rt::Value(textList(F::list(r, "clothesId")))}});
        }
    }
}

std::shared_ptr<rt::Object> JClothingDatas::getClothingById(int t_id) {
    initData();
    auto it = _datas->find(t_id);
    return it == _datas->end() ? nullptr : it->second;
}

std::shared_ptr<rt::Array> JClothingDatas::getClothingByType(int t_type) {
    initData();
    auto it = _clothingDatas.find(t_type);
    return it == _clothingDatas.end() ? nullptr : it->second;
}

std::shared_ptr<rt::Array> JClothingDatas::getInitClothing() {
    if (!_initDatas) initData();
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
    initData();
    return _MAX_CLOTHINGTYPE;
}

void JClothingDatas::clear() {
    _datas.reset();
    _clothingDatas.clear();
    _initDatas.reset();
    _MAX_CLOTHINGTYPE = 0;
}

}  // namespace marbek
